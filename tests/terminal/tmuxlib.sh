# Shared by the terminal tests: a work folder, a private tmux server of 80 x 25, and waiting for
# texts on its screen. Source it after setting $kwendrix; it sets $work and $socket.
export LC_ALL=C.UTF-8
driverSource="$(dirname "${BASH_SOURCE[0]}")/../../data/drivers/english.src.txt"
messageNumbers="$(dirname "${BASH_SOURCE[0]}")/../../src/driver/messages.h"

work=$(mktemp -d /tmp/kwterm.XXXXXX)
socket="kwterm-$$"
tmux_() { tmux -u -L "$socket" "$@"; }
cleanup() {
    tmux_ kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

screen() { tmux_ capture-pane -p -t term 2>/dev/null; }
# After the program's end its last lines may have scrolled into the terminal's history.
screen_and_history() { tmux_ capture-pane -p -S - -t term 2>/dev/null; }

# Column 78 (counted in characters) of each of the lines read.
column78() {
    local line
    while IFS= read -r line; do printf '%s' "${line:77:1}"; done
}

fail() {
    echo "FAIL: $*"
    echo "---- terminal ----"
    screen
    echo "------------------"
    exit 1
}

# Waits until the terminal shows every one of the texts (fixed strings), at most $timeout seconds
# (generous: the parts of the terminal tests run side by side on a loaded machine). The tests
# wait for what the program shows, never for a fixed time: keys are sent at once and queue in
# the terminal until the program reads them.
timeout=${KW_TERMINAL_TIMEOUT:-30}
# Once the program has ended, tmux may still be drawing its last output: a short grace follows.
wait_for() {
    local deadline=$((SECONDS + timeout)) ended= text shown missing
    while :; do
        if [ -e "$work/rc" ]; then shown=$(screen_and_history); else shown=$(screen); fi
        missing=
        for text in "$@"; do
            grep -qF -- "$text" <<<"$shown" || { missing=$text; break; }
        done
        [ -z "$missing" ] && return 0
        if [ -e "$work/rc" ]; then
            [ -z "$ended" ] && ended=$((SECONDS + 3))
            [ $SECONDS -ge $ended ] && fail "the program ended (exit code $(cat "$work/rc")) before showing \"$missing\""
        fi
        [ $SECONDS -ge $deadline ] && fail "timed out after $timeout s waiting for \"$missing\""
        sleep 0.05
    done
}

send() { tmux_ send-keys -t term "$@"; }

# A message or a key set of the English driver source by its constant in src/driver/messages.h
# ("message msgMenuLeave", "key_set yesNoKeys"): the lines that are not comments are the
# language name, the messages 0 to 120, the key sets 0 to 3 and the extension texts from 121
# on. A name that is no constant gives a text no screen shows, so the test waiting for it fails
# and names it (inside $(...) a fail would end only the subshell).
driver_line() { grep -v '^;' "$driverSource" | tr -d '\r' | sed -n "$(($1 + 2))p"; }
number_of() { sed -n "s/^ *\(inline constexpr int \)\{0,1\}$1 = \([0-9]*\)[,;].*/\2/p" "$messageNumbers"; }
message() {
    local n
    n=$(number_of "$1")
    if [ -z "$n" ]; then
        echo "<no message constant $1>"
    elif [ "$n" -ge "$(number_of messageCount)" ]; then
        driver_line "$((n + $(number_of keySetCount)))"
    else
        driver_line "$n"
    fi
}
key_set() {
    local n
    n=$(number_of "$1")
    if [ -n "$n" ]; then driver_line "$(($(number_of messageCount) + n))"; else echo "<no key set constant $1>"; fi
}

# Starts a program in the folder given, in the terminal; when it ends its exit code is in
# $work/rc and the terminal modes before and after in $work/modes-before, -after, stty-after.
# Usage: start_program FOLDER COMMAND [ENVIRONMENT ASSIGNMENTS...]
start_program() {
    local folder=$1 command=$2
    shift 2
    {
        echo '#!/bin/bash'
        echo "cd '$folder'"
        echo "stty -g >'$work/modes-before'"
        echo "env TERM=xterm-256color $* '$command'"
        echo "echo \$? >'$work/rc.tmp'"
        # The pane stays alive a moment, so tmux has drawn all the program wrote before it ended.
        echo "sleep 1"
        echo "stty -g >'$work/modes-after'"
        echo "stty -a >'$work/stty-after'"
        echo "mv '$work/rc.tmp' '$work/rc'"
    } >"$work/run.sh"
    chmod +x "$work/run.sh"
    rm -f "$work/rc"
    start_pane 'set -g remain-on-exit on\nset -g status off\n'
}

# Starts the private tmux server with one 80 x 25 pane running $work/run.sh; its settings are
# the printf format given.
start_pane() {
    printf "$1" >"$work/tmux.conf"
    tmux_ kill-server 2>/dev/null
    # The server just told to end may still hold the socket ("server exited unexpectedly"):
    # a few tries.
    local try
    for try in 1 2 3 4 5; do
        tmux_ -f "$work/tmux.conf" new-session -d -x 80 -y 25 -s term "$work/run.sh" 2>/dev/null && return 0
        sleep 0.2
    done
    fail "tmux could not start"
}

# Waits for the program to end and checks its exit code and that the terminal is as it was.
expect_end() {
    local want=$1 deadline=$((SECONDS + timeout)) rc
    until [ -e "$work/rc" ]; do
        [ $SECONDS -ge $deadline ] && fail "the program did not end"
        sleep 0.05
    done
    rc=$(cat "$work/rc")
    [ "$rc" = "$want" ] || fail "exit code $rc, expected $want"
    cmp -s "$work/modes-before" "$work/modes-after" ||
        fail "terminal modes changed: $(cat "$work/modes-before") -> $(cat "$work/modes-after")"
    grep -qw -- "-icanon" "$work/stty-after" && fail "terminal left without line editing"
    grep -qw -- "-echo" "$work/stty-after" && fail "terminal left without echo"
    return 0
}

# A file's bytes as hex.
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }
# A counted text as hex.
counted_hex() { printf '%02x' "$(printf '%s' "$1" | wc -c)"; printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'; }

# Answers a first start's setup up to its printer-driver menu: the English driver, colour yes,
# keyboard help, choice by description and dead keys no, neither adapter, port LPT1.
answer_setup_in_english() {
    local key
    wait_for "Select languagedriver" "Enter your choice:"
    key=$(screen | grep -m1 '^. English' | column78)   # the bar's arrow may stand in column 1
    [ -n "$key" ] || fail "no English driver offered"
    send "$key"
    wait_for "$(message msgColourQuestion)"
    send Y
    send N
    send N
    send N
    wait_for "EGA" "VGA"
    send 3
    wait_for "LPT1" "LPT4" "COM1" "COM4"
    send 1
}

# After a menu item that opens a list: the language menu's key $1, no name scheme, the list $2
# typed by name.
open_list_by_name() {
    wait_for "$(message msgCancelLine)"
    send "$1"
    wait_for "$(message msgNameSchemeQuestion)"
    send N
    wait_for "$(message msgFileNamePrompt)"
    send -l "$2"
    send Enter
}

# Writes $work/as-nobody, which runs the trainer as the user nobody (for a run as root that must
# meet the permissions an ordinary user meets).
write_as_nobody() {
    command -v setpriv >/dev/null || fail "setpriv is needed to run the trainer as another user"
    printf '#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups %s\n' "'$1'" >"$work/as-nobody"
    chmod 755 "$work/as-nobody"
}
