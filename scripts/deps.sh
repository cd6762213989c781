#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, as root or through sudo.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config ccache clang lld libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
  libhidapi-dev libudev-dev libcjson-dev libopencc-dev libopencc-data
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-wqy-microhei iputils-ping desktop-file-utils python3
  libxlsxwriter-dev unzip poppler-utils xvfb)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
