#!/bin/bash
# The real trainer under every usual TERM and without a UTF-8 locale (LC_ALL=C, or LANG and
# LC_ALL unset): the menu's arrows are drawn, ü and ж typed on the user's own keyboard and
# Alt+A arrive as the trainer's characters, Alt with a digit, Backspace or Enter changes
# nothing, Shift+Left moves as Left does, and the list is saved byte for byte. Then the ways
# out leave tmux's modes as they were (keypad, cursor, alternate screen), the list browser
# hides the cursor while it waits, the Linux console's screen is cleared before the closing
# texts, and a TERM the system does not know is drawn on as an xterm.
# Usage: terminals.sh KWENDRIX PACKAGE_DIR [PART]; PART is one TERM of the list below (its
# locales only), "unknown" or "signals", and without it every part runs.
set -u

kwendrix=$(realpath "$1")
package=$2
only=${3:-}
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
[ -d "$package" ] || fail "no package folder at $package"

# A program directory: English driver, colour, no key help, LPT1, the VGA screen font (so ж
# has a byte), browsing by description as given ($1, 0 or 1), no dead keys, no printer driver.
prepare() {
    rm -rf "$work/prog"
    mkdir -p "$work/prog"
    cp -R "$package"/. "$work/prog/"
    find "$work/prog" -maxdepth 1 -iname kxconfig.dat -delete
    local browse='\000'
    [ "$1" = 1 ] && browse='\001'
    printf "\\013ENGLISH.KXL\\001\\000\\004LPT1\\001$browse\\000\\000" >"$work/prog/KXCONFIG.DAT"
}

# Starts the trainer in tmux with this TERM and locale: "unset" (no LANG, LC_ALL, LC_CTYPE)
# or a value for LC_ALL. Notes its process number and, once it has ended, its exit code.
start_trainer() {
    local term=$1 locale=$2 assign=
    [ "$locale" != unset ] && assign="LC_ALL=$locale"
    {
        echo '#!/bin/bash'
        echo "cd '$work/prog'"
        echo "echo \$\$ >'$work/pid'"
        echo "exec env -u LANG -u LC_ALL -u LC_CTYPE -u LANGUAGE TERM=$term $assign '$kwendrix'"
    } >"$work/trainer.sh"
    {
        echo '#!/bin/bash'
        echo "'$work/trainer.sh'"
        echo "echo \$? >'$work/rc.tmp'"
        echo "sleep 0.5"
        echo "mv '$work/rc.tmp' '$work/rc'"
        echo "sleep 60"
    } >"$work/run.sh"
    chmod +x "$work/trainer.sh" "$work/run.sh"
    rm -f "$work/rc" "$work/rc.tmp" "$work/pid"
    start_pane 'set -g status off\n'
}

# Keys for the trainer; the next step waits for what they show.
keys() { tmux_ send-keys -t term "$@"; }

# Waits for the trainer to end with this exit code.
wait_end() {
    local deadline=$((SECONDS + timeout))
    until [ -e "$work/rc" ]; do
        [ $SECONDS -ge $deadline ] && fail "$1: the program did not end"
        sleep 0.1
    done
    [ "$(cat "$work/rc")" = "$2" ] || fail "$1: exit code $(cat "$work/rc"), expected $2"
}

# The modes tmux keeps for the pane: keypad and cursor keys in normal mode, cursor shown, the
# alternate screen left.
expect_modes_back() {
    local modes
    modes=$(tmux_ display -p -t term '#{keypad_flag}#{keypad_cursor_flag}#{cursor_flag}#{alternate_on}')
    [ "$modes" = 0010 ] || fail "$1: terminal left with keypad, cursor keys, cursor, alternate screen = $modes, expected 0010"
}

# 1. Every TERM and both kinds of plain ASCII locale: a German list typed and saved.
want="4b58303901$(counted_hex t)0481e9208e$(counted_hex x)"   # "üж Ä", "x"
cases="xterm:C xterm:unset xterm-256color:C xterm-256color:unset screen:C screen-256color:unset
       tmux-256color:C tmux-256color:POSIX rxvt-unicode-256color:unset linux:C linux:unset"
