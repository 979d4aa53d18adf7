#!/bin/sh
# Every folder under src/ includes only itself and the folders on the floors below it, in the
# order the build links them (KW_FLOORS in CMakeLists.txt). The tools stand above the floors,
# and so does the tests' shared support in tests/support/: each includes the floors and itself,
# and neither is included from a floor.
# Both forms of an include count: "x/..." always, <x/...> where x is one of those folders (any
# other is a system header such as <sys/stat.h>).
set -eu
top=$1             # the repository: src/ and tests/support/ under it
floors=$2          # the floors from the bottom, separated by ';' as CMake lists them
floors=$(echo "$floors" | tr ';' ' ')
count=$(echo "$floors" | wc -w)
floor_of() {
    n=0
    for f in $floors; do
        n=$((n + 1))
        [ "$f" = "$1" ] && { echo $n; return; }
    done
    echo 0
}
bad=0
# check_folder DIR NAME LIMIT: the files under DIR (folder NAME) include only NAME itself and
# the floors 1 to LIMIT.
check_folder() {
    dir=$1 folder=$2 limit=$3
    for file in $(find "$dir" -name '*.cpp' -o -name '*.h' | sort); do
        # One line per include of a folder: the quote it opens with, then the folder.
        for include in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\(["<]\)\([a-z0-9_]*\)\/.*/\1\2/p' "$file" | sort -u); do
            target=${include#?}
            [ "$target" = "$folder" ] && continue
            t=$(floor_of "$target")
            if [ "${include%"$target"}" = '<' ] && [ "$t" -eq 0 ] && [ "$target" != tools ] &&
               [ "$target" != support ]; then
                continue
            fi
            if [ "$t" -eq 0 ] || [ "$t" -gt "$limit" ]; then
                echo "${file#"$top"/} includes $target/, which is not below $folder/"; bad=1
            fi
        done
    done
}
for dir in "$top"/src/*/; do
    folder=$(basename "$dir")
    if [ "$folder" = tools ]; then
        check_folder "$dir" tools "$count"
        continue
    fi
    own=$(floor_of "$folder")
    if [ "$own" -eq 0 ]; then
        echo "src/$folder is on no floor of the build"; bad=1; continue
    fi
    check_folder "$dir" "$folder" "$own"
done
check_folder "$top/tests/support" support "$count"
[ "$bad" -eq 0 ] && echo "every folder includes only the floors below it"
exit $bad
