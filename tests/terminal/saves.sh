#!/bin/bash
# A list the real trainer cannot save, in a real terminal (tmux): a new list named into a folder
# the user may not write, over a read-only list of another user, into a full and a read-only file
# system and over another user's list in a sticky folder. Each time the cause is told, the name
# is asked again and the typed pair is saved under the next name; the other user's lists keep
# their bytes. Last, End at the name asked again gives the save up, and the pair is in the rescue
# place. Run as root, the trainer runs as the user nobody in a program folder of nobody's with a
# folder and a list of root's in it, and the file systems are mounted; otherwise the folder's
# write permission is taken away and the cases that need root are left out.
# Usage: saves.sh KWENDRIX PACKAGE_DIR
set -u

kwendrix=$(realpath "$1")
package=$2
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
[ -d "$package" ] || fail "no package folder at $package"

prog="$work/prog"
mkdir -p "$prog/ro" "$work/state"
cp -R "$package"/. "$prog/"
mounted=()
unmount_all() {
    local point
    for point in "${mounted[@]}"; do umount -l "$point"; done
    cleanup
}
trap unmount_all EXIT
# English, colour, no key help, LPT1, the VGA font, names typed, dead keys, the text printer.
printf '\013ENGLISH.KXL\001\000\004LPT1\001\000\001\001\013TEXTPRN.KXD' >"$prog/KXCONFIG.DAT"
chmod -R a+rX "$work"
asRoot=
if [ "$(id -u)" -eq 0 ]; then
    asRoot=1
    chown -R 65534:65534 "$prog"
    chown 0:0 "$prog/ro"
    chown 65534:65534 "$work/state"
    printf 'KX09\000\006theirs' >"$prog/THEIRS.KX"
    chown 0:0 "$prog/THEIRS.KX"
    chmod 444 "$prog/THEIRS.KX"
    # A full and a read-only file system, and a sticky folder with a list of root's.
    mkdir -p "$prog/full" "$prog/rofs" "$prog/sticky"
    if mount -t tmpfs -o size=64k,mode=0777 tmpfs "$prog/full"; then
        mounted+=("$prog/full")
        dd if=/dev/zero of="$prog/full/filler" bs=4k 2>/dev/null
        mount -t tmpfs -o ro,size=64k tmpfs "$prog/rofs" && mounted+=("$prog/rofs")
    fi
    chown 0:0 "$prog/sticky"
    chmod 1777 "$prog/sticky"
    printf 'KX09\000\006theirs' >"$prog/sticky/LIST.KX"
    chown 0:0 "$prog/sticky/LIST.KX"
    chmod 644 "$prog/sticky/LIST.KX"
    write_as_nobody "$kwendrix"
    start_program "$prog" "$work/as-nobody" "XDG_STATE_HOME='$work/state'"
else
    chmod a-w "$prog/ro"
    start_program "$prog" "$kwendrix" "XDG_STATE_HOME='$work/state'"
fi
wait_for "$(message msgMenuLeave)"

request="$(message msgPressAKey)"
pair="$(counted_hex huis)$(counted_hex house)"
theirs="4b5830390006$(printf theirs | od -An -tx1 -v | tr -d ' \n')"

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
wait_for "$(message msgNoWritePermission)" "$request"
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
    wait_for "$(message msgListReadOnly)" "$request"
    send Space
    wait_for "$(message msgFileNamePrompt) THEIRS.KX" "$(message msgFileNamePrompt)"
    send -l MINE.KX
    send Enter
    wait_for "$(message msgMenuLeave)"
    [ "$(hex "$prog/MINE.KX")" = "4b58303900$(counted_hex mine)$pair" ] || fail "MINE.KX is $(hex "$prog/MINE.KX")"
    [ "$(hex "$prog/THEIRS.KX")" = "$theirs" ] || fail "THEIRS.KX was changed"
    [ "$(stat -c %u "$prog/THEIRS.KX")" = 0 ] || fail "THEIRS.KX changed hands"
fi

# A new list named NAME that cannot be saved: CAUSE told, after the overwrite question when
# ANSWER is given; the name asked again saves the pair as AGAIN.
told_and_named_again() {
    local name=$1 cause=$2 again=$3 answer=${4:-}
    new_list
    send -l "$name"
    send Enter
    wait_for "$(message msgDescriptionPrompt)"
    send -l typed
    send Enter
    if [ -n "$answer" ]; then
        wait_for "$(message msgOverwriteListQuestion)"
        send "$answer"
    fi
    wait_for "$(message "$cause")"
    send Escape   # the retry of a read-only disk given up, any other failure's key
    wait_for "$(message msgFileNamePrompt) $name" "$(message msgFileNamePrompt)"
    send -l "$again"
    send Enter
    wait_for "$(message msgMenuLeave)"
    [ "$(hex "$prog/$again")" = "4b58303900$(counted_hex typed)$pair" ] || fail "$again is $(hex "$prog/$again")"
    rm -f "$prog/$again"
}

if [ -n "$asRoot" ]; then
    if [ "${#mounted[@]}" -eq 2 ]; then
        told_and_named_again 'full\LIST.KX' msgDiskFull FULL.KX
        told_and_named_again 'rofs\LIST.KX' msgReadOnlyDisk ROFS.KX
        [ -z "$(ls -A "$prog/full" | grep -v '^filler$')" ] || fail "something was left on the full disk"
    else
        echo "no tmpfs could be mounted: the full and the read-only disk are left out"
    fi
    told_and_named_again 'sticky\LIST.KX' msgNoWritePermission STICKY.KX y
    [ "$(hex "$prog/sticky/LIST.KX")" = "$theirs" ] || fail "the list in the sticky folder was changed"
    [ "$(ls -A "$prog/sticky")" = LIST.KX ] || fail "something was left in the sticky folder: $(ls -A "$prog/sticky")"
fi

# The save given up: End at the name asked again, yes to the stop question; the pair is in the
# rescue place, and the screen says where.
new_list
send -l 'ro\LIST.KX'
send Enter
wait_for "$(message msgDescriptionPrompt)"
send -l kept
send Enter
wait_for "$(message msgNoWritePermission)" "$request"
send Space
wait_for "$(message msgFileNamePrompt) ro\\LIST.KX" "$(message msgFileNamePrompt)"
send End
wait_for "$(message msgStopQuestion)"
send y
rescued="$(message msgPairsRescued)"
wait_for "${rescued% #1}" "$work/state/kwendrix/rescue-"
rescue=$(ls "$work/state/kwendrix"/rescue-*.kxl)
[ "$(echo "$rescue" | wc -l)" = 1 ] || fail "not one rescue file: $rescue"
[ "$(hex "$rescue")" = "4b58303900$(counted_hex kept)$pair" ] || fail "the rescue file is $(hex "$rescue")"
screen | tr -d '\n' | grep -qF "$rescue" || fail "the screen does not name $rescue"
send Space
wait_for "$(message msgMenuLeave)"

send F
expect_end 0
echo "PASS"
