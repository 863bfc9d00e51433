#!/usr/bin/env bash
# Checks the browser toolchain and libraries end to end:
#   tools/web/check_deps.sh [PREFIX]       (default build/web-deps)
# builds the libraries if needed, then a small SDL program (window, PNG, Chinese text
# in the cut font, WAV and OGG sound) found through CMake packages and through pkg-config,
# checks of the web build's standard-library additions (tools/web/include) and of the
# header-only libraries. Runs them under node, and the page in headless Chromium when
# it is installed (screenshot in build/web-check/sdl_check.png).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
"$ROOT/tools/web/build_deps.sh" "${1:-}"
# shellcheck source=tools/web/env.sh
source "$ROOT/tools/web/env.sh" "${1:-}"
OUT="$ROOT/build/web-check"
DATA="$OUT/data"
mkdir -p "$DATA"
fail() { echo "check_deps: FAILED $*" >&2; exit 1; }

/usr/bin/python3 "$ROOT/tools/web/subset_font.py" --out "$DATA/font.otf" >/dev/null
cp "$ROOT/assets/Audio/click.wav" "$DATA/sound.wav"
oggenc -Q -q 3 -o "$DATA/sound.ogg" "$DATA/sound.wav"
/usr/bin/python3 - "$DATA/image.png" <<'PY'
import sys
from PIL import Image, ImageDraw
picture = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
ImageDraw.Draw(picture).ellipse((4, 4, 92, 92), fill=(240, 180, 40, 255))
picture.save(sys.argv[1])
PY

# Fresh configure: pkg_check_modules keeps its first answer in the cache.
rm -f "$OUT/build/CMakeCache.txt"
emcmake cmake -S "$ROOT/tools/web/check" -B "$OUT/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" -DCHECK_DATA="$DATA" >"$OUT/configure.log" 2>&1 ||
  { tail -n 30 "$OUT/configure.log"; fail "configure (log: $OUT/configure.log)"; }
cmake --build "$OUT/build" -j 4 >"$OUT/build.log" 2>&1 ||
  { tail -n 30 "$OUT/build.log"; fail "build (log: $OUT/build.log)"; }

$WEB_NODE "$OUT/build/coroutine_check.js" || fail "coroutine_check under node"
$WEB_NODE "$OUT/build/library_check.js" || fail "library_check under node"
$WEB_NODE "$OUT/build/sdl_check.js" || fail "sdl_check under node"
$WEB_NODE "$OUT/build/header_check.js" || fail "header_check under node"

if ! command -v chromium >/dev/null; then
  echo "check_deps: chromium missing, page not loaded (run scripts/setup)"
  exit 0
fi
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
chrome=(chromium --headless=new --no-sandbox --disable-dev-shm-usage --user-data-dir="$profile"
  --autoplay-policy=no-user-gesture-required --use-angle=swiftshader --enable-unsafe-swiftshader
  --virtual-time-budget=8000 --window-size=360,640)
page="file://$OUT/build/sdl_check_page.html"
title="$(timeout 60 "${chrome[@]}" --dump-dom "$page" 2>/dev/null | sed -n 's:.*<title>\(.*\)</title>.*:\1:p')"
echo "$title (headless Chromium)"
[[ "$title" == "sdl_check: ok"* ]] || fail "page in Chromium: ${title:-no title}"
timeout 60 "${chrome[@]}" --screenshot="$OUT/sdl_check.png" "$page" >/dev/null 2>&1 ||
  fail "screenshot"
echo "check_deps: ok (screenshot $OUT/sdl_check.png)"
