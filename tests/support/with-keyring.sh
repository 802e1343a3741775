#!/bin/sh
# Runs a command beside a keyring daemon of its own, on the session bus this
# script is started in (dbus-run-session), with a home folder that goes with it.
home=$(mktemp -d)
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'keyring-of-the-tests' | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
"$@"
status=$?
pkill -u "$(id -u)" -f "gnome-keyring-daemon --unlock --components=secrets" 2>/dev/null
rm -rf "$home"
exit $status
