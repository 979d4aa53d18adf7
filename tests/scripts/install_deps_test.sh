#!/bin/sh
# scripts/install-deps names what a fresh Debian needs: every program that the build, the tests,
# the scripts and the README's steps call is on the system after "install-deps test", and the
# package it comes from is either part of every Debian system (Essential, or Priority required)
# or named by install-deps for the use that calls it (or a direct dependency of one it names).
# The programs are found in the shell text itself (the words in command position of scripts/,
# .ci/run, the tests' shell scripts and the README's command blocks), and from a short table of
# those that other programs run for us (the compiler, make, dpkg-shlibdeps, ...).
# Usage: install_deps_test.sh SOURCE_DIR
set -u
top=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Failures are kept in a file: some are found inside a pipeline's subshell.
fail() { echo "FAIL: $*" | tee -a "$work/failures"; }

# The words in command position of shell text on standard input: comments, quoted strings and
# arithmetic left out, case patterns passed over, one word a line.
command_words() {
    sed -e 's/^[[:space:]]*#.*//' -e "s/'[^']*'/''/g" -e 's/"[^"]*"/""/g' -e 's/[[:space:]]#.*//' \
        -e 's/\$((\([^()]*\|([^()]*)\)*))//g' \
        -e '/^[[:space:]]*[^[:space:]()]*\([[:space:]]*|[[:space:]]*[^[:space:]()]*\)*)/d' |
        sed -e 's/\$(/\n/g' -e 's/`/\n/g' -e 's/&&/\n/g' -e 's/||/\n/g' -e 's/[;|(){}]/\n/g' |
        sed -e 's/^[[:space:]]*//' \
            -e 's/^\(then\|do\|else\|elif\|if\|while\|until\|!\|exec\|command\)[[:space:]]\{1,\}//' \
            -e 's/^\([A-Za-z_][A-Za-z0-9_]*=[^[:space:]]*[[:space:]]\{1,\}\)*//' |
        awk '{ print $1 }' | grep -E '^[A-Za-z][A-Za-z0-9+._-]*$' | sort -u
}

# The places a program's file may be registered under (the merged /usr registers many under
# /bin), in the order they are tried.
places_of() {
    path=$(command -v "$1" 2>/dev/null) || return
    printf '%s\n' "$path" "/usr/bin/$1" "/bin/$1" "/usr/sbin/$1" "/sbin/$1" "$(realpath "$path" 2>/dev/null)"
}

# The Debian package a program's file belongs to, empty when no package has it; from one
# look-up of every place (dpkg's look-ups are slow one by one) kept in $work/owners.
owner_of() {
    for place in $(places_of "$1"); do
        package=$(grep -m1 -F " $place" "$work/owners" | awk -v place="$place" '$2 == place { print $1; exit }')
        [ -n "$package" ] && { echo "$package"; return; }
    done
}
# The packages install-deps names for a use, with their direct dependencies.
named_for() {
    for package in $("$top/scripts/install-deps" --list "$1"); do
        echo "$package"
        dpkg-query -W -f '${Pre-Depends}, ${Depends}\n' "$package" 2>/dev/null |
            tr ',|' '\n\n' | sed -e 's/(.*//' -e 's/:any//' -e 's/[[:space:]]//g' | grep -v '^$'
    done | sort -u
}
for use in build package web test; do named_for "$use" >"$work/named-$use"; done

