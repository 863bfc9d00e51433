# Environment for Debian's Emscripten, sourced by the web build scripts:
#   source tools/web/env.sh [DEPS]     (DEPS defaults to build/web-deps)
# Sets WEB_DEPS (the libraries' folder), WEB_PREFIX (their install prefix),
# the compiler cache inside it, and what the optimiser and pkg-config need.
_web_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WEB_DEPS="$(realpath -m "${1:-$_web_root/build/web-deps}")"
WEB_PREFIX="$WEB_DEPS/prefix"
export WEB_DEPS WEB_PREFIX
# A private copy of the prebuilt system libraries: emcc takes a lock and may
# write there, and the system copy must stay untouched.
export EM_CACHE="$WEB_DEPS/em-cache"
# The optimiser's JS passes import acorn, which Debian ships outside node's path.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Only our own libraries: never the host's .pc files.
export PKG_CONFIG_LIBDIR="$WEB_PREFIX/lib/pkgconfig:$WEB_PREFIX/share/pkgconfig"
export PKG_CONFIG_PATH=""
# emmake/emconfigure reset the two above to the sysroot; this one they keep.
export EM_PKG_CONFIG_PATH="$PKG_CONFIG_LIBDIR"
# Node 20 runs Emscripten's output only without its own fetch.
export WEB_NODE="node --no-experimental-fetch"
# Debian's python runs Debian's emcc, whatever python3 comes first on PATH.
export EMSDK_PYTHON=/usr/bin/python3
export EMCC_CORES="${EMCC_CORES:-4}"
unset _web_root
