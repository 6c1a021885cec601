#!/usr/bin/env bash
# Runs a test program under its own D-Bus session with an unlocked keyring in a temporary home,
# so that it never touches the user's keyring. The keyring daemon ends with its session bus.
set -euo pipefail

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_RUNTIME_DIR="$root/run" XDG_DATA_HOME="$root/home/.local/share"
export XDG_CONFIG_HOME="$root/home/.config" BRENVIK_PRIVATE_KEYRING=1
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

dbus-run-session -- bash -c '
  printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null && exec "$@"
' keyring "$@"
