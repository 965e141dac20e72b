#!/bin/sh
# Builds the analysis benchmark for 64-bit Windows, to run by hand under wine64 (not part of CI):
#   scripts/build-windows-bench.sh
#   WINEPREFIX=<a fresh folder> /usr/lib/wine/wine64 build/windows-bench/bench/orvex_bench_analysis.exe
# Google Benchmark comes from Debian's source package, built once as a static library for the
# target and kept beside the other Windows libraries (scripts/build-windows-deps.sh). Needs the
# packages that ORVEX_WINDOWS_TESTS=1 scripts/build-windows.sh installs (run it once first).
#   ORVEX_JOBS, ORVEX_MINGW_CACHE  see scripts/build-windows-deps.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
triple=x86_64-w64-mingw32
jobs=${ORVEX_JOBS:-$(nproc)}
cache=${ORVEX_MINGW_CACHE:-${HOME:-$root/build}/.cache/korlune-orvex}
build="$root/build/windows-bench"

# shellcheck source=scripts/debian-sources.sh
. "$root/scripts/debian-sources.sh"

deps=$("$root/scripts/build-windows-deps.sh")

key=$( { cat "$0" "$root/scripts/debian-sources.sh" "$toolchain"; "$triple-gcc-posix" --version; } \
    | sha256sum | cut -c1-16)
benchmark="$cache/mingw-benchmark-$key"

if [ ! -f "$benchmark/.complete" ]; then
    mkdir -p "$cache"
    work=$(mktemp -d "$cache/work.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    trap 'exit 1' INT TERM
    log="$work/build.log"
    fail() {
        tail -n 40 "$log" >&2
        echo "build-windows-bench: $1 failed (log above)" >&2
        exit 1
    }

    echo "build-windows-bench: Google Benchmark from Debian's sources" >&2
    debian_sources "$work" "$log" benchmark || fail "fetching the sources"
    for src in "$work/src"/benchmark-*/; do break; done
    version=$(basename "$src" | sed 's/^benchmark-//')
    # As Debian's own build: the unpacked sources carry no git history to take the version from.
    cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$work/prefix" -DBUILD_SHARED_LIBS=OFF -DBENCHMARK_ENABLE_TESTING=OFF \
        -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON \
        -DGIT_VERSION="$version" >>"$log" 2>&1 || fail "configuring"
    cmake --build "$work/build" -j "$jobs" >>"$log" 2>&1 || fail "building"
    cmake --install "$work/build" >>"$log" 2>&1 || fail "installing"
    touch "$work/prefix/.complete"
    mv -T "$work/prefix" "$benchmark" 2>/dev/null || [ -f "$benchmark/.complete" ] || fail "storing the library"
fi

juce_dir=$(dirname "$(ls /usr/lib/*/cmake/JUCE-7.0.5/JUCEConfig.cmake | head -n 1)")
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DORVEX_MINGW_PREFIX="$deps" -DJUCE_DIR="$juce_dir" \
    -DCMAKE_BUILD_TYPE=Release -DORVEX_BUILD_TESTS=ON -DORVEX_CROSS_BENCH=ON \
    -Dbenchmark_DIR="$benchmark/lib/cmake/benchmark"
cmake --build "$build" -j "$jobs" --target orvex_bench_analysis
echo "Windows benchmark: $build/bench/orvex_bench_analysis.exe"
