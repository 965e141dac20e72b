# shellcheck shell=sh
# Sourced by the format check: lists the project's own C++ files, relative to the source root, from
# the tree itself, so a release tarball (no git metadata, maybe no git) checks the same files as a clone.
#   project_cpp_files ROOT
project_cpp_files() {
    (cd "$1" && find . \( -path ./.git -o -path './build*' -o -path ./.cache \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | LC_ALL=C sort)
}
