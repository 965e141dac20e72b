#!/bin/sh
# clang-tidy (the checks in .clang-tidy) on the project's own C++ files, with the compile
# commands of a configured build. Fails on any finding.
#   scripts/lint.sh                  every file
#   scripts/lint.sh FILE...          only these files (for example those a change touches)
#   ORVEX_JOBS                       parallel jobs (default: all cores)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/lint"
jobs=${ORVEX_JOBS:-$(nproc)}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# The generated headers the analysed files include: the embedded logo's and fonts' binary data.
cmake --build "$build" --target orvex_resources orvex_fonts >/dev/null

if [ "$#" -gt 0 ]; then
    files=""
    for file in "$@"; do
        case $file in
            *.cpp) files="$files $(cd "$root" && realpath "$file")" ;;
        esac
    done
    [ -n "$files" ] || { echo "lint: no C++ source among the files"; exit 0; }
    # shellcheck disable=SC2086
    run-clang-tidy -p "$build" -j "$jobs" -quiet $files
else
    run-clang-tidy -p "$build" -j "$jobs" -quiet "^$root/(platform|plugin|ui_kit|graphs|editor|updates|tools|bench|tests)/"
fi
echo "lint: clean"
