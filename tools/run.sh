#!/usr/bin/env bash
# Installs what is missing (Debian), builds the release preset's player and runs it headless
# on the virtual clock. Arguments go to the player (--frames N, --log-level LEVEL,
# --persistent-data DIR, --content DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target player
exec build/release/App/player "$@"
