#!/bin/bash
# Printing from the real trainer in a real terminal (tmux) to what stands for a printer:
#   pipe     a FIFO whose reader goes away after 100 bytes: the printer failure question, and
#            the trainer still there to leave with F
#   serial   the terminal of another tmux pane as the serial port COM1: the bytes arrive as the
#            printer driver gives them (no CR added before LF), the pane's modes come back
# Usage: printers.sh PART KWENDRIX KXLIST PACKAGE_DIR
set -u

part=$1
kwendrix=$(realpath "$2")
kxlist=$(realpath "$3")
package=$(realpath "$4")
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"

# The English driver's keys after a printer failure: try again, stop.
printerKeys=$(key_set printerKeys)

# A program directory with settings for the port given (English, colour, no key help, no font,
# names typed, the plain text printer driver) and the list named; the trainer started there.
start_trainer_on() {
    local port=$1 environment=$2
    mkdir -p "$work/prog"
    cp -R "$package"/. "$work/prog/"
    printf '\013ENGLISH.KXL\001\000\004%s\003\000\001\001\013TEXTPRN.KXD' "$port" >"$work/prog/KXCONFIG.DAT"
    start_program "$work/prog" "$kwendrix" "$environment"
    wait_for "$(message msgMenuLeave)" "Kwendrix 10.0 - "
}

# Item 9 with an English list typed by name.
print_list() {
    send 9
    open_list_by_name 3 "$1"
}

part_pipe() {
    # A list longer than a pipe holds.
    for i in $(seq 1 5000); do printf 'w%d\tt%d\n' "$i" "$i"; done >"$work/long.tsv"
    mkdir -p "$work/prog"
    "$kxlist" import --language en "$work/long.tsv" "$work/prog/ELONG.B1" >/dev/null 2>&1 || fail "kxlist import"
    mkfifo "$work/pipe"
    head -c 100 <"$work/pipe" >"$work/got" &
    start_trainer_on LPT1 "KWENDRIX_LPT1='$work/pipe'"
    print_list ELONG.B1
    wait_for "$(message msgPrinterFailure)" "$(message msgPrinterRetryQuestion | sed 's/ *$//')"
    send "${printerKeys:1:1}"
    wait_for "$(message msgMenuLeave)"
    head -c 9 "$work/got" | grep -qF "ELONG.B1 " || fail "the reader got no printout: $(od -c "$work/got" | head -3)"
    [ "$(wc -c <"$work/got")" -eq 100 ] || fail "the reader got $(wc -c <"$work/got") bytes"
    send F
    expect_end 0
}

part_serial() {
    serial="tmux -u -L $socket-serial"
    trap "$serial kill-server 2>/dev/null; cleanup" EXIT
    $serial -f /dev/null new-session -d -x 80 -y 25 -s line \
        "sh -c 'tty >$work/line.tty; stty -g >$work/line-before; exec sleep 600'" || fail "no second tmux"
    local deadline=$((SECONDS + timeout))
    until [ -s "$work/line-before" ]; do
        [ $SECONDS -ge $deadline ] && fail "the second pane did not start"
        sleep 0.1
    done
    $serial pipe-pane -o -t line "cat >$work/line.out"
    sleep 0.3
    local tty
    tty=$(cat "$work/line.tty")
    # A German list: the a umlaut goes out as the byte 84 of the printer's own character set.
    mkdir -p "$work/prog"
    printf 'KX09\001\004Test\007M\204dchen\004girl' >"$work/prog/DTEST.B1"
    start_trainer_on COM1 "KWENDRIX_COM1='$tty'"
    send 9
    open_list_by_name 2 DTEST.B1
    wait_for "$(message msgMenuLeave)"
    send F
    expect_end 0
    sleep 0.5
    # Byte for byte, with the header's time (not known here) written as HH:MM.
    [ -s "$work/line.out" ] || fail "nothing arrived on the line"
    LC_ALL=C sed -E '1s/ [0-9]{1,2}:[0-9]{2}\r$/ HH:MM\r/' "$work/line.out" >"$work/line.seen"
    printf 'DTEST.B1 %s HH:MM\r\n\r\n    M\204dchen - girl\r\n\r\n' "$(date +%-d-%-m-%Y)" >"$work/line.want"
    cmp -s "$work/line.seen" "$work/line.want" ||
        fail "the line got $(od -An -c "$work/line.out" | tr -s ' \n' ' '), expected $(od -An -c "$work/line.want" | tr -s ' \n' ' ')"
    [ "$(stty -g <"$tty")" = "$(cat "$work/line-before")" ] || fail "the line's modes were not given back"
    return 0
}

case $part in
pipe | serial) "part_$part" ;;
*) fail "no part \"$part\" (pipe, serial)" ;;
esac
echo "PASS: $part"
