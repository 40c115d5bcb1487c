#!/usr/bin/env bash
# Builds the browser version and measures it in headless Chromium from a
# server on 127.0.0.1: the download's size, page load to the first frame,
# and frames a second with the main thread's time per frame over 30 s of
# play at each pace (bench/web_bench.py prints the table).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
bash scripts/setup.sh --web
bash scripts/build-web.sh >/dev/null
/usr/bin/python3 bench/web_bench.py "$@"
