#!/bin/bash
# Damaged files met by the real trainer in a real terminal (tmux): a list cut short inside its
# second pair is practised with the pair before the damage, told once and left as it was; a
# KXCONFIG.DAT cut short is named in Dutch and English with the way back, the lines stay
# readable after the end, and the exit code is that of a read past the end.
# Usage: damaged.sh KWENDRIX PACKAGE_DIR
set -u

kwendrix=$(realpath "$1")
package=$2
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
[ -d "$package" ] || fail "no package folder at $package"

prog="$work/prog"
mkdir -p "$prog"
cp -R "$package"/. "$prog/"
# ENGLISH.KXL; colour on, no help; LPT1; no screen font; no browsing, no dead keys, no printer driver.
settings='\013ENGLISH.KXL\001\000\004LPT1\002\000\000\000'
printf "$settings" >"$prog/KXCONFIG.DAT"

# A marked test of one question on the damaged list: the pair before the damage is asked.
printf 'KX09\000\004cut!\002ok\001a\002no\005ab' >"$prog/CUT.KX"
before=$(hex "$prog/CUT.KX")
start_program "$prog" "$kwendrix"
wait_for "$(message msgMenuLeave)"
send 4
wait_for "$(message msgCancelLine)"
send 1
wait_for "$(message msgFileNamePrompt)"
send -l CUT.KX
send Enter
wait_for "$(message msgListDamaged)" "$(message msgPressAKey)"
send Space
wait_for "$(message msgForeignSideName)-$(message msgTranslationSideName)"
send 1
wait_for "$(message msgQuestionCountPrompt)"
send 1
send Enter
wait_for "$(message msgAnswerPrompt)"
send -l ok
send Enter
wait_for "$(message msgVerdictRight)" "$(message msgPractiseAgainQuestion)"
send N
wait_for "$(message msgMenuLeave)"
[ "$(hex "$prog/CUT.KX")" = "$before" ] || fail "CUT.KX was changed: $(hex "$prog/CUT.KX")"
[ "$(hex "$prog/TOTGOED.DAT")" = 0100000001000000 ] || fail "TOTGOED.DAT is $(hex "$prog/TOTGOED.DAT")"
send F
expect_end 0

# The settings cut inside the printer port.
printf '\013ENGLISH.KXL\001\000\004LP' >"$prog/KXCONFIG.DAT"
start_program "$prog" "$kwendrix"
expect_end 100
dutch="KXCONFIG.DAT is beschadigd. Verwijder het om de instellingen opnieuw te kiezen."
english="KXCONFIG.DAT is damaged. Delete it to choose the settings again."
wait_for "$dutch" "$english"
grep -qF "Runtime error" <<<"$(screen_and_history)" && fail "a bare run-time error line was written"
[ "$(hex "$prog/KXCONFIG.DAT")" = "$(printf '\013ENGLISH.KXL\001\000\004LP' | od -An -tx1 -v | tr -d ' \n')" ] ||
    fail "KXCONFIG.DAT was changed"

# Deleted, the next start runs the setup.
rm "$prog/KXCONFIG.DAT"
start_program "$prog" "$kwendrix"
wait_for "Select languagedriver"
echo "PASS: a damaged list practised up to its damage, a damaged KXCONFIG.DAT named with the way back"
