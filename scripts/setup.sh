#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3 ca-certificates
  libsqlite3-dev libicu-dev libhowardhinnant-date-dev tzdata
  libcurl4-openssl-dev libssl-dev libsystemd-dev libzstd-dev zstd
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-pdf-dev qt6-svg-dev qt6-wayland fonts-dejavu-core fonts-noto-core fonts-noto-extra fonts-noto-color-emoji
  libsecret-1-dev libx11-dev libxss-dev
  libglib2.0-dev
)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(clang libclang-rt-14-dev rapidjson-dev openssl dbus-daemon dbus-bin python3-dbusmock sqlite3 systemd
             xvfb x11-utils xdotool openbox trayer weston gnome-keyring e2fsprogs poppler-utils locales)
  # The MCP end-to-end test runs the SDK client with Node.js and npm; a
  # Node.js that already brings its own npm is kept.
  command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
