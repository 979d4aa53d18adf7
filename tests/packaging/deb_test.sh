#!/bin/bash
# The Debian package as a new user meets it: cpack builds it from this build, lintian (when it
# is installed) finds no error in it, dpkg installs it,
# a normal user (nobody) runs kwendrix-install in a fresh home, starts the installed trainer
# from that home in tmux, goes through the setup, prints a Russian list to the print spooler (a
# fake lp on PATH) and leaves with F; then the package is removed again. dpkg needs root: as
# another user, or where a kwendrix package is installed already, the test is skipped (77).
# Usage: deb_test.sh BUILD_DIR
set -u
build=$(realpath "$1")
skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps setpriv tmux; do
    command -v "$tool" >/dev/null 2>&1 || skip "no $tool"
done
dpkg -s kwendrix >/dev/null 2>&1 && skip "a kwendrix package is installed already; it is left alone"

kwendrix=/usr/bin/kwendrix
. "$(dirname "$0")/../terminal/tmuxlib.sh"
installed=
remove_package() {
    [ -n "$installed" ] && dpkg -r kwendrix >/dev/null 2>&1
    installed=
}
trap 'remove_package; cleanup' EXIT

# The package, with the programs, the package folder, the manual pages and its Depends.
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/deb/kwendrix_*.deb 2>/dev/null | head -n1)
[ -f "$deb" ] || fail "cpack made no kwendrix_*.deb"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libncursesw libcsv libunistring; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/kwendrix ./usr/bin/kwendrix-install ./usr/bin/kxlist ./usr/bin/src2kxl \
    ./usr/share/kwendrix/INSTFI.DAT ./usr/share/kwendrix/UTF8TEXT.KXD ./usr/share/man/man1/kwendrix.1.gz \
    ./usr/share/doc/kwendrix/copyright ./usr/share/doc/kwendrix/changelog.gz; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
# Debian's own checks of a package: no error (warnings are shown, not failed).
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian finds errors in the package"; }
    grep '^W: ' "$work/lintian.log"
fi

installed=yes
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }

# A fresh home of a normal user, and the print spooler's place taken by a fake lp.
chmod 755 "$work"
home="$work/home"
mkdir -p "$home" "$work/bin"
chown 65534:65534 "$home"
printf '#!/bin/sh\ncat > "$HOME/spooled.txt"\n' >"$work/bin/lp"
chmod 755 "$work/bin/lp"
for program in kwendrix-install kwendrix; do
    printf '#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=%s PATH=%s:/usr/bin:/bin %s\n' \
        "$home" "$work/bin" "/usr/bin/$program" >"$work/as-user-$program"
    chmod 755 "$work/as-user-$program"
done

# The installer, started in the home: it finds the installed package and makes ~/kwendrix.
start_program "$home" "$work/as-user-kwendrix-install"
wait_for "Kwendrix Installation version 2.0" "Enter drive to install Kwendrix to:"
send c
expect_end 0
wait_for "Kwendrix installed. To start Kwendrix, type:" "cd ~/kwendrix && kwendrix"
for file in ENGLISH.KXL TEXTPRN.KXD UTF8TEXT.KXD RBASIS!1.B1 INSTFI.DAT; do
    cmp -s "/usr/share/kwendrix/$file" "$home/kwendrix/$file" || fail "the installer did not copy $file"
done
[ "$(stat -c %u "$home/kwendrix/INSTFI.DAT")" = 65534 ] || fail "the copies do not belong to the user"

# The trainer, started in the home too (not in ~/kwendrix): the setup, in ~/kwendrix.
start_program "$home" "$work/as-user-kwendrix"
answer_setup_in_english
wait_for "UTF-8 text (files and the print spooler)"
key=$(screen | grep -m1 'UTF-8 text' | column78)
send "$key"
wait_for "$(message msgMenuLeave)" "Kwendrix 10.0 - "
[ -f "$home/kwendrix/KXCONFIG.DAT" ] || [ -f "$home/kwendrix/kxconfig.dat" ] || fail "no settings in ~/kwendrix"

# Item 9 with the Russian sample list, to LPT1: without /dev/lp0 that is the spooler.
if [ ! -e /dev/lp0 ]; then
    send 9
    wait_for "$(message msgCancelLine)"
    send 5
    wait_for "$(message msgNameSchemeQuestion)"
    send N
    wait_for "$(message msgFileNamePrompt)"
    send -l 'RBASIS!1.B1'
    send Enter
    wait_for "$(message msgMenuLeave)"
    deadline=$((SECONDS + timeout))
    until grep -qF "окно - window" "$home/spooled.txt" 2>/dev/null; do
        [ $SECONDS -ge $deadline ] && fail "lp got no Russian UTF-8 text: $(head -c 300 "$home/spooled.txt" 2>/dev/null)"
        sleep 0.2
    done
    grep -qF "RBASIS!1.B1 " "$home/spooled.txt" || fail "the printout has no header"
    grep -qF "дом - house" "$home/spooled.txt" || fail "the printout lacks дом"
fi
send F
expect_end 0

remove_package
[ ! -e /usr/bin/kwendrix ] || fail "dpkg -r left /usr/bin/kwendrix"
[ ! -e /usr/share/kwendrix ] || fail "dpkg -r left /usr/share/kwendrix"
echo "PASS: the Debian package"
