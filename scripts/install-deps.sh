#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the Debian packages that the build, the tests and the sample-card script need; skips
# those already present. Programs they run and their packages: cupsd (cups-daemon); cupsfilter
# and the socket and usb backends (cups); lp, lpadmin, lpstat, cancel, cupstestppd (cups-client);
# CUPS's own filters (cups-filters, ghostscript); pdfunite (poppler-utils); cups-config
# (libcups2-dev); localedef (libc-bin, with the locales package's sources).
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config
    libboost-dev libxerces-c-dev
    libcups2-dev libcupsimage2-dev libusb-1.0-0-dev libsimpleini-dev liblcms2-dev
    libgtest-dev libgmock-dev libbenchmark-dev libssl-dev libpng-dev locales
    cups cups-daemon cups-client cups-filters ghostscript poppler-utils
    clang libclang-rt-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

install_locale() {
    # A decimal-comma locale lets the tests show that number texts ignore the process locale.
    if ! locale -a 2>/dev/null | grep -qi '^de_DE.utf-\?8$' && [[ $(id -u) -eq 0 ]]; then
        localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || true
    fi
}

if ((${#missing[@]} == 0)); then
    install_locale
    exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_locale
