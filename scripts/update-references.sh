#!/bin/sh
# Rewrites the gallery's reference sheets (tests/reference/gallery) after an intended change of
# the drawing: builds orvex-gallery, prints how each sheet differs from its reference, then
# replaces the references with the new sheets (and removes references no sheet has any more).
# Look at every changed sheet before committing it.
#   scripts/update-references.sh [BUILD_DIR]      default build/dev
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
jobs=${ORVEX_JOBS:-4}

[ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs" --target orvex-gallery orvex-compare-sheets

"$build/tests/gallery/orvex-compare-sheets" --update "$build/tools/gallery/orvex-gallery" \
    "$root/tests/reference/gallery"
# A release tarball has no git metadata: the comparison above already listed what changed.
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$root" status --short -- tests/reference/gallery
fi
