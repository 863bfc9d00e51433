#!/usr/bin/env bash
# Builds the game's unit tests for wasm and runs them under node:
#   tools/web/unit_tests_node.sh [GTEST FILTER]
# Shows what the browser build's standard library and libraries make of the game's
# code. Not part of the regular tests: a first build takes about 8 minutes at -j4.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
"$ROOT/tools/web/build_deps.sh" >/dev/null
# shellcheck source=tools/web/env.sh
source "$ROOT/tools/web/env.sh"
OUT="$ROOT/build/web-unit"
rm -f "$OUT/CMakeCache.txt"
emcmake cmake -S "$ROOT/tools/web/check/unit_tests" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" >"$OUT.configure.log" 2>&1 ||
  { tail -n 30 "$OUT.configure.log"; exit 1; }
cmake --build "$OUT" -j 4
$WEB_NODE "$OUT/unit_tests.js" --gtest_brief=1 ${1:+--gtest_filter="$1"}
