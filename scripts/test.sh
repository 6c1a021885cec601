#!/usr/bin/env bash
# Installs what is missing, checks the format, builds everything (warnings as errors), runs every
# test, then runs the non-screen tests again under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

# Every tracked C++ file must read as the repository's .clang-format writes it.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# One compile job per 2 GiB of available memory (sanitizer builds of the larger sources need
# about that), at most one per core.
memory_jobs=$(awk '/MemAvailable/ { print int($2 / 2097152) }' /proc/meminfo)
jobs=$(( memory_jobs < $(nproc) ? memory_jobs : $(nproc) ))
jobs=$(( jobs > 0 ? jobs : 1 ))

export QT_QPA_PLATFORM=offscreen
cmake --preset ci
cmake --build --preset ci -j "$jobs"
ctest --preset ci

# The library, service and view-model tests again, built with the address and undefined-behaviour
# sanitizers.
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan
