#!/bin/sh
# The kxlist program as a shell runs it: standard input and output through "-", a full disk on
# standard output, a FIFO, a read-only list, the help of each command, the exit codes, and the
# README's examples run from a folder that is not the program folder.
set -u
kxlist=$1
package=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
bad=0
fail() { echo "FAIL: $*"; bad=1; }

# Standard input to standard output, and back to text.
printf 'Haus\thouse\nT\303\274r\tdoor\n' | "$kxlist" import -l de - - >list.b1 2>err.txt || fail "import - -"
printf 'KX09\001\000\004Haus\005house\003T\201r\004door' >expected.b1
cmp -s list.b1 expected.b1 || fail "import - - wrote other bytes"
grep -q "2 pairs written to standard output" err.txt || fail "import - - says nothing of its pairs"
"$kxlist" export - <list.b1 >text.tsv || fail "export - from standard input"
printf '# language: de (German)\n# description: \nHaus\thouse\nT\303\274r\tdoor\n' >expected.tsv
cmp -s text.tsv expected.tsv || fail "export - wrote other text"

# A write that fails on standard output is exit 1 with a message, for every command.
for command in "show list.b1" "export list.b1" "import -l de text.tsv -" "--help" "help import"; do
    # shellcheck disable=SC2086
    "$kxlist" $command >/dev/full 2>err.txt
    status=$?
    [ "$status" -eq 1 ] || fail "kxlist $command >/dev/full exits $status"
    grep -q "standard output" err.txt || fail "kxlist $command >/dev/full says nothing"
done

# Help on standard output, exit 0, for "help CMD" and "CMD --help".
for command in "help import" "import --help" "export -h" "show --help" "--help"; do
    # shellcheck disable=SC2086
    "$kxlist" $command >out.txt 2>err.txt || fail "kxlist $command exits non-zero"
    grep -q "^Usage: kxlist" out.txt || fail "kxlist $command prints no usage"
    [ -s err.txt ] && fail "kxlist $command writes to standard error"
done
"$kxlist" import --bogus a b >out.txt 2>err.txt
[ $? -eq 2 ] || fail "an unknown option does not exit 2"
[ -s out.txt ] && fail "an unknown option writes to standard output"

# A FIFO is read as the text it carries; a read-only list is shown.
mkfifo pipe.tsv
printf 'eins\tone\n' >pipe.tsv &
"$kxlist" import -l de pipe.tsv fifo.b1 2>/dev/null || fail "import from a FIFO"
wait
printf 'KX09\001\000\004eins\003one' >expected.b1
cmp -s fifo.b1 expected.b1 || fail "the FIFO gave other bytes"
chmod 444 fifo.b1
"$kxlist" show fifo.b1 | grep -q "1  eins = one" || fail "a read-only list is not shown"

# A device that never ends is refused, not read until memory runs out.
"$kxlist" show /dev/zero >/dev/null 2>err.txt && fail "show /dev/zero succeeds"
grep -q "/dev/zero: File too large" err.txt || fail "show /dev/zero says: $(cat err.txt)"

# Every sample list comes back byte for byte, in both formats, through a pipe.
for list in "$package"/*!*.B*; do
    for format in --tsv --csv; do
        "$kxlist" export "$format" "$list" | "$kxlist" import - - >again.b1 2>/dev/null ||
            fail "the round trip of $list ($format) failed"
        cmp -s "$list" again.b1 || fail "the round trip changed $list ($format)"
    done
done

# The README's examples, word for word, from a folder of one's own: the list names not found
# there are read from the program folder ~/kwendrix.
mkdir -p home/kwendrix mine
cp "$package/ENGLISH.KXL" "$package/DBASIS!1.B1" home/kwendrix/
printf '#separator:tab\n#html:true\n#tags column:3\nle <b>c\305\223ur</b>\tthe heart\tanatomy\n' >mine/French.txt
printf 'Wort;\303\234bersetzung\r\nHaus;house\r\n' >mine/words.csv
readme() { (cd mine && HOME="$work/home" KWENDRIX_HOME='' "$kxlist" "$@"); }
readme export 'DBASIS!1.B1' >mine/german.tsv 2>err.txt || fail "README: export from the program folder: $(cat err.txt)"
grep -q "reading $work/home/kwendrix/DBASIS!1.B1 from the trainer's program folder" err.txt ||
    fail "README: export does not say where it read the list"
readme import --language de german.tsv 'DNEW!1.B1' 2>err.txt || fail "README: import of the export: $(cat err.txt)"
cmp -s "mine/DNEW!1.B1" "$package/DBASIS!1.B1" || fail "README: the exported list came back changed"
readme import --language fr --replace French.txt 'FANKI!1.B1' 2>err.txt || fail "README: Anki import: $(cat err.txt)"
printf 'KX09\003\000\010le coeur\011the heart' >expected.b1
cmp -s "mine/FANKI!1.B1" expected.b1 || fail "README: the Anki export gave other bytes"
readme import --language de --delimiter semicolon --header words.csv 'DSHEET!1.B1' 2>err.txt ||
    fail "README: spreadsheet import: $(cat err.txt)"
printf 'KX09\001\000\004Haus\005house' >expected.b1
cmp -s "mine/DSHEET!1.B1" expected.b1 || fail "README: the spreadsheet's CSV gave other bytes"
readme show 'DBASIS!1.B1' >out.txt 2>/dev/null || fail "README: show from the program folder"
grep -q "^Pairs: " out.txt || fail "README: show printed no list"
readme list >out.txt 2>err.txt || fail "README: list: $(cat err.txt)"
grep -q "^DBASIS!1.B1  de " out.txt || fail "README: list does not show the sample list: $(cat out.txt)"

[ "$bad" -eq 0 ] && echo "kxlist on the command line: ok"
exit $bad
