#!/bin/sh
# Runs one test program with a fresh HOME and preference folder and with update checks off, so
# no test touches a real user's files or the network. Extra launcher words (for example wine64)
# may come before the program.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvex-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/home" "$scratch/prefs"
export HOME="$scratch/home"
export KORLUNE_UI_PREFS_DIR="$scratch/prefs"
export BEXIL_DISABLE_UPDATE_CHECKS=1
export XDG_CONFIG_HOME="$scratch/home/.config"
"$@"
