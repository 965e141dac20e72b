#!/bin/sh
# Builds the static Windows x64 libraries the cross build links and prints the folder that holds
# them (include/, lib/). libpng, libjpeg-turbo and FFTW (single precision) come from Debian's
# source packages, GoogleTest from Debian's googletest sources; zlib is Debian's mingw package.
# The result is kept in a cache folder and reused for as long as this recipe, the toolchain file
# and the compiler stay the same:
#   ORVEX_MINGW_CACHE   the cache folder (default: ~/.cache/korlune-orvex)
#   ORVEX_JOBS          parallel jobs (default: all cores)
# Needs the packages that scripts/build-windows.sh installs.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
triple=x86_64-w64-mingw32
jobs=${ORVEX_JOBS:-$(nproc)}
cache=${ORVEX_MINGW_CACHE:-${HOME:-$root/build}/.cache/korlune-orvex}

# shellcheck source=scripts/debian-sources.sh
. "$root/scripts/debian-sources.sh"

key=$( { cat "$0" "$root/scripts/debian-sources.sh" "$toolchain"; "$triple-gcc-posix" --version;
    dpkg-query -W googletest; } | sha256sum | cut -c1-16)
prefix="$cache/mingw-deps-$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
work=$(mktemp -d "$cache/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
stage="$work/prefix"
mkdir -p "$stage/include" "$stage/lib" "$work/src"
log="$work/build.log"

fail() {
    tail -n 40 "$log" >&2
    echo "build-windows-deps: $1 failed (log above)" >&2
    exit 1
}

echo "build-windows-deps: fetching Debian sources of libpng1.6, libjpeg-turbo, fftw3" >&2
debian_sources "$work" "$log" libpng1.6 libjpeg-turbo fftw3 || fail "fetching the sources"

srcdir() {
    for d in "$work/src/$1"-*; do
        [ -d "$d" ] && { echo "$d"; return; }
    done
    fail "unpacking $1"
}

configure() {
    # configure NAME SOURCE [cmake options...]
    name=$1 src=$2
    shift 2
    cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" "$@" >>"$log" 2>&1 \
        || fail "configuring $name"
}

compile() {
    cmake --build "$work/build-$1" -j "$jobs" --target "$2" >>"$log" 2>&1 || fail "building $1"
}

zlib_options="-DZLIB_INCLUDE_DIR=/usr/$triple/include -DZLIB_LIBRARY=/usr/$triple/lib/libz.a"

echo "build-windows-deps: libjpeg-turbo" >&2
src=$(srcdir libjpeg-turbo)
configure jpeg "$src" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
compile jpeg jpeg-static
cp "$work/build-jpeg/libjpeg.a" "$stage/lib/"
# A folder of its own, so that the project's jpeglib.h wrapper can come before it. The
# framework's loader defines JPEG_INTERNALS, which needs jpegint.h as well.
mkdir -p "$stage/include/jpeg"
cp "$work/build-jpeg/jconfig.h" "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$src/jpegint.h" \
    "$stage/include/jpeg/"

echo "build-windows-deps: libpng" >&2
src=$(srcdir libpng1.6)
# shellcheck disable=SC2086
configure png "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF $zlib_options
compile png png_static
cp "$work/build-png/libpng16.a" "$stage/lib/"
cp "$src/png.h" "$src/pngconf.h" "$work/build-png/pnglibconf.h" "$stage/include/"

echo "build-windows-deps: fftw3 (single precision)" >&2
src=$(srcdir fftw3)
# FFTW's CMake build applies its SIMD flags to every file, so only SSE2, which every x86-64 CPU
# has, is enabled: AVX flags would let the compiler use AVX anywhere and fault on older CPUs.
# Windows has none of the aligned allocators FFTW looks for, so it uses its own.
configure fftw "$src" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DENABLE_FLOAT=ON -DENABLE_SSE=ON \
    -DENABLE_SSE2=ON -DENABLE_AVX=OFF -DENABLE_AVX2=OFF -DENABLE_THREADS=OFF -DENABLE_OPENMP=OFF \
    -DCMAKE_C_FLAGS=-DWITH_OUR_MALLOC
compile fftw fftw3f
cp "$work/build-fftw/libfftw3f.a" "$stage/lib/"
cp "$src/api/fftw3.h" "$stage/include/"

echo "build-windows-deps: googletest" >&2
configure gtest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
compile gtest all
cmake --install "$work/build-gtest" >>"$log" 2>&1 || fail "installing googletest"

touch "$stage/.complete"
# Another run may have finished first; either copy is complete.
mv -T "$stage" "$prefix" 2>/dev/null || [ -f "$prefix/.complete" ] || fail "storing the libraries"
echo "$prefix"
