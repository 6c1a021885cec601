#!/usr/bin/env bash
# Runs a test program under its own D-Bus session with an unlocked keyring in a temporary home,
# so that it never touches the user's keyring. The keyring daemon ends with its session bus.
# The program finds the daemon's process id in BRENVIK_KEYRING_PID, to pause it.
set -euo pipefail

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home" XDG_RUNTIME_DIR="$root/run" XDG_DATA_HOME="$root/home/.local/share"
export XDG_CONFIG_HOME="$root/home/.config" BRENVIK_PRIVATE_KEYRING=1
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

dbus-run-session -- bash -c '
  printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  # The daemon takes the Secret Service name a moment after it returns.
  pid=
  for _ in $(seq 200); do
    read -r _ pid < <(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
      /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
      string:org.freedesktop.secrets 2>/dev/null) || true
    [ -n "$pid" ] && break
    sleep 0.05
  done
  [ -n "$pid" ] || { echo "no Secret Service on the private bus" >&2; exit 1; }
  status=0
  BRENVIK_KEYRING_PID=$pid "$@" || status=$?
  # A paused daemon would outlive its bus.
  kill -CONT "$pid" 2>/dev/null || true
  exit $status
' keyring "$@"