for case in $cases; do
    term=${case%%:*} locale=${case#*:}
    [ -n "$only" ] && [ "$only" != "$term" ] && continue
    what="TERM=$term, locale $locale"
    infocmp "$term" >/dev/null 2>&1 || fail "no terminal description for $term (Debian's ncurses-base has it)"
    prepare 0
    start_trainer "$term" "$locale"
    wait_for "→ $(message msgMenuNewList)" "Kwendrix 10.0 - "
    keys 1
    wait_for "$(message msgCancelLine)"
    keys 2
    wait_for "$(message msgForeignWordPrompt)"
    # ü, then Alt+1, Alt+Backspace and Alt+Enter (each nothing), an x to be taken back with
    # Shift+Left and Delete, ж typed on a Russian layout, an α (no byte shows it: refused), a
    # no-break space (a space) and Alt+A (the German layout's Ä).
    keys -l 'ü'
    keys M-1 M-BSpace M-Enter
    keys -l x
    keys S-Left DC
    keys -l 'ж'
    wait_for "1 $(message msgForeignWordPrompt) üж"
    # Nothing so far rang the bell (tmux marks a detached window that did); the α does.
    [ "$(tmux_ display -p -t term '#{window_bell_flag}')" = 0 ] || fail "$what: a bell before the α"
    keys -l 'α'
    deadline=$((SECONDS + timeout))
    until [ "$(tmux_ display -p -t term '#{window_bell_flag}')" = 1 ]; do
        [ $SECONDS -ge $deadline ] && fail "$what: no bell for the α"
        sleep 0.05
    done
    keys -l "$(printf '\302\240')"
    keys M-a
    wait_for "1 $(message msgForeignWordPrompt) üж Ä"
    keys Enter
    wait_for "$(message msgTranslationPrompt)"
    keys -l x
    keys Enter
    wait_for "2 $(message msgForeignWordPrompt)"
    keys Enter
    wait_for "$(message msgNameSchemeQuestion)"
    keys N
    wait_for "$(message msgFileNamePrompt)"
    keys -l DTERM.B1
    keys Enter
    wait_for "$(message msgDescriptionPrompt)"
    keys -l t
    keys Enter
    wait_for "$(message msgMenuLeave)"
    [ -f "$work/prog/DTERM.B1" ] || fail "$what: no list saved"
    [ "$(hex "$work/prog/DTERM.B1")" = "$want" ] || fail "$what: DTERM.B1 is $(hex "$work/prog/DTERM.B1"), expected $want"
    keys F
    wait_end "$what" 0
    expect_modes_back "$what"
    if [ "$term" = linux ]; then
        # No alternate screen: the closing texts stand on a cleared screen, no menu line left.
        closing=$(screen)
        grep -qF "$(message msgMenuNewList)" <<<"$closing" && fail "$what: the menu is still on the screen after F"
        [ -n "$(sed -n 1p <<<"$closing" | tr -d ' ')" ] || fail "$what: the closing texts do not start on row 1"
    fi
done

# 2. A TERM this system has no description of (kitty's, over ssh) is drawn on as an xterm.
if [ -z "$only" ] || [ "$only" = unknown ]; then
    infocmp xterm-kitty >/dev/null 2>&1 && fail "this system knows xterm-kitty: pick another unknown TERM"
    prepare 0
    start_trainer xterm-kitty C
    wait_for "→ $(message msgMenuNewList)" "Kwendrix 10.0 - "
    keys F
    wait_end "TERM=xterm-kitty" 0
    # A description without cursor addressing cannot show the screen: told, not a blank wait.
    prepare 0
    start_trainer dumb C
    wait_for "Cannot use this terminal (TERM=dumb)."
    wait_end "TERM=dumb" 1
fi

# 3. The signals that end the trainer put the keypad, cursor and screen back, also while the
# list browser (which hides the cursor) waits.
signals="TERM HUP"
[ -n "$only" ] && [ "$only" != signals ] && signals=
for signal in $signals; do
    for term in xterm-256color screen-256color; do
        what="SIG$signal under TERM=$term"
        prepare 1
        start_trainer "$term" C
        wait_for "$(message msgMenuLeave)"
        keys 4
        wait_for "$(message msgCancelLine)"
        keys 2
        wait_for "German: home"
        deadline=$((SECONDS + timeout))
        until [ "$(tmux_ display -p -t term '#{cursor_flag}')" = 0 ]; do
            [ $SECONDS -ge $deadline ] && fail "$what: the list browser shows the cursor"
            sleep 0.1
        done
        pid=$(cat "$work/pid")
        kill -s "$signal" "$pid"
        wait_end "$what" $((128 + $(kill -l "$signal")))
        expect_modes_back "$what"
    done
done

echo "PASS: TERM xterm, xterm-256color, screen, screen-256color, tmux-256color, rxvt-unicode-256color and linux under LC_ALL=C, POSIX and no locale; the terminal's modes after F, SIGTERM and SIGHUP; the browser's hidden cursor"
