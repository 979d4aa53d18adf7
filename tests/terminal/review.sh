#!/bin/bash
# The real trainer's review file survives a kill (tmux): a review killed with SIGKILL while it
# waits for the third answer ("waiting"), or on entering the write of the third answer's record
# ("writing", the kill injected by strace on that file alone). KXREVIEW.DAT then holds every
# answer given before, and the next start reads it without a word of damage, knows those pairs
# and goes on recording.
# Usage: review.sh waiting|writing KWENDRIX PACKAGE_DIR
set -u

part=$1
kwendrix=$(realpath "$2")
package=$3
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
[ -d "$package" ] || fail "no package folder at $package"
skipped=77

prog="$work/prog"
mkdir -p "$prog"
cp -R "$package"/. "$prog/"
# English, colour, no key help, LPT1, the VGA font, names typed, dead keys, the text printer.
printf '\013ENGLISH.KXL\001\000\004LPT1\001\000\001\001\013TEXTPRN.KXD' >"$prog/KXCONFIG.DAT"
# A German list of three pairs.
printf 'KX09\001\005three\004Haus\005house\004Hund\003dog\005Katze\003cat' >"$prog/DLIST.B1"
review="$prog/KXREVIEW.DAT"

dueNow=$(message msgReviewDueNow)
newLeft=$(message msgReviewNewLeft)
damaged=$(message msgReviewFileDamaged)

# The trainer through a script that notes its process number and then becomes the trainer
# (or strace, which the trainer then runs under).
start_trainer() {
    rm -f "$work/pid"
    printf '#!/bin/sh\necho $$ >"%s/pid"\nexec %s\n' "$work" "$1" >"$work/trainer.sh"
    chmod +x "$work/trainer.sh"
    start_program "$prog" "$work/trainer.sh"
    wait_for "$(message msgMenuLeave)" "$(message msgMenuReview)"
}

# Item G with the German list, up to the overview.
open_review() {
    send G
    open_list_by_name 2 DLIST.B1
    wait_for "$dueNow" "$newLeft"
}

# Item 1 of the overview and direction 1 (the translation shown, the foreign word typed).
start_review() {
    send 1
    wait_for "$(message msgTranslationSideName)-$(message msgForeignSideName)"
    send 1
}

# Answers the question numbered $1 that shows $2 with $3.
answer() {
    wait_for "$1 $2" "$(message msgAnswerPrompt)"
    send -l "$3"
    send Enter
}

# The answer records after the file's 32-byte header: type, grade and flags of each, as hex.
records() {
    local bytes
    bytes=$(hex "$review")
    local at=64
    while [ $at -lt ${#bytes} ]; do
        printf '%s ' "${bytes:$at:6}"
        at=$((at + 80))
    done
}

# The process ended by SIGKILL (the exit code a shell gives it).
expect_killed() {
    local deadline=$((SECONDS + timeout))
    until [ -e "$work/rc" ]; do
        [ $SECONDS -ge $deadline ] && fail "the trainer was not killed"
        sleep 0.05
    done
    [ "$(cat "$work/rc")" = 137 ] || fail "exit code $(cat "$work/rc"), expected 137 (SIGKILL)"
}

case "$part" in
waiting)
    start_trainer "'$kwendrix'"
    open_review
    start_review
    answer 1 house Haus
    answer 2 dog Hnd
    # The third question waits, half typed; its answer is the one lost.
    wait_for "3 cat" "$(message msgAnswerPrompt)"
    send -l Kat
    kill -KILL "$(cat "$work/pid")"
    expect_killed
    # A new file (its header), then the right and the wrong answer: type 1, grade, flags 5
    # (the review mode's first answer of a pair).
    [ "$(stat -c %s "$review")" = 112 ] || fail "KXREVIEW.DAT holds $(stat -c %s "$review") bytes, not 32 + 2 x 40"
    [ "$(records)" = "010305 010105 " ] || fail "the records are $(records)"
    ;;
writing)
    command -v strace >/dev/null || { echo "SKIP: strace is not installed"; exit $skipped; }
    strace -o /dev/null true 2>/dev/null || { echo "SKIP: strace may not trace here"; exit $skipped; }
    # The third write to KXREVIEW.DAT (the first two: the answers after the new file's header,
    # which is written to a hidden file and renamed) kills the trainer as it begins.
    start_trainer "strace -o /dev/null -P '$review' -e trace=write -e inject=write:signal=KILL:when=3 '$kwendrix'"
    open_review
    start_review
    answer 1 house Haus
    answer 2 dog Hund
    answer 3 cat Katze
    expect_killed
    [ "$(stat -c %s "$review")" = 112 ] || fail "KXREVIEW.DAT holds $(stat -c %s "$review") bytes, not 32 + 2 x 40"
    [ "$(records)" = "010305 010305 " ] || fail "the records are $(records)"
    ;;
*)
    fail "no part $part"
    ;;
esac

# The next start: no damage told, the two pairs answered are not new, the cat is asked.
start_trainer "'$kwendrix'"
open_review
wait_for "$dueNow 0" "$newLeft 4"
shown=$(screen)
grep -qF "${damaged%%:*}" <<<"$shown" && fail "a damaged file was told"
[ -e "$prog/KXREVIEW.BAK" ] && fail "the file was put aside"
# The due days as bars of the dark shade, whatever the screen font (the full block is a letter
# of the font).
grep -q "^  [12]  ▓" <<<"$shown" || fail "no bar of the next days"
grep -qF "Ц" <<<"$shown" && fail "a font letter in the bars"
start_review
answer 1 cat Katze
wait_for "$(message msgReviewDone | sed 's/#1/1/; s/#2/1/; s/#3/0/')"
send Space
wait_for "$dueNow 0"
send 5
wait_for "$(message msgMenuLeave)"
send F
expect_end 0
[ "$(stat -c %s "$review")" = 152 ] || fail "KXREVIEW.DAT holds $(stat -c %s "$review") bytes after the next answer"
[ "${part}" = waiting ] && want="010305 010105 010305 " || want="010305 010305 010305 "
[ "$(records)" = "$want" ] || fail "the records are $(records) after the next answer"
echo "PASS: $part"
