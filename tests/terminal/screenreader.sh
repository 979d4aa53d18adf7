#!/bin/bash
# The real trainer for a screen reader (KWENDRIX_SCREENREADER=1): in the setup's menus, the main
# menu, the language menu and the list browser the terminal's cursor stands on the bar's row and
# moves with it, and is never hidden; the screen shows the same as without the setting, where
# the cursor stays at the prompt and the list browser hides it.
# Usage: screenreader.sh KWENDRIX PACKAGE_DIR
set -u
kwendrix=$(realpath "$1")
package=$(realpath "$2")
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
mkdir -p "$work/prog"
cp -R "$package"/. "$work/prog/"
# A second German list, so that the browser's bar has a row to move to.
cp "$work/prog/DBASIS!1.B1" "$work/prog/DZWEI!1.B1"

# The screen row (0 at the top) of the bar: the row whose first column holds the bar's arrow.
bar_row() { screen | grep -n -m1 '^→' | cut -d: -f1 | awk '{ print $1 - 1 }'; }
cursor() { tmux_ display -p -t term '#{cursor_y} #{cursor_flag}'; }

# Waits until the bar stands on another row than $1 (none: any row) and the cursor is shown on
# it; $2 names the screen. The bar's row is left in $bar.
expect_cursor_on_bar() {
    local before=$1 what=$2 deadline=$((SECONDS + timeout))
    while :; do
        bar=$(bar_row)
        [ -n "$bar" ] && [ "$bar" != "$before" ] && [ "$(cursor)" = "$bar 1" ] && return 0
        [ $SECONDS -ge $deadline ] && fail "$what: the cursor (row, shown) is at $(cursor), the bar on row ${bar:-none}"
        sleep 0.05
    done
}

# The bar of the menu on the screen, then one row down and back: the cursor follows it.
check_menu() {
    local what=$1 first
    expect_cursor_on_bar none "$what"
    first=$bar
    send Down
    expect_cursor_on_bar "$first" "$what after Down"
    send Up
    expect_cursor_on_bar "$bar" "$what after Up"
    [ "$bar" = "$first" ] || fail "$what: Up did not bring the bar back"
}

start_program "$work/prog" "$kwendrix" KWENDRIX_SCREENREADER=1
wait_for "Select languagedriver" "Enter your choice:"
check_menu "the language driver menu"
key=$(screen | grep -m1 'English' | column78)
[ -n "$key" ] || fail "no English driver offered"
send "$key"
wait_for "$(message msgColourQuestion)"
send Y   # colour
send N   # no keyboard help
send Y   # choosing lists by their description: the list browser
send N   # no dead keys
wait_for "EGA" "VGA"
check_menu "the adapter menu"
send 3
wait_for "LPT1" "COM4"
check_menu "the port menu"
send 1
wait_for "Plain text printer"
check_menu "the printer driver menu"
send 1
wait_for "$(message msgMenuLeave)"
check_menu "the main menu"
main_menu=$(screen)

# The list browser of the marked test, after its language menu.
send 4
wait_for "$(message msgCancelLine)"
check_menu "the language menu"
send 2
wait_for "DBASIS!1.B1" "DZWEI!1.B1"
check_menu "the list browser"
tmux_ kill-server 2>/dev/null

# Without the setting: the same main menu, with the cursor at its prompt below the bar; the
# browser hides the cursor.
start_program "$work/prog" "$kwendrix"
wait_for "$(message msgMenuLeave)"
deadline=$((SECONDS + timeout))
until [ "$(screen)" = "$main_menu" ]; do
    [ $SECONDS -ge $deadline ] && fail "the main menu differs from the one shown for a screen reader"
    sleep 0.05
done
bar=$(bar_row)
read -r y shown <<<"$(cursor)"
[ "$y" != "$bar" ] && [ "$shown" = 1 ] || fail "without the setting the cursor is at row $y (bar $bar, shown $shown)"
send 4
wait_for "$(message msgCancelLine)"
send 2
wait_for "DBASIS!1.B1" "DZWEI!1.B1"
until [ "$(cursor)" = "$(bar_row) 0" ]; do
    [ $SECONDS -ge $deadline ] && fail "without the setting the browser shows the cursor: $(cursor)"
    sleep 0.05
done
echo "PASS: the cursor follows the bar for a screen reader"
