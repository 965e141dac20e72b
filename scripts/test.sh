#!/bin/sh
# Installs the dependencies, builds everything and runs every test under a virtual display.
#   scripts/test.sh                 the main test build
#   ORVEX_SANITIZE=address,undefined scripts/test.sh
#   ORVEX_SANITIZE=thread scripts/test.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
[ "${ORVEX_SKIP_DEPS:-0}" = 1 ] || "$root/scripts/install-deps.sh"

sanitize="${ORVEX_SANITIZE:-}"
name=$(printf '%s' "${sanitize:-plain}" | tr ',' '-')
build="$root/build/test-$name"
# ORVEX_JOBS caps the build and test jobs (several builds on one machine share its cores).
jobs=${ORVEX_JOBS:-$(nproc)}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_SANITIZE="$sanitize"
cmake --build "$build" -j "$jobs"

case "$sanitize" in
    *thread*) export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp" ;;
    *address*) export ASAN_OPTIONS="detect_leaks=1 abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1" ;;
esac

# One display for the whole run: per-test displays race under parallel ctest.
xvfb-run -a -s "-screen 0 1920x1080x24" \
    sh -c 'openbox >/dev/null 2>&1 & ctest --test-dir "$1" --output-on-failure -j "$2"' sh "$build" "$jobs"
