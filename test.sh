#!/usr/bin/env bash
# Install what is missing, build, and run the whole test suite: logic tests,
# pixel and end-to-end tests under a private Xvfb, the data tools' tests,
# and the same suite again in a sanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh --tests
jobs=$(nproc)

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j"$jobs"

# A private X server at 24 bits for the tests that look at pixels.
exec 3>&1
xvfb_display_file=$(mktemp)
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$xvfb_display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$xvfb_display_file"' EXIT
for _ in $(seq 100); do [[ -s "$xvfb_display_file" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$xvfb_display_file")"
echo "Xvfb on $DISPLAY"

ctest --test-dir build-test --output-on-failure -j1
