#!/bin/sh
# Runs the desktop self-test as an unprivileged user when the tests run as root (CI images do),
# so that the web sandbox is tested as another user too. Exits 77 (skipped) when not root, since
# the plain self-test then runs as this user already, or when that user cannot reach the build.
# Usage: self-test-as-user.sh <brenvik> <home>
set -eu
app=$1
home=$2
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the plain self-test runs as this user"
  exit 77
fi
as_nobody="setpriv --reuid=$(id -u nobody) --regid=$(id -g nobody) --clear-groups"
if ! $as_nobody test -x "$app"; then
  echo "nobody cannot reach $app"
  exit 77
fi
rm -rf "$home"
mkdir -p "$home"
chmod 0777 "$home"
exec $as_nobody env -u QTWEBENGINE_DISABLE_SANDBOX HOME="$home" XDG_RUNTIME_DIR="$home/runtime" \
  XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config" \
  "$app" --self-test
