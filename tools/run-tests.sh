#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
# Usage: tools/run-tests.sh [preset]   (debug by default; asan-ubsan for the sanitizers)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
preset="${1:-debug}"
vorn_install_packages
vorn_build "$preset"
ctest --preset "$preset" --output-on-failure -j "$(nproc)"
