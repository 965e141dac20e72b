#!/bin/sh
# Cross-builds the plug-in for 64-bit Windows hosts with Debian's mingw-w64 toolchain: installs
# the packages it needs (apt-get), builds the static libraries once (scripts/build-windows-deps.sh)
# and the module in Release, then checks what the module imports and exports.
#   scripts/build-windows.sh
# The bundle: build/windows/plugin/OrvexPlugin_artefacts/Release/VST3/KORLUNE ORVEX.vst3
#   ORVEX_WINDOWS_TESTS=1        also build the VST3 test host and the display test programs for
#                                Windows (and install wine)
#   ORVEX_SKIP_WINDOWS_DEPS=1    skip the apt-get step
#   ORVEX_JOBS, ORVEX_MINGW_CACHE  see scripts/build-windows-deps.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
triple=x86_64-w64-mingw32
jobs=${ORVEX_JOBS:-$(nproc)}
tests=${ORVEX_WINDOWS_TESTS:-0}
build="$root/build/windows"

if [ "${ORVEX_SKIP_WINDOWS_DEPS:-0}" != 1 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    packages="cmake ninja-build juce-modules-source juce-tools g++-mingw-w64-x86-64-posix
        libz-mingw-w64-dev dpkg-dev googletest fonts-dejavu-core"
    # What scripts/test-windows.sh runs the test host with.
    [ "$tests" != 1 ] || packages="$packages wine wine64 xvfb xauth openbox"
    # shellcheck disable=SC2086
    $sudo apt-get install -y -q --no-install-recommends $packages
fi

deps=$("$root/scripts/build-windows-deps.sh")

# find_package does not look in the build machine's library folders when cross-compiling.
juce_dir=$(dirname "$(ls /usr/lib/*/cmake/JUCE-7.0.5/JUCEConfig.cmake | head -n 1)")

targets="OrvexPlugin_VST3"
build_tests=OFF
if [ "$tests" = 1 ]; then
    targets="$targets orvex_vst3_host_tests orvex_platform_screen_tests orvex_editor_capture_tests orvex_typeface_tests"
    build_tests=ON
fi

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DORVEX_MINGW_PREFIX="$deps" -DJUCE_DIR="$juce_dir" \
    -DCMAKE_BUILD_TYPE=Release -DORVEX_BUILD_TESTS=$build_tests
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets

module="$build/plugin/OrvexPlugin_artefacts/Release/VST3/KORLUNE ORVEX.vst3/Contents/x86_64-win/KORLUNE ORVEX.vst3"
[ -f "$module" ] || { echo "build-windows: no module at $module" >&2; exit 1; }

# The module must load on a bare Windows: every DLL it imports is one of the system's own, and it
# exports the three entry points a VST3 host looks for.
"$triple-objdump" -p "$module" >"$build/module-headers.txt"
grep -q '^Magic.*20b' "$build/module-headers.txt" || { echo "build-windows: not a PE32+ image" >&2; exit 1; }
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' "$build/module-headers.txt")
status=0
for dll in $imports; do
    case $(printf '%s' "$dll" | tr 'A-Z' 'a-z') in
        kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|oleaut32.dll|comdlg32.dll|\
        comctl32.dll|imm32.dll|shlwapi.dll|rpcrt4.dll|winmm.dll|wininet.dll|version.dll|ws2_32.dll|\
        wsock32.dll|msvcrt.dll|uxtheme.dll|dwmapi.dll|dxgi.dll|d2d1.dll|dwrite.dll|opengl32.dll|\
        crypt32.dll|secur32.dll|bcrypt.dll|setupapi.dll|shcore.dll|userenv.dll|api-ms-win-*) ;;
        *) echo "build-windows: the module imports $dll, which is not a Windows system DLL" >&2; status=1 ;;
    esac
done
for entry in InitDll ExitDll GetPluginFactory; do
    grep -Eq "^[[:space:]]*\[[[:space:]]*[0-9]+\][[:space:]]+$entry\$" "$build/module-headers.txt" \
        || { echo "build-windows: the module does not export $entry" >&2; status=1; }
done
[ "$status" = 0 ] || exit 1

echo "Windows module: $module"
echo "Imports: $(echo $imports | tr '\n' ' ')"
