#!/bin/bash
# Every way out of the real trainer leaves the terminal as it found it: item F, the end of an
# update from disk, a run-time error stop, SIGTERM and SIGHUP. After each the terminal's modes
# are those from before, the cursor is visible and the alternate screen is left.
# Usage: waysout.sh KWENDRIX PACKAGE_DIR
set -u

kwendrix=$(realpath "$1")
package=$2
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
[ -d "$package" ] || fail "no package folder at $package"

# A program directory with the English driver and settings, so the main menu comes at once.
prepare() {
    rm -rf "$work/prog" "$work/disk"
    mkdir -p "$work/prog" "$work/disk"
    cp -R "$package"/. "$work/prog/"
    find "$work/prog" -maxdepth 1 -iname kxconfig.dat -delete
    # ENGLISH.KXL; colour on, no help; LPT1; no screen font; no browsing, no dead keys, no printer driver.
    printf '\013ENGLISH.KXL\001\000\004LPT1\002\000\000\000' >"$work/prog/KXCONFIG.DAT"
}

# The terminal right after the program, while the pane's shell still runs (tmux marks a dead
# pane its own way): visible cursor, main screen (not the alternate one).
wait_program_gone() {
    local deadline=$((SECONDS + timeout))
    until [ -e "$work/rc.tmp" ] || [ -e "$work/rc" ]; do
        [ $SECONDS -ge $deadline ] && fail "the program did not end"
        sleep 0.05
    done
    sleep 0.2
}
expect_terminal_back() {
    local cursor alternate
    cursor=$(tmux_ display -p -t term '#{cursor_flag}')
    alternate=$(tmux_ display -p -t term '#{alternate_on}')
    [ "$cursor" = 1 ] || fail "$1: the cursor is left hidden"
    [ "$alternate" = 0 ] || fail "$1: the terminal is left on the alternate screen"
}

# The trainer is started through a small script that notes its process number and then
# becomes the trainer, so the signals reach the trainer itself.
start_trainer() {
    prepare
    rm -f "$work/pid"
    printf '#!/bin/sh\necho $$ >"%s/pid"\nexec "%s"\n' "$work" "$kwendrix" >"$work/trainer.sh"
    chmod +x "$work/trainer.sh"
    start_program "$work/prog" "$work/trainer.sh" "KWENDRIX_DRIVE_B='$work/disk'"
    wait_for "$(message msgMenuLeave)"
}

trainer_pid() { cat "$work/pid" 2>/dev/null; }

# The end of one way out: the terminal while the pane still lives, then the exit code and the
# terminal's modes.
expect_way_out() {
    wait_program_gone
    expect_terminal_back "$1"
    expect_end "$2"
}

# 1. Item F.
start_trainer
send F
expect_way_out "item F" 0

# 2. The end of a complete update from drive B (no READ.ME to show on the way).
start_trainer
rm -f "$work/prog/READ.ME"
printf 'new driver' >"$work/disk/EXTRA.KXL"
printf '\011EXTRA.KXL\000\000\000' >"$work/disk/INSTFI.DAT"
send A
wait_for "$(message msgUpdateQuestion)"
send Y
wait_for "$(message msgDrivePrompt)"
send b
expect_way_out "the update's end" 0
wait_for "$(message msgUpdateDone)"

# 3. A run-time error stop: an update whose file list ends inside its first record.
start_trainer
printf '\004GO' >"$work/disk/INSTFI.DAT"
send A
wait_for "$(message msgUpdateQuestion)"
send Y
wait_for "$(message msgDrivePrompt)"
send b
expect_way_out "the run-time error stop" 100
wait_for "Runtime error 100 at "

# 4 and 5. The signals that end the program, sent while it waits in the main menu: SIGTERM
# in a full-sized terminal, SIGHUP in one too small, where the cursor is hidden behind the
# request to enlarge it.
for signal in TERM HUP; do
    start_trainer
    if [ "$signal" = HUP ]; then
        tmux_ resize-window -t term -x 60 -y 20
        deadline=$((SECONDS + timeout))
        until [ "$(tmux_ display -p -t term '#{cursor_flag}')" = 0 ]; do
            [ $SECONDS -ge $deadline ] && fail "the too small terminal still shows the cursor"
            sleep 0.2
        done
    fi
    pid=$(trainer_pid)
    [ -n "$pid" ] || fail "no trainer process to send SIG$signal"
    kill -s "$signal" "$pid"
    expect_way_out "SIG$signal" $((128 + $(kill -l "$signal")))
done

echo "PASS: item F, the update's end, a run-time error stop, SIGTERM and SIGHUP give the terminal back"
