#!/usr/bin/env bash
# Install what is missing, build, and start the game.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMUNCHOR_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
cd build && exec ./munchor-vesper
