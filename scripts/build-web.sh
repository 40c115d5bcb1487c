#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site/ and packs that
# folder into build-web/munchor-vesper-web.zip for hosting on any static web
# server, under any path.  Needs what `bash scripts/setup.sh --web` installs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-web"

# Debian's emscripten finds its JavaScript modules only here.
export NODE_PATH=/usr/share/nodejs
# Emscripten keeps its built system libraries in a cache; when the system's
# cache is not writable (a normal user) it gets a copy inside build-web.
system_cache=/usr/share/emscripten/cache
if [[ -z "${EM_CACHE:-}" ]] && ! [[ -w "$system_cache" ]]; then
  export EM_CACHE="$build/emscripten-cache"
  if [[ ! -d "$EM_CACHE" ]]; then
    mkdir -p "$build"
    cp -r "$system_cache" "$EM_CACHE"
  fi
fi

jobs=$(nproc)
nice -n 10 emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
nice -n 10 cmake --build "$build" -j"$jobs"

rm -f "$build/munchor-vesper-web.zip"
(cd "$build/site" && zip -q -r -X "$build/munchor-vesper-web.zip" .)
echo "Site: $build/site/"
echo "Zip:  $build/munchor-vesper-web.zip"
