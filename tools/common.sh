# Shared by the run scripts: installs the Debian packages the build needs, then
# configures and builds one CMake preset.
set -euo pipefail

VORN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VORN_PACKAGES=(
  g++ cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev
  libbullet-dev librecast-dev
  libboost-dev libsigc++-3.0-dev
  libsdl2-dev libgl-dev
  libsdl2-ttf-dev fonts-dejavu-core fontconfig libstb-dev
  xvfb xauth libgl1-mesa-dri
  libcli11-dev ccache mold
)

vorn_install_packages() {
  local missing=()
  for p in "${VORN_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

vorn_build() {
  local preset="$1"
  shift
  cmake --preset "$preset" -S "$VORN_ROOT" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}
