#!/bin/bash
# Menu actions of the real trainer in a real terminal (tmux, 80 x 25), in parts that run on their
# own (each starts its own trainer on a list of known bytes):
#   newlist    a German list typed with the Ctrl, Alt and dead keys and saved (item 1), appended to (item 8)
#   edit       looked up (item E), edited pair by pair (item 2), searched and changed (item 3)
#   merge      merged with itself (item 7) and printed to a file (item 9)
#   import     an old list imported (item 6)
#   russian    a Russian list made with kxlist from Cyrillic text and looked up with the screen
#              font's letters
#   longanswer an answer of 80 characters typed in a marked test (item 4): the field scrolls
#   update     the update from another drive (item A)
#   installer  the installer onto another drive
#   stops      End, the stop key the keyboard help names, in the list browser (item E) and at the
#              change question of item 2: the stop question, and back to the menu
# Usage: actions.sh PART KWENDRIX KWENDRIX-INSTALL KXLIST PACKAGE_DIR
set -u

part=$1
kwendrix=$(realpath "$2")
installer=$(realpath "$3")
kxlist=$(realpath "$4")
package=$(realpath "$5")
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
[ -x "$installer" ] || fail "no installer at $installer"

# The test list DTEST.B1 as hex: the header (German, "Test list") and the pairs the parts type.
# Mädchen = 4d 84 64 63 68 65 6e, Grün = 47 72 81 6e, Öl = 99 6c
header="4b58303901$(counted_hex 'Test list')"
maedchen="074d84646368656e$(counted_hex girl)"
gruen="044772816e$(counted_hex green)"
oel="02996c$(counted_hex oil)"
tisch="$(counted_hex Tisch)$(counted_hex table)"
essig="$(counted_hex Essig)$(counted_hex vinegar)"
tische="$(counted_hex Tische)$(counted_hex tables)"

# A file of the program directory with the bytes of a hex string.
put_hex() { printf "$(sed 's/../\\x&/g' <<<"$2")" >"$work/prog/$1"; }
expect_list() {
    local got
    got=$(hex "$work/prog/$1")
    [ "$got" = "$2" ] || fail "$3: $1 is $got, expected $2"
}

