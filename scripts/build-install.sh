#!/bin/sh
# Installs the build dependencies, builds the plug-in in Release and installs the bundle into
# ~/.vst3.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
[ "${ORVEX_SKIP_DEPS:-0}" = 1 ] || "$root/scripts/install-deps.sh"
build="$root/build/release"
# ORVEX_JOBS caps the build's parallel jobs (default: all cores).
jobs=${ORVEX_JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEX_BUILD_TESTS=OFF
cmake --build "$build" -j "$jobs" --target OrvexPlugin_VST3
bundle="$build/plugin/OrvexPlugin_artefacts/Release/VST3/KORLUNE ORVEX.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/KORLUNE ORVEX.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/KORLUNE ORVEX.vst3"
