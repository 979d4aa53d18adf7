#!/bin/bash
# scripts/run-trainer and scripts/run-tests as a newcomer meets them, with stand-ins for CMake,
# CTest and the long phases on PATH (the real ones would build for minutes): run-trainer shows a
# one-line progress in a real terminal (tmux) that is gone when the trainer starts, and the
# build's output when it fails; run-tests configures each of its builds with every option it
# depends on, runs every phase after a failed one, and ends with a summary of each phase and its
# time, its status 1 when a phase failed.
# Usage: scripts_test.sh SOURCE_DIR
set -u
source_dir=$(realpath "$1")
kwendrix=/bin/true   # for tmuxlib.sh; the trainer here is the stand-in below
. "$source_dir/tests/terminal/tmuxlib.sh"

# A copy of the scripts, so the builds they make land in $work/top, not in the source tree.
top="$work/top"
mkdir -p "$top/scripts" "$work/bin"
cp "$source_dir/scripts/run-trainer" "$source_dir/scripts/run-tests" "$top/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$top/scripts/install-deps"   # the packages are not the point here
chmod +x "$top/scripts/install-deps"

# The stand-in cmake: every call is logged; a configure makes nothing, a build prints make's
# progress lines slowly (waiting for $work/go at 50%), makes a package and a "trainer", and
# fails when $work/break exists.
cat >"$work/bin/cmake" <<'EOF'
#!/bin/sh
echo "cmake $*" >>"$STANDIN_LOG"
[ "$1" = --build ] || exit 0
build=$2
for percent in 10 25 50 75 100; do
    echo "[ $percent%] Building CXX object part$percent.o"
    [ "$percent" = 50 ] && [ -n "${STANDIN_WAIT:-}" ] && while [ ! -e "$STANDIN_WAIT" ]; do sleep 0.1; done
    if [ "$percent" = 75 ] && [ -e "$STANDIN_BREAK" ]; then
        echo "trainer.cpp:12: error: expected ';' before '}' token"
        exit 2
    fi
done
mkdir -p "$build/package"
echo driver >"$build/package/ENGLISH.KXL"
printf '#!/bin/sh\necho "THE TRAINER STARTS"\nsleep 30\n' >"$build/kwendrix"
chmod +x "$build/kwendrix"
EOF
# The stand-in ctest: all pass, but in the sanitizer build one fails.
cat >"$work/bin/ctest" <<'EOF'
#!/bin/sh
echo "ctest $*" >>"$STANDIN_LOG"
case "$*" in
    *build-asan*) echo "97% tests passed, 1 tests failed out of 40"; exit 8 ;;
    *) echo "100% tests passed, 0 tests failed out of 40" ;;
esac
EOF
# The fuzzing and the page's test, as their scripts report them.
cat >"$top/scripts/run-fuzz" <<'EOF'
#!/bin/sh
echo "fuzz config: 1234 runs in 1 s, no finding"
echo "fuzz font: 999 runs in 1 s, no finding"
EOF
cat >"$top/scripts/test-web" <<'EOF'
#!/bin/sh
echo "ok - the page starts"
echo "ok - a list is saved"
echo "all passed"
EOF
chmod +x "$work/bin/cmake" "$work/bin/ctest" "$top/scripts/run-fuzz" "$top/scripts/test-web"
standins="PATH='$work/bin':\$PATH STANDIN_LOG='$work/calls' STANDIN_BREAK='$work/break'"

# run-trainer: the progress line while it builds, then the trainer on a clean screen.
start_program "$work" "$top/scripts/run-trainer" "$standins STANDIN_WAIT='$work/go'"
wait_for "Building the trainer... 50%"
[ "$(screen | grep -c .)" -eq 1 ] || fail "the build shows more than its progress line"
touch "$work/go"
wait_for "THE TRAINER STARTS"
screen | grep -qF "Building the trainer" && fail "the progress line stayed when the trainer started"
screen | grep -qF "part" && fail "the build's output was shown"
[ -f "$top/progdir/ENGLISH.KXL" ] || fail "the package was not laid into progdir"
grep -q -- "-B $top/build-release .*-DKW_TESTS=OFF" "$work/calls" || fail "run-trainer's configure: $(cat "$work/calls")"
for option in KW_BENCH=OFF KW_SANITIZE=OFF KW_FUZZ=OFF; do
    grep -q -- "-D$option" "$work/calls" || fail "run-trainer does not set $option"
done

# A failing build: its output and where it is kept, and the build's status.
touch "$work/break"
start_program "$work" "$top/scripts/run-trainer" "$standins"
expect_end 2
wait_for "trainer.cpp:12: error: expected ';' before '}' token" "run-trainer: the build failed"
screen_and_history | grep -qF "THE TRAINER STARTS" && fail "the trainer started after a failed build"
rm "$work/break"

# run-tests: four phases whatever the outcome of one, each build configured with all it needs.
: >"$work/calls"
env PATH="$work/bin:$PATH" STANDIN_LOG="$work/calls" STANDIN_BREAK="$work/break" \
    "$top/scripts/run-tests" >"$work/run-tests.out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "run-tests ended with $status after a failed phase, expected 1"
for configure in "-B $top/build-tests .*-DKW_TESTS=ON .*-DKW_SANITIZE=OFF .*-DKW_FUZZ=OFF" \
    "-B $top/build-asan .*-DKW_TESTS=ON .*-DKW_SANITIZE=ON .*-DKW_FUZZ=OFF"; do
    grep -q -- "^cmake -S $top $configure" "$work/calls" || fail "no configure like \"$configure\": $(cat "$work/calls")"
done
summary=$(sed -n '/^Summary$/,$p' "$work/run-tests.out")
[ -n "$summary" ] || fail "run-tests ends without a summary: $(tail -n 5 "$work/run-tests.out")"
expect_row() {
    grep -qE "$1" <<<"$summary" || { echo "$summary"; fail "the summary has no row like \"$1\""; }
}
expect_row '^  normal build +passed +40 tests passed, 0 failed +0 min 0[0-9] s$'
expect_row '^  sanitizer build +FAILED +39 tests passed, 1 failed +0 min 0[0-9] s$'
expect_row '^  fuzzing +passed +2 targets fuzzed, no finding +0 min 0[0-9] s$'
expect_row '^  web page +passed +2 checks passed, 0 failed +0 min 0[0-9] s$'
expect_row '^FAILED: sanitizer build \(all four phases took 0 min 0[0-9] s\)\.$'
awk 'length > 80 { bad = 1 } END { exit bad }' <<<"$summary" || fail "a summary row is wider than 80 columns"

# A build that fails: no tests counted, and the later phases still run.
touch "$work/break"
env PATH="$work/bin:$PATH" STANDIN_LOG="$work/calls" STANDIN_BREAK="$work/break" \
    "$top/scripts/run-tests" >"$work/run-tests.out" 2>&1
summary=$(sed -n '/^Summary$/,$p' "$work/run-tests.out")
expect_row '^  normal build +FAILED +build failed, no tests run '
expect_row '^  web page +passed +2 checks passed'
echo "PASS: run-trainer and run-tests"
