#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site/ and packs that
# folder into build-web/munchor-vesper-web.zip for hosting on any static web
# server, under any path.  Needs what `bash scripts/setup.sh --web` installs.
#   --world URL   the site plays for the world table at URL (its world.json
#                 names it); without it the site has no world table.
set -euo pipefail
world=""
if [[ "${1:-}" == "--world" ]]; then
  world="${2:?--world takes an address}"
fi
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

# The site packs the game's fonts cut down to the characters a text of the
# game can hold (web/site_fonts.py).
game_font=/usr/share/fonts/opentype/dosis/Dosis-Bold.otf
message_font=/usr/share/fonts/truetype/play/Play-Regular.ttf
site_game_font="$build/fonts/Game_Font.otf"
site_message_font="$build/fonts/Autism_Screen_Font.ttf"
mkdir -p "$build/fonts"
for made in "$site_game_font" "$site_message_font"; do
  if [[ ! -s "$made" || "$root/web/site_fonts.py" -nt "$made" || "$game_font" -nt "$made" \
        || "$message_font" -nt "$made" ]]; then
    /usr/bin/python3 "$root/web/site_fonts.py" "$game_font" "$site_game_font" \
      "$message_font" "$site_message_font"
    break
  fi
done

jobs=$(nproc)
nice -n 10 emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DMUNCHOR_FONT_GAME="$site_game_font" -DMUNCHOR_FONT_MESSAGE="$site_message_font" \
  -DMUNCHOR_WORLD_URL="$world" >/dev/null
nice -n 10 cmake --build "$build" -j"$jobs"

rm -f "$build/munchor-vesper-web.zip"
(cd "$build/site" && zip -q -r -X "$build/munchor-vesper-web.zip" .)
echo "Site: $build/site/"
echo "Zip:  $build/munchor-vesper-web.zip"
