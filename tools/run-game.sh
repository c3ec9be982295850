#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: the sandbox level, in a window
# where there is a display (X or Wayland) and headless elsewhere (see README.md).
# Arguments go to the program: --seconds N, --data-dir D, --content DIR, --window or
# --headless to choose, a scene name.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vorn_install_packages
vorn_build release -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCH=OFF
mode=()
case " $* " in
  *" --window "* | *" --headless "*) ;;
  *) if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then mode=(--window); fi ;;
esac
exec "$VORN_ROOT/build/release/apps/sandbox/vorn_sandbox" "${mode[@]}" "$@"
