#!/bin/sh
# Builds the Windows module, the VST3 test host and the display test programs for Windows
# (scripts/build-windows.sh) and runs them under wine64 in a fresh prefix, under a virtual display
# with a window manager. The on-screen test and the editor's capture run in-process; the whole host
# program runs once (the hosted editor's screenshots go to the shots folder); the fresh-instance
# check then runs again for each way the module finds its per-user folder on Windows. Any failure
# fails the script.
#   ORVEX_SKIP_WINDOWS_DEPS=1   skip the apt-get step
#   ORVEX_SCREENSHOT_DIR        where the screenshots go (default: build/windows/shots)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"

if [ "${1:-}" != --under-display ]; then
    ORVEX_WINDOWS_TESTS=1 "$root/scripts/build-windows.sh"
    exec xvfb-run -a -s "-screen 0 1920x1080x24" sh "$0" --under-display
fi

# Under the display from here on.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvex-wine.XXXXXX")
openbox >/dev/null 2>&1 &
openbox_pid=$!
cleanup() {
    WINEPREFIX="$scratch/prefix" wineserver -k 2>/dev/null || true
    kill "$openbox_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

export WINEPREFIX="$scratch/prefix" WINEARCH=win64 WINEDEBUG=-all
# No prompts for the .NET and HTML runtimes, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="
export BEXIL_DISABLE_UPDATE_CHECKS=1
unset KORLUNE_UI_PREFS_DIR ORVEX_TEST_PREFS_FOLDER

started=$(date +%s)
wineboot -i >/dev/null 2>&1
# A crash prints its backtrace and ends the process instead of waiting in a dialog.
"$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
echo "test-windows: wine prefix ready in $(( $(date +%s) - started )) s"

host="$build/tests/host/orvex_vst3_host_tests.exe"
screen_tests="$build/tests/platform/orvex_platform_screen_tests.exe"
capture_tests="$build/tests/editor/orvex_editor_capture_tests.exe"
typeface_tests="$build/tests/ui_kit/orvex_typeface_tests.exe"
shots=${ORVEX_SCREENSHOT_DIR:-$build/shots}
mkdir -p "$shots"
ORVEX_SCREENSHOT_DIR=$(winepath -w "$shots")
export ORVEX_SCREENSHOT_DIR
module="$build/plugin/OrvexPlugin_artefacts/Release/VST3/KORLUNE ORVEX.vst3/Contents/x86_64-win/KORLUNE ORVEX.vst3"
# The framework's VST3 host code maps a bundle folder to its binary only on Linux.
ORVEX_PLUGIN_PATH=$(winepath -w "$module")
export ORVEX_PLUGIN_PATH

appdata=$("$wine" cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
case $appdata in
    [A-Za-z]:\\*) ;;
    *) echo "test-windows: no application-data folder in the wine prefix ($appdata)" >&2; exit 1 ;;
esac
user_folder="$appdata\\Korlune Plugins"
mkdir -p "$(winepath -u "$user_folder")" "$scratch/prefs" "$scratch/prefs-rooted" "$scratch/prefs-display"

run_program() {
    # run_program TITLE PROGRAM [gtest arguments...]: one test program; its exit code is the result.
    title=$1
    program=$2
    shift 2
    printf 'test-windows: %s\n' "$title"
    timeout 300 "$wine" "$program" "$@"
}

run() {
    # run TITLE [gtest arguments...]: the host program.
    title=$1
    shift
    run_program "$title" "$host" "$@"
}

# The current drive, for the path that begins with a backslash, is that of this folder.
cd "$scratch"
status=0
# The interface typeface takes the same space as on Linux.
run_program "interface typeface" "$typeface_tests" || status=1
# The in-process windows: the on-screen test, and the editor's capture as its host window comes
# and goes.
KORLUNE_UI_PREFS_DIR=$(winepath -w "$scratch/prefs-display") \
    run_program "on-screen test of embedded views" "$screen_tests" || status=1
KORLUNE_UI_PREFS_DIR=$(winepath -w "$scratch/prefs-display") \
    run_program "capture of an embedded editor" "$capture_tests" || status=1

# Everything once, with the folder given as a drive-letter path.
KORLUNE_UI_PREFS_DIR=$(winepath -w "$scratch/prefs") run "all checks" || status=1

fresh=--gtest_filter=FreshInstance.*
# A folder that begins with a backslash: the current drive's root.
KORLUNE_UI_PREFS_DIR=$(winepath -w "$scratch/prefs-rooted" | sed 's/^[A-Za-z]://') \
    run "preference folder beginning with a backslash" "$fresh" || status=1
# No override: the per-user folder in the profile's application data.
ORVEX_TEST_PREFS_FOLDER=$user_folder run "preference file in $user_folder" "$fresh" || status=1
# Neither a backslash nor a drive: not absolute on Windows, so ignored.
KORLUNE_UI_PREFS_DIR=/tmp/orvex-not-absolute-on-windows ORVEX_TEST_PREFS_FOLDER=$user_folder \
    run "relative override ignored" "$fresh" || status=1

echo "test-windows: wine runs took $(( $(date +%s) - started )) s"
[ "$status" = 0 ] && echo "test-windows: all passed" || echo "test-windows: FAILED" >&2
exit "$status"
