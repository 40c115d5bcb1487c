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

# The message font (fonts-play) carries an Apple-style 'kern' table (version
# 1) that Firefox's font checker refuses with a console error, and that the
# desktop's SDL_ttf never reads either: the site packs a copy without it.
message_font=/usr/share/fonts/truetype/play/Play-Regular.ttf
site_font="$build/fonts/Autism_Screen_Font.ttf"
mkdir -p "$build/fonts"
if [[ ! -s "$site_font" || "$message_font" -nt "$site_font" ]]; then
  /usr/bin/python3 - "$message_font" "$site_font" <<'PYTHON'
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
if "kern" in font:
    del font["kern"]
font.save(sys.argv[2])
PYTHON
fi

jobs=$(nproc)
nice -n 10 emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DMUNCHOR_FONT_MESSAGE="$site_font" >/dev/null
nice -n 10 cmake --build "$build" -j"$jobs"

rm -f "$build/munchor-vesper-web.zip"
(cd "$build/site" && zip -q -r -X "$build/munchor-vesper-web.zip" .)
echo "Site: $build/site/"
echo "Zip:  $build/munchor-vesper-web.zip"
