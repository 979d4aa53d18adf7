#!/bin/bash
# The real trainer started in a program directory it may not write (an installed package folder,
# say): it says so in Dutch and English, naming the directory, and ends before the first question.
# Run as root, the trainer runs as the user nobody in a folder of root's; otherwise the folder's
# write permission is taken away.
# Usage: unwritable.sh KWENDRIX PACKAGE_DIR
set -u

kwendrix=$(realpath "$1")
package=$2
. "$(dirname "$0")/tmuxlib.sh"

[ -x "$kwendrix" ] || fail "no trainer at $kwendrix"
[ -d "$package" ] || fail "no package folder at $package"

prog="$work/prog"
mkdir -p "$prog"
cp -R "$package"/. "$prog/"
find "$prog" -maxdepth 1 -iname kxconfig.dat -delete
chmod -R a+rX "$work"
if [ "$(id -u)" -eq 0 ]; then
    write_as_nobody "$kwendrix"
    start_program "$prog" "$work/as-nobody"
else
    chmod a-w "$prog"
    start_program "$prog" "$kwendrix"
fi

wait_for "Kan KXCONFIG.DAT niet schrijven in" "Cannot write KXCONFIG.DAT in"
expect_end 1
# A line longer than a row is broken at a blank: the rows joined with one read as the line.
shown=$(screen_and_history | tr '\n' ' ')
grep -qF "Kan KXCONFIG.DAT niet schrijven in $prog! Kwendrix kan daardoor niet werken." <<<"$shown" ||
    fail "the Dutch line does not name $prog"
grep -qF "Cannot write KXCONFIG.DAT in $prog! Kwendrix cannot work without it." <<<"$shown" ||
    fail "the English line does not name $prog"
grep -qF "Selecteer taaldriver" <<<"$shown" && fail "the setup started"
[ -z "$(find "$prog" -maxdepth 1 -iname kxconfig.dat)" ] || fail "a settings file was written"
chmod u+w "$prog"
echo "PASS"
