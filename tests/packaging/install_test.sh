#!/bin/sh
# Installs the build into a temporary prefix and checks what a user gets there.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in kwendrix kwendrix-install kxlist src2kxl; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program missing"
    [ -f "$prefix/share/man/man1/$program.1.gz" ] || fail "man page of $program missing (compressed)"
    if command -v man >/dev/null 2>&1; then
        MANWIDTH=80 man -l "$prefix/share/man/man1/$program.1.gz" 2>/dev/null | grep -q "$program" ||
            fail "man -l does not show the page of $program"
    fi
done
for file in ENGLISH.KXL NEDERLND.KXL RUSSISCH.VGA RUSSISCH.EGA INSTFI.DAT READ.ME; do
    [ -f "$prefix/share/kwendrix/$file" ] || fail "share/kwendrix/$file missing"
done

# Every file the package's list names is in the package.
list="$prefix/share/kwendrix/INSTFI.DAT"
size=$(wc -c < "$list")
[ $((size % 13)) -eq 0 ] || fail "INSTFI.DAT is not made of 13-byte records"
i=0
while [ $i -lt $((size / 13)) ]; do
    length=$(od -An -tu1 -j $((i * 13)) -N1 "$list" | tr -d ' ')
    name=$(dd if="$list" bs=1 skip=$((i * 13 + 1)) count="$length" 2>/dev/null)
    [ -f "$prefix/share/kwendrix/$name" ] || fail "INSTFI.DAT names $name, which is not installed"
    i=$((i + 1))
done

# The installed programs work.
"$prefix/bin/kxlist" --help | grep -q "kxlist export" || fail "kxlist --help"
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
cd "$work"
for list in "$prefix"/share/kwendrix/*!*.B*; do
    "$prefix/bin/kxlist" export "$list" > list.tsv || fail "kxlist export $list"
    "$prefix/bin/kxlist" import list.tsv again.b1 >/dev/null || fail "kxlist import of $list"
    cmp -s "$list" again.b1 || fail "the round trip changed $list"
    rm again.b1
done
"$prefix/bin/src2kxl" | grep -q "Syntax: SRC2KXL" || fail "src2kxl without arguments"
"$prefix/bin/src2kxl" "$prefix/share/kwendrix/ENGLISH.SRC" E.KXL >/dev/null
cmp -s E.KXL "$prefix/share/kwendrix/ENGLISH.KXL" || fail "src2kxl does not rebuild ENGLISH.KXL"
echo "install into a prefix: ok"
