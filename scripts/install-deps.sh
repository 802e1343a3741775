#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Quiet and quick
# when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libqt6sql6-odbc libgl-dev
  libsqlcipher-dev unixodbc-dev libssl-dev libarchive-dev
  qtkeychain-qt6-dev gnome-keyring dbus-daemon libsecret-tools
  xdg-utils xvfb xdotool
  poppler-utils fonts-liberation2
  lintian desktop-file-utils appstream
  mariadb-server odbc-mariadb
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
