#!/usr/bin/env bash
# Installs the release build into a temporary prefix, then configures and builds the
# consumer project (tests/package/consumer) against it the way another project would
# (find_package(Vorn), vorn::core), and runs it.
# Usage: tools/check-package.sh [preset]   (release by default, configured as
# tools/run-game.sh does; CI passes debug to reuse the build its test run made)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
preset="${1:-release}"
vorn_install_packages
if [ "$preset" = release ]; then
  vorn_build release -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCH=OFF
  type=Release
else
  vorn_build "$preset"
  type=Debug
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --install "$VORN_ROOT/build/$preset" --prefix "$work/prefix" >/dev/null
# Only the installed package may satisfy find_package: no package registry, no build tree.
cmake -S "$VORN_ROOT/tests/package/consumer" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
  -DCMAKE_CXX_COMPILER=g++ -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
cmake --build "$work/build"
"$work/build/vorn_consumer"
echo "Package: the consumer built against the installed Vorn and ran."