# A program directory with settings: English driver, colour, no key help, LPT1, the VGA font,
# names typed (no browsing), dead keys on, the plain text printer driver; the trainer started
# there and waiting in its main menu.
start_trainer() {
    mkdir -p "$work/prog" "$work/disk" "$work/drive-d"
    cp -R "$package"/. "$work/prog/"
    printf '\013ENGLISH.KXL\001\000\004LPT1\001\000\001\001\013TEXTPRN.KXD' >"$work/prog/KXCONFIG.DAT"
    [ $# -gt 0 ] && put_hex DTEST.B1 "$1"
    environment="KWENDRIX_LPT1='$work/printer.out' KWENDRIX_DRIVE_B='$work/disk'"
    start_program "$work/prog" "$kwendrix" "$environment"
    wait_for "$(message msgMenuLeave)" "Kwendrix 10.0 - "
}

# After a menu item: German in the language menu, no name scheme, the list DTEST.B1 by name.
open_test_list() { open_list_by_name 2 DTEST.B1; }

# Item 1: a new German list. Ctrl+A gives ä, the dead key " then u gives ü, Alt+O gives Ö.
# Item 8: one more pair appended, numbered 4.
part_newlist() {
    start_trainer
    send 1
    wait_for "$(message msgCancelLine)"
    send 2
    wait_for "$(message msgPairsInstruction1)" "$(message msgForeignWordPrompt)"
    send -l M
    send C-a
    send -l dchen
    send Enter
    wait_for "$(message msgTranslationPrompt)"
    send -l girl
    send Enter
    wait_for "2 $(message msgForeignWordPrompt)"
    send -l 'Gr"un'
    send Enter
    send -l green
    send Enter
    wait_for "3 $(message msgForeignWordPrompt)"
    send M-o
    send -l l
    send Enter
    send -l oil
    send Enter
    wait_for "4 $(message msgForeignWordPrompt)"
    send Enter
    wait_for "$(message msgNameSchemeQuestion)"
    send N
    wait_for "$(message msgFileNamePrompt)"
    send -l DTEST.B1
    send Enter
    wait_for "$(message msgDescriptionPrompt)"
    send -l "Test list"
    send Enter
    wait_for "$(message msgMenuLeave)"
    [ -f "$work/prog/DTEST.B1" ] || fail "item 1 wrote no DTEST.B1"
    expect_list DTEST.B1 "$header$maedchen$gruen$oel" "item 1"

    send 8
    open_test_list
    wait_for "4 $(message msgForeignWordPrompt)"
    send -l Tisch
    send Enter
    send -l table
    send Enter
    wait_for "5 $(message msgForeignWordPrompt)"
    send Enter
    wait_for "$(message msgMenuLeave)"
    expect_list DTEST.B1 "$header$maedchen$gruen$oel$tisch" "item 8"
}

# Item E: the foreign word Tisch looked up. Item 2: every pair shown in turn; the third
# retyped, the others kept. Item 3: the pair found by its foreign word Tisch retyped as
# Tische / tables.
part_edit() {
    start_trainer "$header$maedchen$gruen$oel$tisch"
    send E
    open_test_list
    wait_for "$(message msgSideQuestion)"
    send F
    wait_for "$(message msgLookUpPrompt)"
    send -l Tisch
    send Enter
    wait_for "Tisch" "table" "$(message msgLookUpAgainQuestion)"
    send N
    wait_for "$(message msgMenuLeave)"

    send 2
    open_test_list
    wait_for "1 Mädchen, girl" "$(message msgChangeEntryQuestion)"
    send N
    wait_for "2 Grün, green"
    send N
    wait_for "3 Öl, oil"
    send Y
    wait_for "$(message msgForeignWordPrompt)"
    send -l Essig
    send Enter
    wait_for "$(message msgTranslationPrompt)"
    send -l vinegar
    send Enter
    wait_for "4 Tisch, table"
    send N
    wait_for "$(message msgMenuLeave)"
    expect_list DTEST.B1 "$header$maedchen$gruen$essig$tisch" "item 2"

    send 3
    open_test_list
    wait_for "$(message msgSideQuestion)"
    send F
    wait_for "$(message msgSearchTextPrompt)"
    send -l Tisch
    send Enter
    wait_for "Tisch, table" "$(message msgForeignWordPrompt)"
    send -l Tische
    send Enter
    wait_for "$(message msgTranslationPrompt)"
    send -l tables
    send Enter
    wait_for "$(message msgSearchAgainQuestion)"
    send N
    wait_for "$(message msgMenuLeave)"
    expect_list DTEST.B1 "$header$maedchen$gruen$essig$tische" "item 3"
}

# Item 7: the list merged with itself into DDOUBLE.B1, which holds every pair twice. Item 9:
# the list printed to the file named for LPT1.
part_merge() {
    local pairs="$maedchen$gruen$essig$tische"
    start_trainer "$header$pairs"
    send 7
    wait_for "$(message msgCancelLine)"
    send 2
    wait_for "Choose list 1 to merge" "$(message msgNameSchemeQuestion)"
    send N
    wait_for "$(message msgFileNamePrompt)"
    send -l DTEST.B1
    send Enter
    wait_for "Choose list 2 to merge" "$(message msgNameSchemeQuestion)"
    send N
    wait_for "$(message msgFileNamePrompt)"
    send -l DTEST.B1
    send Enter
    wait_for "$(message msgMergeAgainQuestion)"
    send N
    wait_for "$(message msgMergedListHeading)" "$(message msgNameSchemeQuestion)"
    send N
    wait_for "$(message msgFileNamePrompt)"
    send -l DDOUBLE.B1
    send Enter
    wait_for "$(message msgDescriptionPrompt)"
    send -l "Twice"
    send Enter
    wait_for "$(message msgMenuLeave)"
    expect_list DDOUBLE.B1 "4b58303901$(counted_hex Twice)$pairs$pairs" "item 7"

    send 9
    open_test_list
    wait_for "$(message msgMenuLeave)"
    [ -s "$work/printer.out" ] || fail "item 9 printed nothing"
    for word in DTEST.B1 girl green vinegar Tische tables; do
        grep -qF "$word" "$work/printer.out" || fail "the printout lacks $word"
    done
    # A file gets UTF-8 text, the lines still ending in CR LF.
    grep -qF "$(printf '    Mädchen - girl\r')" "$work/printer.out" || fail "the printout lacks Mädchen in UTF-8"
    grep -qF "$(printf '    Grün - green\r')" "$work/printer.out" || fail "the printout lacks Grün in UTF-8"
}

# Item 6: an old list of the newest older layout (a list file without its header) imported as
# German book 2, lesson KERN, part 12: DKERN^12.B2 becomes DKERN!12.B2.
part_import() {
    start_trainer
    printf '\004Haus\005house\003See\004lake' >"$work/prog/DKERN^12.B2"
    send 6
    wait_for "$(message msgCancelLine)"
    send 6
    wait_for "$(message msgGermanName)"
    send 2
    wait_for "$(message msgExtensionPrompt)"
    send -l 2
    send Enter
    wait_for "$(message msgFirstPartPrompt)"
    send -l KERN
    send Enter
    wait_for "$(message msgSecondPartPrompt)"
    send -l 12
    send Enter
    wait_for "$(message msgMenuLeave)"
    [ -f "$work/prog/DKERN!12.B2" ] || fail "item 6 wrote no DKERN!12.B2"
    [ "$(hex "$work/prog/DKERN!12.B2" | cut -c1-10)" = 4b58303901 ] || fail "DKERN!12.B2 is no German list file"
    hex "$work/prog/DKERN!12.B2" | grep -q "$(counted_hex Haus)$(counted_hex house)$(counted_hex See)$(counted_hex lake)\$" ||
        fail "DKERN!12.B2 does not end in the two pairs: $(hex "$work/prog/DKERN!12.B2")"
}

# A Russian list typed in Cyrillic, brought in with kxlist, and looked up in the trainer: the
# word typed through the transliteration (d o m) and shown in the font's letters.
part_russian() {
    start_trainer
    printf 'дом\thouse\nзима\twinter\n' >"$work/russian.tsv"
    "$kxlist" import --language ru "$work/russian.tsv" "$work/prog/RDOM.B1" >/dev/null || fail "kxlist import"
    send E
    open_list_by_name 5 RDOM.B1
    wait_for "$(message msgSideQuestion)"
    send F
    wait_for "$(message msgLookUpPrompt)"
    send -l dom
    send Enter
    wait_for "дoм, house" "$(message msgLookUpAgainQuestion)"
    send N
    wait_for "$(message msgMenuLeave)"
}

# Item A: the update from drive B: copies the listed files, shows READ.ME once, deletes it and
# the settings, and ends the program.
# Item 4: one question whose answer is a whole side of 80 characters. Behind the prompt the row
# has room for 65; the field scrolls, marks the hidden text, and the answer is judged right.
part_longanswer() {
    local side=
    while [ ${#side} -lt 80 ]; do side+=abcdefghijklmnopqrstuvwxyz; done
    side=${side:0:80}
    start_trainer "$header$(counted_hex "$side")$(counted_hex short)"
    send 4
    open_test_list
    wait_for "$(message msgMenuTitle)"
    send 1
    wait_for "$(message msgQuestionCountPrompt)"
    send 1 Enter
    wait_for "1 short" "$(message msgAnswerPrompt)"
    send -l "$side"
    # The end of the text in view, the start hidden behind the left edge's mark.
    wait_for "$(message msgAnswerPrompt) ◄${side:16:64}"
    send Enter
    wait_for "$(message msgAnswerPrompt) ${side:0:65}►" "$(message msgVerdictRight)" "$side" "$(message msgPractiseAgainQuestion)"
    send N
    wait_for "$(message msgMenuLeave)"
}

part_update() {
    start_trainer
    printf 'New in this version\r\n' >"$work/disk/READ.ME"
    printf 'new driver' >"$work/disk/EXTRA.KXL"
    { printf '\011EXTRA.KXL\000\000\000'; printf '\007READ.ME\000\000\000\000\000'; } >"$work/disk/INSTFI.DAT"
    send A
    wait_for "$(message msgUpdateQuestion)"
    send Y
    wait_for "$(message msgDrivePrompt)"
    send b
    wait_for "New in this version" "$(message msgReadMeClosing)"
    send x
    send Enter
    expect_end 0
    wait_for "$(message msgUpdateDone)"
    [ "$(cat "$work/prog/EXTRA.KXL")" = "new driver" ] || fail "the update did not copy EXTRA.KXL"
    [ -e "$work/prog/READ.ME" ] && fail "READ.ME was not deleted"
    [ -e "$work/prog/KXCONFIG.DAT" ] && fail "KXCONFIG.DAT was not deleted"
}

# The installer, run from the package folder onto drive D:.
part_installer() {
    mkdir -p "$work/drive-d"
    start_program "$package" "$installer" "KWENDRIX_DRIVE_D='$work/drive-d'"
    wait_for "Kwendrix Installation version 2.0" "Enter drive to install Kwendrix to:"
    send d
    expect_end 0
    wait_for "Kwendrix installed. To start Kwendrix, type:" "cd $work/drive-d/kwendrix && kwendrix"
    for file in ENGLISH.KXL NEDERLND.KXL RUSSISCH.VGA TEXTPRN.KXD UTF8TEXT.KXD INSTFI.DAT; do
        cmp -s "$package/$file" "$work/drive-d/kwendrix/$file" || fail "the installer did not copy $file"
    done
}

# With keyboard help and the browser on: End in the browser and at "Change this pair?" asks the
# stop question; no goes on where it was, yes leaves for the menu with the list as it was.
part_stops() {
    start_trainer "$header$maedchen$gruen"
    rm "$work/prog/DBASIS!1.B1"   # the browser offers the German test list alone
    printf '\013ENGLISH.KXL\001\001\004LPT1\001\001\001\001\013TEXTPRN.KXD' >"$work/prog/KXCONFIG.DAT"
    send F
    expect_end 0
    start_program "$work/prog" "$kwendrix" "$environment"
    wait_for "$(message msgMenuLeave)"
    send E
    wait_for "$(message msgCancelLine)"
    send 2
    wait_for "$(message msgKeyboardHelpFooter)" "DTEST.B1" "Test list"
    send End
    wait_for "$(message msgStopQuestion)"
    send N
    wait_for "DTEST.B1" "Test list"
    send End
    wait_for "$(message msgStopQuestion)"
    send Y
    wait_for "$(message msgMenuLeave)"
    screen | grep -qF "$(message msgFileNotFound)" && fail "a stop in the browser reported the list as not found"

    send 2
    wait_for "$(message msgCancelLine)"
    send 2
    wait_for "DTEST.B1" "Test list"
    send Enter
    wait_for "1 Mädchen, girl" "$(message msgChangeEntryQuestion)"
    send Y
    wait_for "$(message msgForeignWordPrompt)"
    send -l Frau
    send Enter
    wait_for "$(message msgTranslationPrompt)"
    send -l woman
    send Enter
    wait_for "2 Grün, green"
    send End
    wait_for "$(message msgStopQuestion)"
    send Y
    wait_for "$(message msgMenuLeave)"
    expect_list DTEST.B1 "$header$maedchen$gruen" "a stop at the change question"
    send F
    expect_end 0
}

case $part in
newlist | edit | merge | import | russian | longanswer | update | installer | stops) "part_$part" ;;
*) fail "no part \"$part\" (newlist, edit, merge, import, russian, longanswer, update, installer, stops)" ;;
esac
echo "PASS: $part"
