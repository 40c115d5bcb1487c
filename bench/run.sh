#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them from the build folder on a
# private Xvfb at 24 bits (so pictures and text are drawn in 32-bit pixels,
# as on a desktop) of 2560 x 1440 (so that the full-screen view can be
# measured on a desktop of that size), then measures the running game's CPU
# use on a still title menu.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMUNCHOR_BENCH=ON -DMUNCHOR_TESTS=OFF \
    -DMUNCHOR_SHARED_FOLDER="$PWD/build-bench/shared-games/" >/dev/null
cmake --build build-bench -j"$(nproc)"

display_file=$(mktemp)
Xvfb -displayfd 5 -screen 0 2560x1440x24 -nolisten tcp -noreset 5>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.1; done

(cd build-bench && DISPLAY=":$(head -n1 "$display_file")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
   ./bench/munchor_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
   2>/dev/null | grep -E "Benchmark|_median|---")
/usr/bin/python3 bench/menu_cpu.py build-bench
