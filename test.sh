#!/usr/bin/env bash
# Install what is missing, build, and run the whole test suite: logic tests,
# pixel and end-to-end tests under a private Xvfb, the data tools' tests,
# the browser build's tests in headless Chromium and Firefox,
# the same suite again in a sanitizer build, and the Debian packages.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh --tests
bash scripts/setup.sh --web
jobs=$(nproc)

# The test builds keep their shared high-score folder inside their own tree
# (tests create and remove it), never the machine's /var/games.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMUNCHOR_SHARED_FOLDER="$PWD/build-test/shared-games/" >/dev/null
cmake --build build-test -j"$jobs"

# The sanitizer build is made meanwhile, at a low priority, in the time the
# tests below leave over while they wait on the game's frames.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DMUNCHOR_SANITIZE=ON \
    -DMUNCHOR_SHARED_FOLDER="$PWD/build-asan/shared-games/" >/dev/null
asan_log=$(mktemp)
nice -n 15 cmake --build build-asan -j"$jobs" --target unit_tests pixel_tests soak >"$asan_log" 2>&1 &
asan_build=$!

# The browser build, tested below in headless browsers.
bash scripts/build-web.sh

# A private X server at 24 bits for the pixel tests (each draws into its
# own surface and reads it back, so they may share it).  It must not reset
# when its last client leaves: a program starting meanwhile would find no
# display.  The end-to-end tests start an X server each.
xvfb_display_file=$(mktemp)
summary=$(mktemp)
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$xvfb_display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid $asan_build 2>/dev/null || true; rm -f "$xvfb_display_file" "$summary" "$asan_log"' EXIT
for _ in $(seq 100); do [[ -s "$xvfb_display_file" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$xvfb_display_file")"
echo "Xvfb on $DISPLAY"

# Every suite on all cores: the end-to-end tests have displays and folders
# of their own, and agree on the build's shared score folder through a lock;
# the browser tests have their own servers and browser profiles.
ctest --test-dir build-test --output-on-failure -j"$jobs" | tee "$summary"

# The same logic, pixel and soak tests again with AddressSanitizer,
# UndefinedBehaviorSanitizer and leak checking.
if ! wait "$asan_build"; then
  cat "$asan_log"
  echo "the sanitizer build failed"
  exit 1
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Each test program runs whole there (a start under the sanitizers is slow);
# its cases are counted from the programs themselves.
ctest --test-dir build-asan --output-on-failure -j"$jobs" -L "unit|display|soak"
sanitized=0
for program in build-asan/tests/unit_tests build-asan/tests/pixel_tests; do
  sanitized=$((sanitized + $("$program" --gtest_list_tests | grep -c '^  ')))
done
sanitized=$((sanitized + 1))  # and the soak

# The readers of the settings file, the high-score file, the window file and
# the maze maps under libFuzzer, about 20 seconds each, as many at once as
# there are cores.
bash fuzz/run.sh 20 "$jobs"
fuzzers=$(ls fuzz/*_fuzz.cpp | wc -l)

# The Debian packages: built from the repository's files, checked by
# lintian, installed with apt-get, the installed game started under the
# private Xvfb, the world server started as its systemd unit says, then
# removed and purged.  Installing needs root (CI runs as root).
if [[ $(id -u) -eq 0 ]]; then
  built=$(bash scripts/build-deb.sh)
  mapfile -t debs <<<"$built"
  /usr/bin/python3 tests/package/test_package.py "${debs[@]}"
  /usr/bin/python3 tests/package/test_world_package.py "${debs[@]}"
else
  echo "package test skipped: installing the package needs root"
fi

# Everything above stops the script at its first failure, so reaching this
# line means every test passed.
ran=$(grep -oE "tests failed out of [0-9]+" "$summary" | awk '{sum += $NF} END {print sum}')
echo "all suites: $((ran + sanitized + fuzzers)) passed, 0 failed"
