#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: the sandbox level, played headless
# (see README.md). Arguments go to the program: --seconds N, --data-dir D, --content DIR, a
# scene name.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vorn_install_packages
vorn_build release -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCH=OFF
exec "$VORN_ROOT/build/release/apps/sandbox/vorn_sandbox" "$@"
