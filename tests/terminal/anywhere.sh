#!/bin/bash
# The real trainer started in a directory that holds no language driver: it works in ~/kwendrix
# (or $KWENDRIX_HOME) when that holds one, and otherwise says where it looked and ends.
# Usage: anywhere.sh KWENDRIX PACKAGE_DIR
set -u
kwendrix=$(realpath "$1")
package=$(realpath "$2")
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
mkdir -p "$work/elsewhere" "$work/home/kwendrix" "$work/other" "$work/empty-home"
cp -R "$package"/. "$work/home/kwendrix/"
cp -R "$package"/. "$work/other/"
printf 'notes\n' >"$work/elsewhere/NOTES.TXT"

# ~/kwendrix: the first start's setup runs there and writes its settings there.
start_program "$work/elsewhere" "$kwendrix" "HOME='$work/home'" "KWENDRIX_HOME="
answer_setup_in_english
wait_for "Plain text printer"
send 1
wait_for "$(message msgMenuLeave)"
send F
expect_end 0
ls "$work/home/kwendrix" | grep -qi '^kxconfig.dat$' || fail "the settings are not in ~/kwendrix"
ls "$work/elsewhere" | grep -qi 'kxconfig' && fail "the settings went to the start directory"

# $KWENDRIX_HOME before ~/kwendrix: its directory offers only the Dutch driver.
rm "$work/other/ENGLISH.KXL"
start_program "$work/elsewhere" "$kwendrix" "HOME='$work/home'" "KWENDRIX_HOME='$work/other'"
wait_for "Select languagedriver" "Nederlands"
screen | grep -q "English" && fail "the setup of ~/kwendrix, not of \$KWENDRIX_HOME"
tmux_ kill-server 2>/dev/null

# Nowhere: the two fixed lines, then where it looked, and the end.
start_program "$work/elsewhere" "$kwendrix" "HOME='$work/empty-home'" "KWENDRIX_HOME="
expect_end 1
wait_for "Cannot find languagedrivers! Kwendrix cannot work without them."
# The last line is longer than a row: compared with the rows joined, blanks left out.
expected="Looked in $work/elsewhere, $work/empty-home/kwendrix; kwendrix-install makes a program directory."
screen_and_history | tr -d ' \n' | grep -qF "$(tr -d ' ' <<<"$expected")" ||
    fail "no line naming the directories looked in"
echo "PASS: started from anywhere"
