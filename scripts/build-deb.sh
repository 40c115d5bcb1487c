#!/usr/bin/env bash
# Builds the Debian packages of the game and of its world table's server
# (munchor-world) into build-deb/ and prints their paths: copies the
# repository's files (tracked and new, not ignored) into build-deb/source,
# where dpkg-buildpackage may write its files one folder up, and builds
# there.  Needs the build dependencies (bash scripts/setup.sh --package).
set -euo pipefail
cd "$(dirname "$0")/.."
out="$PWD/build-deb"
source_copy="$out/source"

rm -rf "$out"
mkdir -p "$source_copy"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' path; do
    [[ -e "$path" || -L "$path" ]] && printf '%s\0' "$path"
  done |
  tar --null -T - -cf - | tar -xf - -C "$source_copy"

cd "$source_copy"
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=2}"
dpkg-buildpackage -b -us -uc >"$out/build.log" 2>&1 || {
  tail -n 40 "$out/build.log" >&2
  echo "build-deb: dpkg-buildpackage failed; the whole log is in $out/build.log" >&2
  exit 1
}
ls "$out"/munchor-vesper_*.deb "$out"/munchor-world_*.deb
