#!/bin/bash
# A list the real trainer cannot save, in a real terminal (tmux): a new list named into a folder
# the user may not write, and over a read-only list of another user. Each time the failure is
# told, the name is asked again and the typed pair is saved under the next name; the other
# user's list keeps its bytes. Run as root, the trainer runs as the user nobody in a program
# folder of nobody's with a folder and a list of root's in it; otherwise the folder's write
# permission is taken away and the other user's list is left out.
# Usage: saves.sh KWENDRIX PACKAGE_DIR
set -u

kwendrix=$(realpath "$1")
package=$2
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
[ -d "$package" ] || fail "no package folder at $package"

prog="$work/prog"
mkdir -p "$prog/ro"
cp -R "$package"/. "$prog/"
# English, colour, no key help, LPT1, the VGA font, names typed, dead keys, the text printer.
printf '\013ENGLISH.KXL\001\000\004LPT1\001\000\001\001\013TEXTPRN.KXD' >"$prog/KXCONFIG.DAT"
chmod -R a+rX "$work"
asRoot=
if [ "$(id -u)" -eq 0 ]; then
    asRoot=1
    chown -R 65534:65534 "$prog"
    chown 0:0 "$prog/ro"
    printf 'KX09\000\006theirs' >"$prog/THEIRS.KX"
    chown 0:0 "$prog/THEIRS.KX"
    chmod 444 "$prog/THEIRS.KX"
    write_as_nobody "$kwendrix"
    start_program "$prog" "$work/as-nobody"
else
    chmod a-w "$prog/ro"
    start_program "$prog" "$kwendrix"
fi
wait_for "$(message msgMenuLeave)"

told="$(message msgWriteProtected) $(message msgPressAKey)"
pair="$(counted_hex huis)$(counted_hex house)"

# Item 1, no list language: one pair, then the name and the description.
new_list() {
    send 1
    wait_for "$(message msgCancelLine)"
    send 1
    wait_for "$(message msgForeignWordPrompt)"
    send -l huis
    send Enter
    wait_for "$(message msgTranslationPrompt)"
    send -l house
    send Enter
    send Enter
    wait_for "$(message msgFileNamePrompt)"
}

# A folder the user may not write: told; the name asked again, the description kept.
new_list
send -l 'ro\LIST.KX'
send Enter
wait_for "$(message msgDescriptionPrompt)"
send -l typed
send Enter
wait_for "$told"
send Space
wait_for "$(message msgFileNamePrompt) ro\\LIST.KX" "$(message msgFileNamePrompt)"
send -l LIST.KX
send Enter
wait_for "$(message msgMenuLeave)"
[ "$(hex "$prog/LIST.KX")" = "4b58303900$(counted_hex typed)$pair" ] ||
    fail "LIST.KX is $(hex "$prog/LIST.KX")"
[ -z "$(ls -A "$prog/ro")" ] || fail "something was left in the folder: $(ls -A "$prog/ro")"

# The read-only list of another user: the overwrite question, then told once as a read-only
# list (the user cannot lift it: no retry), and the name asked again.
if [ -n "$asRoot" ]; then
    new_list
    send -l THEIRS.KX
    send Enter
    wait_for "$(message msgDescriptionPrompt)"
    send -l mine
    send Enter
    wait_for "$(message msgOverwriteListQuestion)"
    send y
    wait_for "$(message msgListReadOnly) $(message msgPressAKey)"
    send Space
    wait_for "$(message msgFileNamePrompt) THEIRS.KX" "$(message msgFileNamePrompt)"
    send -l MINE.KX
    send Enter
    wait_for "$(message msgMenuLeave)"
    [ "$(hex "$prog/MINE.KX")" = "4b58303900$(counted_hex mine)$pair" ] || fail "MINE.KX is $(hex "$prog/MINE.KX")"
    [ "$(hex "$prog/THEIRS.KX")" = "4b5830390006$(printf theirs | od -An -tx1 -v | tr -d ' \n')" ] ||
        fail "THEIRS.KX was changed"
    [ "$(stat -c %u "$prog/THEIRS.KX")" = 0 ] || fail "THEIRS.KX changed hands"
fi

send F
expect_end 0
echo "PASS"
