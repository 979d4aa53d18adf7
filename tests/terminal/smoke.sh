#!/bin/bash
# The real trainer in a real terminal: a first start in tmux (80 x 25, xterm-256color) through
# the setup to the main menu, one short marked test, then item F, the exit code and the
# terminal's modes afterwards.
# Usage: smoke.sh KWENDRIX PACKAGE_DIR
set -u

kwendrix=$(realpath "$1")
package=$2
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
[ -d "$package" ] || fail "no package folder at $package"
[ -f "$driverSource" ] || fail "no English driver source at $driverSource"

# A program directory as the installer leaves it: the package's files, no settings yet.
mkdir -p "$work/prog"
cp -R "$package"/. "$work/prog/"
find "$work/prog" -maxdepth 1 -iname kxconfig.dat -delete

start_program "$work/prog" "$kwendrix"

# First start: the language drivers are offered with the fixed texts in both languages.
wait_for "Selecteer taaldriver" "Select languagedriver" "Enter your choice:"
answer_setup_in_english

# A printer driver is asked for when the package has one.
if [ -n "$(find "$work/prog" -maxdepth 1 -iname '*.kxd' -print -quit)" ]; then
    deadline=$((SECONDS + timeout))
    while screen | grep -qF "COM4"; do
        [ $SECONDS -ge $deadline ] && fail "the printer port screen stayed"
        sleep 0.2
    done
    send 1
fi

# The main menu in 80 x 25: the title on row 1, the keys 1..9 and A..F in column 78 of rows 3..17,
# the status line on row 25.
wait_for "$(message msgMenuLeave)" "Kwendrix 10.0 - "
menu=$(screen)
[ -n "$(sed -n 1p <<<"$menu" | tr -d ' ')" ] || fail "no title on row 1"
keys=$(sed -n 3,17p <<<"$menu" | column78)
[ "$keys" = "123456789ABCDEF" ] || fail "menu keys in column 78 are \"$keys\""
grep -qF "Kwendrix 10.0 - " <<<"$(sed -n 25p <<<"$menu")" || fail "no status line on row 25"
[ -f "$work/prog/KXCONFIG.DAT" ] || [ -f "$work/prog/kxconfig.dat" ] || fail "the setup wrote no KXCONFIG.DAT"

# A short marked test (item 4): no list language, the sample list typed by name, the foreign
# word shown (direction 2), one question answered with the translation from the list's source.
sampleSource="$(dirname "$0")/../../data/lists/spanish.tsv"
[ -f "$sampleSource" ] || fail "no sample list source at $sampleSource"
send 4
wait_for "$(message msgCancelLine)"
send 1
wait_for "$(message msgFileNamePrompt)"
send -l 'SPAN!1.B1'
send Enter
wait_for "$(message msgForeignSideName)-$(message msgTranslationSideName)"
send 2
wait_for "$(message msgQuestionCountPrompt)"
send 1
send Enter
wait_for "$(message msgAnswerPrompt)"
shown=$(screen | sed -n 2p | sed 's/^1 //; s/ *$//')
answer=$(grep -v '^[#@]' "$sampleSource" | awk -F '\t' -v word="$shown" '$1 == word { print $2; exit }')
[ -n "$answer" ] || fail "the question \"$shown\" is not a foreign word of the sample list"
send -l "$answer"
send Enter
wait_for "$(message msgVerdictRight)" "$(message msgMarkLabel) 10.0" "$(message msgPractiseAgainQuestion)"
send N
wait_for "$(message msgMenuLeave)"
totals=$(od -An -tx1 "$work/prog/TOTGOED.DAT" 2>/dev/null | tr -d ' \n')
[ "$totals" = 0100000001000000 ] || fail "TOTGOED.DAT after one right answer is \"$totals\""

# F ends the trainer: exit code 0, the terminal as it was, and the closing boxes still readable.
send F
expect_end 0
wait_for "╒" "╛"

echo "PASS: first start, setup, main menu, a marked test and the way out"