# Checks program $1, called by $3 for the use $2.
check() {
    program=$1 use=$2 where=$3
    case $program in
        kwendrix | kwendrix-install | kxlist | src2kxl | kxdata) return ;;   # the build's own
        sudo) return ;;   # the README's way to become root, not something the steps need
        apt-get) return ;;   # what install-deps installs with: on every system it can serve
    esac
    path=$(command -v "$program" 2>/dev/null)
    case $path in
        /*) ;;
        *) return ;;   # a shell function or builtin of the script, or a case's word
    esac
    package=$(owner_of "$program")
    if [ -z "$package" ]; then
        # Node.js and npm may come from elsewhere: install-deps leaves those alone.
        case $program in node | npm) return ;; esac
        fail "$program ($where) is no Debian package's: install-deps cannot provide it"
        return
    fi
    state=$(dpkg-query -W -f '${Essential} ${Priority}' "$package" 2>/dev/null)
    case $state in yes\ * | *\ required) return ;; esac
    grep -qx "$package" "$work/named-$use" && return
    if [ "$use" = none ]; then
        fail "$program ($where) comes from $package, which not every system has: the block needs its ./scripts/install-deps line"
    else
        fail "$program ($where) comes from $package, which \"install-deps $use\" does not name"
    fi
}

# The fuzzers' runtime follows the clang that is installed, whatever its version; without one,
# Debian's default clang comes with its own.
mkdir -p "$work/clang17" "$work/no-clang"
printf '#!/bin/sh\n[ "$1" = -dumpversion ] && echo 17.0.6\n' >"$work/clang17/clang"
chmod +x "$work/clang17/clang"
runtime=$(PATH="$work/clang17:$PATH" "$top/scripts/install-deps" --list test | grep '^libclang-rt')
[ "$runtime" = libclang-rt-17-dev ] || fail "with clang 17 the fuzzers' runtime is \"$runtime\""
runtime=$(PATH="$work/no-clang" /bin/sh "$top/scripts/install-deps" --list test | grep '^libclang-rt\|^clang$' | tr '\n' ' ')
[ "$runtime" = "clang libclang-rt-dev " ] || fail "without clang the test use names \"$runtime\""

# Every program called, with the use that calls it and where (the first place it is seen):
# "program use where" lines in $work/calls.
: >"$work/calls"

# Programs that other programs run for us, so no shell text names them: program, use, caller.
while read -r program use where; do
    command -v "$program" >/dev/null 2>&1 || { fail "$program ($where) is not installed after install-deps $use"; continue; }
    echo "$program $use $where" >>"$work/calls"
done <<'TABLE'
c++            build    CMake's C++ compiler
make           build    CMake's default generator
pkg-config     build    CMake's search for ncursesw
dpkg-shlibdeps package  cpack -G DEB, for the package's Depends
file           package  cpack -G DEB, before dpkg-shlibdeps
ninja          web      scripts/build-web's generator
xz             web      tar, for the libunistring source of scripts/fetch-debian-source
node           web      emscripten
clang          test     scripts/run-fuzz
clang++        test     scripts/run-fuzz
chromium       test     tests/web/page_test.mjs
setpriv        test     the generated scripts of tests/terminal/tmuxlib.sh and tests/packaging/deb_test.sh
stty           test     the generated scripts of tests/terminal/tmuxlib.sh
TABLE

# The scripts and the tests' shell scripts: run-trainer needs the build's packages, the web
# scripts the browser build's, the rest the tests'.
for file in "$top"/scripts/* "$top"/.ci/run "$top"/tests/*/*.sh; do
    case ${file#"$top"/} in
        tests/scripts/install_deps_test.sh) continue ;;   # its table is no command
        scripts/run-trainer) use=build ;;
        scripts/build-web | scripts/serve-web | scripts/fetch-debian-source) use=web ;;
        *) use=test ;;
    esac
    for program in $(command_words <"$file"); do echo "$program $use ${file#"$top"/}" >>"$work/calls"; done
done

# A program a test looks for before it uses it ("command -v NAME", the test skipped without it)
# is one the test use must bring: after "install-deps test" it is there.
for name in $(sed -n -e '/^[[:space:]]*#/d' -e 's/.*command -v \([A-Za-z][A-Za-z0-9+._-]*\).*/\1/p' \
    "$top"/tests/*/*.sh | sort -u); do
    command -v "$name" >/dev/null 2>&1 || fail "$name, which a test looks for, is not installed after install-deps test"
done

# The README's command blocks: a block that starts with "./scripts/install-deps USE" needs the
# packages of that use; any other only what every system has (and the scripts, which install
# what they need themselves).
awk -v dir="$work" '
    /^```sh/ { n++; inside = 1; next }
    /^```/ { inside = 0; next }
    inside { print > (dir "/readme-" n) }
' "$top/README.md"
: >"$work/named-none"
for block in "$work"/readme-*; do
    use=$(sed -n 's|^\./scripts/install-deps \([a-z]*\).*|\1|p' "$block" | head -n 1)
    for program in $(command_words <"$block"); do
        echo "$program ${use:-none} the README's block \"$(head -n 1 "$block")\"" >>"$work/calls"
    done
done

# Who owns each place a program may be at, in one look-up; then each program once for each use.
for program in $(cut -d' ' -f1 "$work/calls" | sort -u); do places_of "$program"; done | sort -u >"$work/places"
xargs dpkg-query -S <"$work/places" 2>/dev/null | grep -v '^diversion' |
    sed -E -e 's|^([^ ]+): (/.*)$|\1 \2|' -e 's|^([^: ]+):[a-z0-9]+ |\1 |' >"$work/owners"
sort -u -k1,2 "$work/calls" | while read -r program use where; do
    check "$program" "$use" "$where"
done

[ -s "$work/failures" ] && exit 1
echo "PASS: install-deps names every package the build, the tests and the README call"
