#!/usr/bin/env bash
# Install what is missing, build, and start the game.  With --web: build the
# browser version and serve it on http://127.0.0.1:8000/ instead, playing
# for a world table of its own on http://127.0.0.1:8088/.
set -euo pipefail
cd "$(dirname "$0")"
if [[ "${1:-}" == "--web" ]]; then
  # The site plays for a world table of its own: munchor-world on SQLite,
  # its database and key file in build-web/, served beside the site (a copy
  # of it whose world.json names the table).
  bash scripts/setup.sh --world
  bash scripts/setup.sh --web
  bash scripts/build-web.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMUNCHOR_TESTS=OFF >/dev/null
  cmake --build build -j"$(nproc)" --target munchor-world
  root=$(pwd)
  site="$root/build-web/site-world"
  rm -rf "$site"
  cp -r build-web/site "$site"
  printf '{"server": "http://127.0.0.1:8088"}\n' >"$site/world.json"
  (cd build && exec ./world/munchor-world --db "$root/build-web/world.sqlite" \
     --key-file "$root/build-web/world.key" --listen 127.0.0.1:8088 \
     --site-origin http://127.0.0.1:8000 2>>"$root/build-web/world.log") &
  world=$!
  trap 'kill "$world" 2>/dev/null; wait "$world" 2>/dev/null' EXIT
  echo "Play at http://127.0.0.1:8000/ with the world table at http://127.0.0.1:8088/"
  echo "(its log: build-web/world.log; Ctrl+C stops both)"
  cd "$site" && python3 -m http.server 8000 --bind 127.0.0.1
  exit 0
fi
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMUNCHOR_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
cd build && exec ./munchor-vesper
