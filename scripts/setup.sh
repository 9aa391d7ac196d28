#!/bin/bash
# Installs the Debian packages the build, the programs and the tests need.
# Installs only what is missing; runs apt-get update once, first.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg62-turbo-dev
    libgtest-dev googletest
    wamerican wbritish wamerican-insane scowl wordnet-base
    libwmf-bin fonts-urw-base35 imagemagick libmagickcore-6.q16-6-extra unrtf poppler-utils
    # With fonts-urw-base35, the fonts the tests see and no others
    # (tests/fonts.conf names their files).
    fonts-dejavu-core
    # For trying the programs by hand under Xvfb.
    xvfb xauth xdotool xclip
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
