#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (20 s by
# default) from its seed corpus; any crash or sanitizer report fails.
# The readers' own output lines are closed off (-close_fd_mask); libFuzzer
# still reports crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
CXX=clang++ CC=clang cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DMUNCHOR_FUZZ=ON \
  -DMUNCHOR_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)"
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=fuzz/corpus/${name%_fuzz}
  echo "fuzzing $name for ${seconds}s"
  (cd build-fuzz && SDL_VIDEODRIVER=dummy ./fuzz/"$name" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=3 \
     "corpus/$name" "../$seeds" 2>&1 | tail -n 3)
done
