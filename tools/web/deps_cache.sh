#!/usr/bin/env bash
# Prints the folder the web libraries are built in: outside the clone, named by everything that
# goes into them (Emscripten's version, the Debian source versions, the header packages, the
# build recipe), so a fresh clone or a second worktree finds them built.
#   tools/web/deps_cache.sh     ->  ~/.cache/fennicrest/web-deps/<key>
# FENNICREST_CACHE moves the cache (default $XDG_CACHE_HOME/fennicrest or ~/.cache/fennicrest).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
recipe() {
  cat /usr/share/emscripten/emscripten-version.txt
  dpkg-query -W -f='${Package}=${Version}\n' emscripten nlohmann-json3-dev libspdlog-dev \
    libfmt-dev libcli11-dev
  local src
  for src in libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype harfbuzz; do
    echo "$src=$(apt-cache showsrc --only-source "$src" 2>/dev/null |
      awk '/^Version:/ {print $2}' | sort -V | tail -n 1)"
  done
  echo "harfbuzz=${WEB_HARFBUZZ:-1}"
  cat "$ROOT/tools/web/build_deps.sh" "$ROOT/tools/web/env.sh"
}
key="$(recipe | sha256sum | cut -c1-16)"
echo "${FENNICREST_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fennicrest}/web-deps/$key"
