#!/bin/bash
# The real trainer in a terminal too small for its screen: the request to enlarge it is shown
# whole, broken at blanks into the columns and rows there are, and the main menu comes back
# once the terminal is large enough again.
# Usage: narrow.sh KWENDRIX PACKAGE_DIR
set -u

kwendrix=$(realpath "$1")
package=$2
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
[ -d "$package" ] || fail "no package folder at $package"

mkdir -p "$work/prog"
cp -R "$package"/. "$work/prog/"
find "$work/prog" -maxdepth 1 -iname kxconfig.dat -delete
# ENGLISH.KXL; colour on, no help; LPT1; no screen font; no browsing, no dead keys, no printer driver.
printf '\013ENGLISH.KXL\001\000\004LPT1\002\000\000\000' >"$work/prog/KXCONFIG.DAT"

start_program "$work/prog" "$kwendrix"
wait_for "$(message msgMenuLeave)"

# Each size: the rows the request must take, top down.
check_size() {
    local width=$1 height=$2
    shift 2
    tmux_ resize-window -t term -x "$width" -y "$height"
    wait_for "(now $width x $height)"
    local shown expected row=1 line
    shown=$(screen)
    for line in "$@"; do
        [ "$(sed -n "${row}p" <<<"$shown")" = "$line" ] ||
            fail "$width x $height: row $row is \"$(sed -n "${row}p" <<<"$shown")\", expected \"$line\""
        row=$((row + 1))
    done
    [ -z "$(sed -n "${row},\$p" <<<"$shown" | tr -d ' \n')" ] || fail "$width x $height: more rows than the request"
}

check_size 70 25 \
    "Please make the terminal at least 80 x 24 (now 70 x 25); 80 x 25 shows" \
    "the status line too."
check_size 30 10 \
    "Please make the terminal at" \
    "least 80 x 24 (now 30 x 10);" \
    "80 x 25 shows the status line" \
    "too."
# Only the rows there are: the first two of the request.
check_size 30 2 \
    "Please make the terminal at" \
    "least 80 x 24 (now 30 x 2); 80"

tmux_ resize-window -t term -x 80 -y 25
wait_for "$(message msgMenuLeave)" "Kwendrix 10.0 - "
send F
expect_end 0
echo "PASS: the request to enlarge a small terminal is shown whole, broken at blanks"
