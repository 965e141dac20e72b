#!/bin/sh
# Fails when one of the project's C++ files differs from what clang-format makes of it.
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    rewrite the files in place
set -eu
cd "$(dirname "$0")/.."
. scripts/project-files.sh
files=$(project_cpp_files .)
if [ "${1:-}" = "--fix" ]; then
    # shellcheck disable=SC2086
    clang-format -i $files
else
    # shellcheck disable=SC2086
    clang-format --dry-run --Werror $files
    echo "formatting: $(echo "$files" | wc -l) files clean"
fi
