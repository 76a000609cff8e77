#!/usr/bin/env bash
# Installs the Debian packages Hideout builds and runs with. Quiet and quick when all are present.
set -euo pipefail
PACKAGES=(
  cmake make g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev librecast-dev libglm-dev
  nlohmann-json3-dev libstb-dev libfreetype-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0 libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev sox
  desktop-file-utils appstream dpkg-dev file
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps.sh: missing packages (${missing[*]}); run as root or install sudo" >&2
    exit 1
  fi
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
