#!/usr/bin/env bash
# Installs what is missing, builds the project and starts the app.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake --preset dev
cmake --build --preset dev

app=build/dev/desktop/brenvik
if [[ -x $app ]]; then
  exec "$app" "$@"
fi
echo "Built the Brenvik libraries; this build has no desktop head yet, so there is no window to start." >&2
