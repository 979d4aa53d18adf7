#!/bin/sh
# Every folder under src/ includes only itself and the folders on the floors below it, in the
# order the build links them (KW_FLOORS in CMakeLists.txt); the tools stand above them all.
set -eu
src=$1
floors=$2          # the floors from the bottom, separated by ';' as CMake lists them
floor_of() {
    n=0
    for f in $(echo "$floors" | tr ';' ' '); do
        n=$((n + 1))
        [ "$f" = "$1" ] && { echo $n; return; }
    done
    echo 0
}
bad=0
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    [ "$folder" = tools ] && continue
    own=$(floor_of "$folder")
    if [ "$own" -eq 0 ]; then
        echo "src/$folder is on no floor of the build"; bad=1; continue
    fi
    for file in "$dir"*.cpp "$dir"*.h; do
        [ -e "$file" ] || continue
        for target in $(sed -n 's/^#include "\([a-z]*\)\/.*/\1/p' "$file" | sort -u); do
            [ "$target" = "$folder" ] && continue
            t=$(floor_of "$target")
            if [ "$t" -eq 0 ] || [ "$t" -gt "$own" ]; then
                echo "${file#"$src"/} includes $target/, which is not below $folder/"; bad=1
            fi
        done
    done
done
[ "$bad" -eq 0 ] && echo "every folder includes only the floors below it"
exit $bad
