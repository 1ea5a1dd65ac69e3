#!/usr/bin/env bash
# Installs every Debian package Quillmark needs to build, test and run (Debian 12). Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6-dev qt6-qpa-plugins
  libgl-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-urw-base35 fonts-symbola fontconfig
  poppler-utils libjpeg-turbo-progs
  desktop-file-utils appstream shared-mime-info libfile-mimeinfo-perl dpkg-dev lintian file
  libcups2-dev cups cups-client printer-driver-cups-pdf
  libzint-dev zbar-tools dmtx-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
