#!/bin/bash
# The real trainer under TERM=xterm-256color asks the terminal how its Alt mode (metaSendsEscape,
# private mode 1036) is set before it sets it, and at the end puts back what the terminal
# reported: reset again only where it was reset, nothing where it was set or where the terminal
# gave no report (tmux knows no DECRQM). The report does not reach the keys: a key typed before
# the first screen is still the first key. The bytes the trainer writes are caught with tmux's
# pipe-pane; a terminal that reports is stood in for by a report typed ahead into the pane.
# Usage: altmode.sh KWENDRIX PACKAGE_DIR PART; PART is "silent", "reset" or "set".
set -u

kwendrix=$(realpath "$1")
package=$2
part=$3
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
[ -d "$package" ] || fail "no package folder at $package"

mkdir -p "$work/prog"
cp -R "$package"/. "$work/prog/"
find "$work/prog" -maxdepth 1 -iname kxconfig.dat -delete
# ENGLISH.KXL; colour on, no help; LPT1; no screen font; no browsing, no dead keys, no printer driver.
printf '\013ENGLISH.KXL\001\000\004LPT1\002\000\000\000' >"$work/prog/KXCONFIG.DAT"

case $part in
silent) report= ;;
reset) report=$'\e[?1036;2$y' ;;
set) report=$'\e[?1036;1$y' ;;
*) fail "no part $part" ;;
esac

# The pane waits, echo off, until the test has caught its output and typed ahead; the trainer
# then starts with the terminal's modes as they were.
{
    echo '#!/bin/bash'
    echo "cd '$work/prog'"
    echo "stty -g >'$work/modes-before'"
    echo "stty -echo"
    echo "touch '$work/ready'"
    echo "until [ -e '$work/go' ]; do sleep 0.05; done"
    echo "stty \"\$(cat '$work/modes-before')\""
    echo "env TERM=xterm-256color '$kwendrix'"
    echo "echo \$? >'$work/rc.tmp'"
    echo "sleep 1"
    echo "stty -g >'$work/modes-after'"
    echo "stty -a >'$work/stty-after'"
    echo "mv '$work/rc.tmp' '$work/rc'"
} >"$work/run.sh"
chmod +x "$work/run.sh"
start_pane 'set -g remain-on-exit on\nset -g status off\n'
deadline=$((SECONDS + timeout))
until [ -e "$work/ready" ]; do
    [ $SECONDS -ge $deadline ] && fail "the pane did not start"
    sleep 0.05
done
tmux_ pipe-pane -t term -O "cat >>'$work/output'"
# The report (where the terminal gives one), then F: the main menu's way out, typed ahead.
[ -n "$report" ] && send -l "$report"
send F
touch "$work/go"

expect_end 0
sleep 0.3   # pipe-pane may still be passing on the last bytes
output=$(cat "$work/output")
question=$'\e[?1036$p'
on=$'\e[?1036h'
off=$'\e[?1036l'
[[ $output == *"$question"* ]] || fail "$part: the trainer did not ask for the Alt mode"
[[ $output == *"$question"*"$on"* ]] || fail "$part: the Alt mode was not switched on after the question"
after=${output#*"$on"}
case $part in
reset) [[ $after == *"$off"* ]] || fail "reset: the Alt mode was not switched off again at the end" ;;
*) [[ $after == *"$off"* ]] && fail "$part: the Alt mode was switched off at the end although the terminal did not report it off" ;;
esac
screen_and_history | grep -qF '1036' && fail "$part: the report reached the screen"
echo "PASS: the Alt mode is put back as the terminal reported it ($part)"
