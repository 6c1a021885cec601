#!/usr/bin/env bash
# Installs what is missing, builds the project and starts the app.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake --preset dev
# The app and the development server it pairs with; the tests and benchmarks are test.sh's.
cmake --build --preset dev --target brenvik brenvik-devserver

# The one optional argument is a pairing link to show on the connect page.
exec build/dev/desktop/brenvik "$@"
