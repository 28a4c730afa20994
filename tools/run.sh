#!/usr/bin/env bash
# Installs what is missing (Debian), builds the release preset's player and runs it headless
# on the virtual clock. Arguments go to the player (--frames N, --log-level LEVEL,
# --persistent-data DIR, --content DIR, --autoplay, --levels N, --seed N).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target player
# Without arguments the autoplay bot plays the first three levels; the saved progress stays in
# the persistent-data directory, so the next run goes on from there.
if [ "$#" -eq 0 ]; then
  set -- --autoplay --levels 3 --seed 7
fi
exec build/release/App/player "$@"
