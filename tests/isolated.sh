#!/bin/sh
# Runs one test program with a fresh HOME, preference folder and temporary folder and with update
# checks off, so no test touches a real user's files, another test's files or the network. Extra
# launcher words (for example wine64) may come before the program.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvex-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT INT TERM
# Traversable, so a test that drops root privileges still reaches its own folders.
chmod 755 "$scratch"
mkdir -p "$scratch/home" "$scratch/prefs" "$scratch/tmp"
export HOME="$scratch/home"
export KORLUNE_UI_PREFS_DIR="$scratch/prefs"
export BEXIL_DISABLE_UPDATE_CHECKS=1
export XDG_CONFIG_HOME="$scratch/home/.config"
export TMPDIR="$scratch/tmp"
"$@"
