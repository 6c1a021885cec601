#!/usr/bin/env bash
# Installs what is missing, checks the format, builds everything (warnings as errors), runs every
# test, then runs the non-screen tests again under the sanitizers.
#
# --stress N: afterwards, runs both test sets N more times with three jobs per core, so that the
# machine is as busy as a shared CI runner, and reports every failing test by name.
set -euo pipefail
cd "$(dirname "$0")/.."

stress_rounds=0
while (($# > 0)); do
  case $1 in
    --stress)
      if [[ ! ${2:-} =~ ^[1-9][0-9]*$ ]]; then
        echo "usage: $0 [--stress N]" >&2
        exit 2
      fi
      stress_rounds=$2
      shift 2
      ;;
    *)
      echo "usage: $0 [--stress N]" >&2
      exit 2
      ;;
  esac
done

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

((stress_rounds > 0)) || exit 0

stress_jobs=$(( 3 * $(nproc) ))
logs=build/stress
rm -rf "$logs"
mkdir -p "$logs"
failures=0
started=$SECONDS
for round in $(seq 1 "$stress_rounds"); do
  for preset in ci asan; do
    log="$logs/round-$round-$preset.log"
    echo "stress round $round of $stress_rounds, $preset, $stress_jobs jobs"
    if ctest --preset "$preset" -j "$stress_jobs" --output-on-failure >"$log" 2>&1; then
      rm "$log"
      continue
    fi
    failures=$((failures + 1))
    # The failed CTest programs, then the Qt Test functions that failed in them.
    sed -n '/^The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' |
      sed "s/^[[:space:]]*[0-9]* - /  round $round, $preset: /"
    grep -E '^FAIL! +: ' "$log" | sed "s/^/    /" || true
    echo "  full output: $log"
  done
done
echo "stress: $stress_rounds rounds in $((SECONDS - started)) s, $failures failing runs"
((failures == 0))
