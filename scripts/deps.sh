#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, as root or through sudo.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config ccache clang lld libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
  libhidapi-dev libudev-dev libcjson-dev libopencc-dev libopencc-data
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-wqy-microhei iputils-ping desktop-file-utils python3
  libxlsxwriter-dev unzip poppler-utils xvfb libfontconfig-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
# Another set-up started at the same time (the README's two commands together) holds the package
# manager's locks for a while: the install waits for dpkg's lock itself, and apt-get update, which
# gives up at once on the lists' lock, is tried again while that lock is all that stops it.
wait_secs=900
update_lists() {
  local out waited=0
  until out=$($sudo apt-get -o DPkg::Lock::Timeout="$wait_secs" update -qq 2>&1); do
    if ! grep -q "Could not get lock" <<<"$out" || [ "$waited" -ge "$wait_secs" ]; then
      echo "$out" >&2
      return 1
    fi
    [ "$waited" -gt 0 ] || echo "waiting for another package manager run to end"
    sleep 3
    waited=$((waited + 3))
  done
  [ -z "$out" ] || echo "$out"
}
update_lists
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$wait_secs" install -y -qq \
  --no-install-recommends "${missing[@]}"
