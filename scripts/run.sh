#!/usr/bin/env bash
# Builds the game and runs it headless from the first scene with the bundled autoplay.
# Every argument goes to `game` (see `scripts/run.sh --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target game >&2
exec build/app/game "$@"
