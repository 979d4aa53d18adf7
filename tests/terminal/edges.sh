#!/bin/bash
# The four programs at the edges of their command lines, as a user in a shell meets them:
# --help and --version answered on standard output before anything else (the trainer and the
# installer in a real terminal, which they leave as it was), arguments they do not take refused
# on standard error with status 2, every reported failure ending with status 1; the installer's
# line on the drive letters before its question and the variable a drive that maps nowhere
# needs; the setup's question of the screen font.
# Usage: edges.sh KWENDRIX KWENDRIX-INSTALL SRC2KXL KXLIST PACKAGE_DIR
set -u
kwendrix=$(realpath "$1")
installer=$(realpath "$2")
src2kxl=$(realpath "$3")
kxlist=$(realpath "$4")
package=$(realpath "$5")
. "$(dirname "$0")/tmuxlib.sh"

# Runs a program with its standard streams in files, in an empty folder, without a terminal:
# $work/out, $work/err, and the status as the result of run_plain.
mkdir -p "$work/empty"
run_plain() {
    (cd "$work/empty" && HOME="$work/empty" KWENDRIX_HOME= timeout 20 "$@" >"$work/out" 2>"$work/err" </dev/null)
}
expect_status() {
    local want=$1 what=$2 got
    shift 2
    run_plain "$@"
    got=$?
    [ "$got" = "$want" ] || fail "$what: status $got, expected $want (out: $(head -c 300 "$work/out"), err: $(head -c 300 "$work/err"))"
}

# --help and --version of each program: the answer on standard output, nothing on standard error.
for program in "$kwendrix" "$installer" "$src2kxl" "$kxlist"; do
    name=$(basename "$program")
    expect_status 0 "$name --help" "$program" --help
    grep -q "^Usage: $name" "$work/out" || fail "$name --help shows no usage: $(head -c 300 "$work/out")"
    [ -s "$work/err" ] && fail "$name --help wrote to standard error: $(cat "$work/err")"
    expect_status 0 "$name --version" "$program" --version
    [ "$(cat "$work/out")" = "$name (Kwendrix) 10.0" ] || fail "$name --version: $(cat "$work/out")"
done

# Arguments the trainer and the installer do not take: a usage line on standard error, status 2.
for program in "$kwendrix" "$installer"; do
    name=$(basename "$program")
    for argument in --bogus 'DBASIS!1.B1' -x; do
        expect_status 2 "$name $argument" "$program" "$argument"
        [ -s "$work/out" ] && fail "$name $argument wrote to standard output: $(cat "$work/out")"
        grep -qF -- "$argument" "$work/err" || fail "$name $argument: the refusal does not name it: $(cat "$work/err")"
        grep -q "^Usage: $name" "$work/err" || fail "$name $argument: no usage line: $(cat "$work/err")"
    done
done

# src2kxl keeps its two-argument form; each of its failures keeps its text and ends with 1.
printf 'English\r\n' >"$work/empty/IN.SRC"
expect_status 1 "src2kxl with one argument" "$src2kxl" IN.SRC
grep -qx "Syntax: SRC2KXL \[FILENAME.SRC\] \[FILENAME.KXL\]" "$work/out" || fail "src2kxl: no syntax line"
expect_status 1 "src2kxl, missing source" "$src2kxl" GONE.SRC OUT.KXL
grep -qx "Cannot open the source" "$work/out" || fail "src2kxl: no source message"
expect_status 1 "src2kxl, unwritable target" "$src2kxl" IN.SRC no-such-folder/OUT.KXL
grep -qx "Cannot open the target" "$work/out" || fail "src2kxl: no target message"
[ -e "$work/empty/OUT.KXL" ] && fail "src2kxl made a driver after a failure"
expect_status 0 "src2kxl compiling" "$src2kxl" IN.SRC OUT.KXL
[ -s "$work/empty/OUT.KXL" ] || fail "src2kxl wrote no driver"
# A file that happens to be called --help is still compiled in the two-argument form.
cp "$work/empty/IN.SRC" "$work/empty/--help"
expect_status 0 "src2kxl --help OUT2.KXL" "$src2kxl" --help OUT2.KXL
cmp -s "$work/empty/OUT.KXL" "$work/empty/OUT2.KXL" || fail "src2kxl did not compile a source named --help"

# In a terminal: the trainer's --help is text in the shell, not the full screen, and the
# terminal's modes are as before.
for program in kwendrix installer; do
    printf '#!/bin/sh\nexec "%s" --help\n' "${!program}" >"$work/$program-help"
    chmod +x "$work/$program-help"
done
start_program "$work/empty" "$work/kwendrix-help" "HOME='$work/empty'"
expect_end 0
wait_for "Usage: kwendrix" "kwendrix --help | --version"
screen_and_history | grep -qF "Select languagedriver" && fail "kwendrix --help started the trainer"
start_program "$work/empty" "$work/installer-help" "HOME='$work/empty'"
expect_end 0
wait_for "Usage: kwendrix-install"
screen_and_history | grep -qF "Enter drive to install" && fail "kwendrix-install --help started the installer"

# The trainer without a program directory: its two fixed lines, and status 1.
mkdir -p "$work/nowhere"
start_program "$work/nowhere" "$kwendrix" "HOME='$work/nowhere'" "KWENDRIX_HOME="
expect_end 1
wait_for "Cannot find languagedrivers! Kwendrix cannot work without them."

# The installer: before its question, what the drives are; a drive that maps nowhere is named
# with its variable, and the failure ends with 1.
start_program "$package" "$installer" "HOME='$work/empty'" "KWENDRIX_DRIVE_Q="
wait_for "C: is je thuismap; met KWENDRIX_DRIVE_X=/een/map is drive X: die map." \
    "C: is your home folder; KWENDRIX_DRIVE_X=/a/folder makes drive X: that folder." \
    "Enter drive to install Kwendrix to:"
send q
expect_end 1
wait_for "Can't write destination file" \
    "Drive Q: is hier geen map: zet KWENDRIX_DRIVE_Q=/een/map en start opnieuw." \
    "Drive Q: is no folder here: set KWENDRIX_DRIVE_Q=/a/folder and start again."

# The setup's screen font question says what it changes in a terminal.
mkdir -p "$work/prog"
cp -R "$package"/. "$work/prog/"
start_program "$work/prog" "$kwendrix"
wait_for "Select languagedriver" "Enter your choice:"
key=$(screen | grep -m1 '^. English' | column78)
send "$key"
wait_for "$(message msgColourQuestion)"
send Y
send N
send N
send N
wait_for "Screen font for the Russian letters: EGA (8x14 pixels) or VGA (8x16 pixels)?" \
    "None: the terminal's own characters, no Russian letters"
echo "PASS: every program at its edges"
