#!/usr/bin/env bash
# Builds munchor-world in Release and measures it with wrk on SQLite and on a
# private PostgreSQL cluster, side by side (bench/world_bench.py).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMUNCHOR_TESTS=ON \
    -DMUNCHOR_SHARED_FOLDER="$PWD/build-bench/shared-games/" >/dev/null
nice -n 10 cmake --build build-bench -j2 --target munchor-world world_test_replay
/usr/bin/python3 bench/world_bench.py build-bench
