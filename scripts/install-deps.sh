#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need; skips those already present.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config
    libboost-dev libxerces-c-dev
    libcups2-dev libcupsimage2-dev libusb-1.0-0-dev libsimpleini-dev liblcms2-dev
    libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
