#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need; a no-op when all are present.
# With --fuzz, also what the fuzz preset needs (clang and its libFuzzer and sanitizer runtimes).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git clang-format
  qt6-base-dev qcoro-qt6-dev
  libsimdjson-dev libpcre2-dev libssl-dev
  libcpp-httplib-dev libbenchmark-dev
  qt6-declarative-dev qt6-declarative-dev-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qtqml-workerscript qml6-module-qttest
  qt6-webengine-dev qml6-module-qtwebengine qml6-module-qtwebchannel qt6-webchannel-dev
  fonts-noto-cjk xvfb xauth
  qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus-daemon
)
if [[ ${1:-} == --fuzz ]]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
