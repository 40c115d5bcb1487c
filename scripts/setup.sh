#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run (with
# --package, what building and checking the Debian package needs; with
# --tests, what the test suite needs, the package's tools included; with
# --web, what the browser build needs: emscripten and the fonts it packs;
# with --world, what the world table's server munchor-world needs), skipping
# the install when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libsdl-gfx1.2-dev
  libcurl4-openssl-dev nlohmann-json3-dev
  fonts-dosis fonts-play
)
if [[ "${1:-}" == "--web" ]]; then
  # The browser build uses emscripten's own SDL, not Debian's libraries.
  packages=(cmake emscripten fonts-dosis fonts-play zip python3 python3-fonttools)
fi
# The world table's server: HTTP, JSON, both databases, HMAC (OpenSSL).
world_packages=(libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpqxx-dev libssl-dev)
if [[ "${1:-}" == "--world" ]]; then
  packages+=("${world_packages[@]}")
fi
if [[ "${1:-}" == "--tests" || "${1:-}" == "--package" ]]; then
  # The source package builds the server's package too.
  packages+=(dpkg-dev debhelper fakeroot lintian appstream desktop-file-utils pkgconf
             "${world_packages[@]}")
fi
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(
    libgtest-dev libbenchmark-dev
    xvfb xdotool imagemagick x11-utils
    python3-pil python3-numpy python3-xlib python3-fonttools fonts-dejavu-core vorbis-tools sox
    clang libclang-rt-14-dev
    chromium chromium-driver firefox-esr python3-selenium python3-websocket webkit2gtk-driver
    "${world_packages[@]}" postgresql wrk
  )
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
missing=()
for package in "${packages[@]}"; do
  # sdl12-compat, which newer systems ship in place of SDL 1.2, serves too.
  if [[ "$package" == libsdl1.2-dev ]] && installed libsdl1.2-compat-dev; then continue; fi
  if ! installed "$package"; then
    missing+=("$package")
  fi
done
if (( ${#missing[@]} == 0 )); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
