#!/usr/bin/env bash
# Install what is missing, build, and start the game.  With --web: build the
# browser version and serve it on http://127.0.0.1:8000/ instead.
set -euo pipefail
cd "$(dirname "$0")"
if [[ "${1:-}" == "--web" ]]; then
  bash scripts/setup.sh --web
  bash scripts/build-web.sh
  echo "Play at http://127.0.0.1:8000/  (Ctrl+C stops the server)"
  cd build-web/site && exec python3 -m http.server 8000 --bind 127.0.0.1
fi
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMUNCHOR_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
cd build && exec ./munchor-vesper
