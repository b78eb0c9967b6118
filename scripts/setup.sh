#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it only installs what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dri libglm-dev
  fonts-noto-cjk libfontconfig-dev libstb-dev libicu-dev
  nlohmann-json3-dev libfmt-dev
  libcurl4-openssl-dev libcpp-httplib-dev libboost-dev
  libsqlite3-dev libpq-dev postgresql
  libenet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  chromium xdg-utils desktop-file-utils
  clang libclang-rt-14-dev clang-format clang-tidy
  lintian appstream python3
)

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: need root or sudo to install packages" >&2
  exit 1
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
"${SUDO[@]}" apt-get update
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
