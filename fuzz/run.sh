#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (20 s by
# default) from its seed corpus, several at once when asked (run.sh 20 2);
# any crash or sanitizer report fails, and the report and the input that
# caused it are printed and kept.
# The readers' own output lines are closed off (-close_fd_mask); libFuzzer
# and the sanitizers still report to the log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
CXX=clang++ CC=clang cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DMUNCHOR_FUZZ=ON \
  -DMUNCHOR_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)"
# Our own sanitizer settings, whatever the caller had: a report ends the
# run with an exit code, and the report is never swallowed by an abort.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
unset LSAN_OPTIONS
# One target from its seed corpus; its log and findings stay in build-fuzz.
fuzz_one() {
  local name=$1
  local corpus=build-fuzz/corpus/$name findings=build-fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  SDL_VIDEODRIVER=dummy build-fuzz/fuzz/"$name" -max_total_time="$seconds" -print_final_stats=1 \
    -close_fd_mask=3 -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/${name%_fuzz}" \
    >"build-fuzz/$name.log" 2>&1
}

# The targets run side by side, `parallel` at a time (the second argument,
# one unless given); each one's result is told when the batch is over.
parallel=${2:-1}
names=()
for source in fuzz/*_fuzz.cpp; do names+=("$(basename "$source" .cpp)"); done
failed=0
for ((first = 0; first < ${#names[@]}; first += parallel)); do
  batch=("${names[@]:first:parallel}")
  pids=()
  for name in "${batch[@]}"; do
    echo "fuzzing $name for ${seconds}s"
    fuzz_one "$name" &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    name=${batch[$i]}
    log=build-fuzz/$name.log
    if wait "${pids[$i]}"; then
      echo "$name passed"
      tail -n 3 "$log"
    else
      echo "$name failed; its report (whole log in $log):"
      grep -v '^#[0-9]' "$log" | grep -v '^stat::' | head -n 60
      ls "build-fuzz/findings/$name"
      failed=1
    fi
  done
done
exit "$failed"
