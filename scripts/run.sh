#!/usr/bin/env bash
# Installs what is missing, builds the project and starts the app.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake --preset dev
cmake --build --preset dev

# The one optional argument is a pairing link to show on the connect page.
exec build/dev/desktop/brenvik "$@"
