#!/usr/bin/env bash
# Checks a built package (the .deb path as $1) on this machine: lintian, the
# desktop entry and the metainfo, then installs it with dpkg -i, starts the
# installed program once as an ordinary user until its main menu has painted,
# runs one calculation through the installed kelvane-calc, and purges it again.
set -euo pipefail
deb="$1"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

echo "lintian $deb"
lintian --fail-on error "$deb"

"${as_root[@]}" dpkg -i "$deb" || { "${as_root[@]}" apt-get install -y -f -qq; "${as_root[@]}" dpkg -i "$deb"; }
desktop-file-validate /usr/share/applications/com.example.Kelvane.desktop
appstreamcli validate --no-net /usr/share/metainfo/com.example.Kelvane.metainfo.xml

# An ordinary user with a home of its own: as root, a user made for the check.
user="$(id -un)"
home="$(mktemp -d)"
if [ "$(id -u)" -eq 0 ]; then
  user=kelvane-check
  id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/sh "$user"
  chown "$user" "$home"
fi
as_user() { if [ "$(id -u)" -eq 0 ]; then runuser -u "$user" -- "$@"; else "$@"; fi; }
run_env=(env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home"
         QT_QPA_PLATFORM=offscreen KELVANE_BENCH_STARTUP=1)
(cd "$home" && as_user "${run_env[@]}" kelvane) | grep -qx "main menu painted"
test -f "$home/data/Kelvane/Kelvane.cfg"
(cd "$home" && as_user "${run_env[@]}" kelvane-calc ohms --resistance 1000 --voltage 12) | grep -q "0.012"
(cd "$home" && as_user "${run_env[@]}" kelvane-calc led --led-id 12 --supply 12 --standard) >/dev/null
echo "The installed program reached its main menu as $user; its catalogue copy is in $home/data/Kelvane/"

"${as_root[@]}" dpkg --purge kelvane
test ! -e /usr/lib/kelvane && test ! -e /usr/bin/kelvane && ! dpkg -s kelvane >/dev/null 2>&1
rm -rf "$home"
echo "kelvane: package checked, installed, started and removed"
