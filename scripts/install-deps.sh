#!/bin/sh
# Installs the Debian packages the native build and the tests need.
set -eu
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends \
    cmake ninja-build g++ pkg-config ca-certificates \
    juce-modules-source juce-tools \
    libfftw3-dev libcurl4-openssl-dev libpng-dev libjpeg-dev libxcb1-dev libxtst-dev \
    libgtest-dev libgmock-dev libbenchmark-dev \
    fonts-dejavu-core xvfb xauth openbox xdotool \
    clang-format clang-tidy
