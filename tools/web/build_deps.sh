#!/usr/bin/env bash
# Builds the browser's SDL2, SDL2_image, SDL2_ttf (+ FreeType, HarfBuzz) and SDL2_mixer
# from Debian's source packages with Debian's Emscripten, as static libraries
# with headers, CMake and pkg-config files, into PREFIX/prefix.
#   tools/web/build_deps.sh [PREFIX]        (default build/web-deps)
# Every step leaves a stamp holding its recipe; a second run with the same
# recipe does nothing. PREFIX/READY appears once all four libraries are in.
# Nothing comes from Emscripten's ports (they download): -sUSE_SDL=0 throughout.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=tools/web/env.sh
source "$ROOT/tools/web/env.sh" "${1:-}"
JOBS="${JOBS:-4}"
[ "$JOBS" -le 4 ] || JOBS=4
SRC="$WEB_DEPS/src"
BUILD="$WEB_DEPS/build"
STAMPS="$WEB_DEPS/stamps"
LOGS="$WEB_DEPS/logs"
mkdir -p "$SRC" "$BUILD" "$STAMPS" "$LOGS" "$WEB_PREFIX"
# One run at a time per folder: a second one waits, then finds the work done.
exec 9>"$WEB_DEPS/.lock"
flock 9
rm -f "$WEB_DEPS/READY"
started=$SECONDS

log() { echo "build_deps: $*"; }
die() { echo "build_deps: $*" >&2; exit 1; }
for tool in emcc emcmake cmake apt-get dpkg-source node; do
  command -v "$tool" >/dev/null || die "$tool missing: run scripts/setup"
done

# stamp_ok NAME RECIPE: the step already ran with this recipe.
stamp_ok() { [ -f "$STAMPS/$1" ] && [ "$(cat "$STAMPS/$1")" = "$2" ]; }
stamp_set() { printf '%s' "$2" >"$STAMPS/$1"; }

# Runs a step's command with its output in a log; prints the log's tail on failure.
run_logged() {
  local name="$1"; shift
  if ! "$@" >"$LOGS/$name.log" 2>&1; then
    tail -n 40 "$LOGS/$name.log" >&2
    die "$name failed (full log: $LOGS/$name.log)"
  fi
}

# --- Emscripten's system libraries: a private copy of Debian's prebuilt cache.
# Position-independent variants are left out: nothing here links dynamically.
prepare_cache() {
  local system_cache
  system_cache="$(env -u EM_CACHE em-config CACHE)"
  local recipe
  recipe="$system_cache $(cat /usr/share/emscripten/emscripten-version.txt)"
  stamp_ok em-cache "$recipe" && [ -d "$EM_CACHE/sysroot" ] && return
  log "copying Emscripten's system libraries from $system_cache"
  rm -rf "$EM_CACHE"
  mkdir -p "$EM_CACHE"
  (cd "$system_cache" && tar --exclude='./sysroot/lib/wasm32-emscripten/pic' \
    --exclude='./sysroot/lib/wasm32-emscripten/lto-pic' --exclude='./cache.lock' -cf - .) |
    (cd "$EM_CACHE" && tar -xf -)
  [ "$(em-config CACHE)" = "$EM_CACHE" ] || die "em-config ignores EM_CACHE"
  stamp_set em-cache "$recipe"
}

# --- Sources: `apt-get source` into SRC/<package>-<version>.
# fetch PACKAGE: sets $SRCDIR to the unpacked tree (with Debian's patches).
fetch() {
  local pkg="$1" dir
  dir="$(find "$SRC" -mindepth 1 -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -n 1)"
  if [ -z "$dir" ] || ! [ -f "$STAMPS/src-$(basename "$dir")" ]; then
    log "fetching the source of $pkg"
    (cd "$SRC" && run_logged "src-$pkg" apt-get source -q "$pkg")
    dir="$(find "$SRC" -mindepth 1 -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -n 1)"
    [ -n "$dir" ] || die "apt-get source $pkg left no folder (deb-src lines missing? run scripts/setup)"
    stamp_set "src-$(basename "$dir")" "$pkg"
  fi
  SRCDIR="$dir"
}

COMMON_CMAKE=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX"
  -DCMAKE_PREFIX_PATH="$WEB_PREFIX"
  -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX"
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="-sUSE_SDL=0"
  -DCMAKE_CXX_FLAGS="-sUSE_SDL=0"
)

# cmake_lib NAME PACKAGE [CMAKE ARGS...]: configure, build and install one library.
cmake_lib() {
  local name="$1" pkg="$2"; shift 2
  fetch "$pkg"
  local recipe
  recipe="$(basename "$SRCDIR") ${COMMON_CMAKE[*]} $*"
  if stamp_ok "$name" "$recipe"; then
    log "$name up to date"
    return
  fi
  log "building $name from $(basename "$SRCDIR")"
  local t=$SECONDS
  rm -rf "$BUILD/$name"
  run_logged "$name-configure" emcmake cmake -S "$SRCDIR" -B "$BUILD/$name" "${COMMON_CMAKE[@]}" "$@"
  run_logged "$name-build" cmake --build "$BUILD/$name" -j "$JOBS"
  run_logged "$name-install" cmake --install "$BUILD/$name"
  stamp_set "$name" "$recipe"
  log "$name done in $((SECONDS - t)) s"
}

# pkg-config files. Everything is static, so the private requirements become
# public ones: a plain `pkg-config --libs` (what pkg_check_modules uses) then
# names every library. SDL2_image/ttf/mixer write none for static builds.
write_pc() {
  local name="$1" version="$2" requires="$3" lib="$4"
  cat >"$WEB_PREFIX/lib/pkgconfig/$name.pc" <<PC
$PC_MARK
prefix=\${pcfiledir}/../..
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name for the browser (static)
Version: $version
Requires: $requires
Libs: -L\${libdir} -l$lib
Cflags: -I\${includedir}/SDL2
PC
}

# The header-only libraries the game uses, from the host's Debian packages (their
# headers do not depend on the architecture), with CMake packages that work under
# emcmake's find root: nlohmann_json and CLI11 as Debian ships them; spdlog and fmt
# header-only, since Debian's packages describe its compiled x86-64 libraries.
HEADER_PACKAGES=(nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev)
header_libraries() {
  local recipe
  recipe="$(dpkg-query -W -f='${Package}=${Version} ' "${HEADER_PACKAGES[@]}") v4"
  stamp_ok headers "$recipe" && [ -d "$WEB_PREFIX/include/spdlog" ] && return
  log "copying the header-only libraries"
  local dir
  for dir in nlohmann spdlog fmt CLI; do
    [ -d "/usr/include/$dir" ] || die "/usr/include/$dir missing: run scripts/setup"
    rm -rf "${WEB_PREFIX:?}/include/$dir"
    cp -r "/usr/include/$dir" "$WEB_PREFIX/include/$dir"
  done
  mkdir -p "$WEB_PREFIX/share/cmake"
  for dir in nlohmann_json CLI11; do
    rm -rf "${WEB_PREFIX:?}/share/cmake/$dir"
    cp -r "/usr/share/cmake/$dir" "$WEB_PREFIX/share/cmake/$dir"
  done
  local spdlog_version fmt_version
  spdlog_version="$(dpkg-query -W -f='${Version}' libspdlog-dev | sed -E 's/^[0-9]+://; s/[+~-].*$//')"
  fmt_version="$(dpkg-query -W -f='${Version}' libfmt-dev | sed -E 's/[+~-].*$//')"
  header_package fmt "$fmt_version" 'fmt::fmt fmt::fmt-header-only' FMT_HEADER_ONLY=1 ""
  # spdlog is header-only by itself when SPDLOG_COMPILED_LIB is not defined.
  header_package spdlog "$spdlog_version" 'spdlog::spdlog spdlog::spdlog_header_only' "" fmt
  stamp_set headers "$recipe"
}

# header_package NAME VERSION "TARGETS" DEFINITION DEPENDENCY: an INTERFACE package.
header_package() {
  local name="$1" version="$2" targets="$3" definition="$4" dependency="$5"
  local dir="$WEB_PREFIX/lib/cmake/$name"
  mkdir -p "$dir"
  {
    echo "# Header-only $name for the browser build (tools/web/build_deps.sh)."
    echo "get_filename_component(_${name}_prefix \"\${CMAKE_CURRENT_LIST_DIR}/../../..\" ABSOLUTE)"
    [ -n "$dependency" ] && echo "include(CMakeFindDependencyMacro)
find_dependency($dependency)"
    local target
    for target in $targets; do
      echo "if(NOT TARGET $target)
  add_library($target INTERFACE IMPORTED)
  set_target_properties($target PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES \"\${_${name}_prefix}/include\"${definition:+
    INTERFACE_COMPILE_DEFINITIONS \"$definition\"}${dependency:+
    INTERFACE_LINK_LIBRARIES \"$dependency::$dependency\"})
endif()"
    done
    echo "set(${name}_FOUND TRUE)"
    echo "unset(_${name}_prefix)"
  } >"$dir/${name}Config.cmake"
  cat >"$dir/${name}ConfigVersion.cmake" <<CMAKE
set(PACKAGE_VERSION "$version")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
CMAKE
}

# Own SDL2, never Emscripten's built-in SDL1 emulation (-sUSE_SDL=0). SDL's audio
# code calls two runtime helpers from its JavaScript, which the linker keeps only
# when asked: a small JS library names them as dependencies of one function the
# link includes. (A "$name" on the command line would not survive CMake's and
# ninja's quoting.)
write_sdl_js_library() {
  cat >"$WEB_PREFIX/lib/sdl2_web.js" <<'JS'
// Linked with the browser's SDL2: keeps the helpers its audio code calls.
mergeInto(LibraryManager.library, {
  sdl2_web_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  sdl2_web_helpers: function() {},
});
JS
}
SDL_JS_HELPERS="--js-library=\${libdir}/sdl2_web.js -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=sdl2_web_helpers"
WEB_FLAGS_MARK="# Flags for the browser build"
add_sdl_cmake_flags() {
  local config="$WEB_PREFIX/lib/cmake/SDL2/SDL2Config.cmake"
  # Replaces the block an earlier run appended (it is the file's tail).
  sed -i "/^$WEB_FLAGS_MARK/,\$d" "$config"
  cat >>"$config" <<CMAKE
$WEB_FLAGS_MARK (see tools/web/build_deps.sh).
if(TARGET SDL2::SDL2-static AND NOT SDL2_WEB_FLAGS_ADDED)
  set(SDL2_WEB_FLAGS_ADDED ON)
  set_property(TARGET SDL2::SDL2-static APPEND PROPERTY INTERFACE_COMPILE_OPTIONS -sUSE_SDL=0)
  set_property(TARGET SDL2::SDL2-static APPEND PROPERTY INTERFACE_LINK_OPTIONS -sUSE_SDL=0
    "--js-library=\${PACKAGE_PREFIX_DIR}/lib/sdl2_web.js"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=sdl2_web_helpers)
endif()
CMAKE
}

# Relocatable: the prefix is found from the .pc file's own folder.
PC_MARK="# static build for the browser, relocatable (tools/web/build_deps.sh)"
publish_pkgconfig() {
  # Rewritten from the build's own copy each time, so a changed recipe applies.
  local name pc names=(sdl2/sdl2 freetype/freetype2) ttf_requires="sdl2 freetype2"
  if [ "${WEB_HARFBUZZ:-1}" = 1 ]; then
    names+=(harfbuzz/harfbuzz)
    ttf_requires+=" harfbuzz"
  fi
  for name in "${names[@]}"; do
    pc="$WEB_PREFIX/lib/pkgconfig/$(basename "$name").pc"
    awk -v mark="$PC_MARK" -v sdl_js="$SDL_JS_HELPERS" '
      BEGIN                     { print mark }
      /^prefix=/                { print "prefix=${pcfiledir}/../.."; next }
      /^Requires(\.private)?:/ { sub(/^Requires(\.private)?:/, ""); req = req " " $0; next }
      # -pthread (HarfBuzz lists it) would make the whole page threaded; libc has the
      # single-threaded pthread functions it uses.
      /^Libs(\.private)?:/     { sub(/^Libs(\.private)?:/, ""); gsub(/-pthread/, ""); libs = libs " " $0; next }
      /^Cflags:/                { sub(/^Cflags:/, ""); cflags = $0; next }
      NF                        { print }
      END {
        print "Requires:" req
        sdl = FILENAME ~ /sdl2\.pc$/
        print "Libs:" libs (sdl ? " -sUSE_SDL=0 " sdl_js : "")
        print "Cflags:" cflags (sdl ? " -sUSE_SDL=0" : "")
      }' "$BUILD/$name.pc" | sed -E 's/[[:space:]]+/ /g' >"$pc.new"
    mv "$pc.new" "$pc"
  done
  write_pc SDL2_image "$(version_of libsdl2-image)" "sdl2" SDL2_image
  write_pc SDL2_ttf "$(version_of libsdl2-ttf)" "$ttf_requires" SDL2_ttf
  write_pc SDL2_mixer "$(version_of libsdl2-mixer)" "sdl2" SDL2_mixer
}

# Upstream version of a fetched source package (libsdl2-ttf-2.20.1+dfsg -> 2.20.1).
version_of() {
  fetch "$1" >/dev/null
  basename "$SRCDIR" | sed -E "s/^$1-//; s/[+~].*$//"
}

prepare_cache

# FreeType with nothing optional: the game's font is plain OpenType (CFF).
cmake_lib freetype freetype \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# No pthreads: a threaded SDL would force -pthread (SharedArrayBuffer and
# cross-origin isolation headers) on the page.
cmake_lib sdl2 libsdl2 \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_CCACHE=OFF

# stb_image decodes PNG (and JPEG); the other formats are not needed.
image_formats=()
for f in AVIF GIF JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
  image_formats+=("-DSDL2IMAGE_$f=OFF")
done
cmake_lib sdl2_image libsdl2-image \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_BMP=ON \
  "${image_formats[@]}"

# HarfBuzz as on the desktop (Debian's SDL2_ttf uses it): without it SDL_ttf steps
# a bold line by the emboldened advances, and the layouts, which measure bold text
# by the regular ones, centre bold titles off their middle. WEB_HARFBUZZ=0 leaves it
# out (about 0.5 MB less wasm).
ttf_shaping=(-DSDL2TTF_HARFBUZZ=OFF)
if [ "${WEB_HARFBUZZ:-1}" = 1 ]; then
  cmake_lib harfbuzz harfbuzz \
    -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF -DHB_HAVE_GOBJECT=OFF
  ttf_shaping=(-DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_HARFBUZZ_VENDORED=OFF)
fi
cmake_lib sdl2_ttf libsdl2-ttf \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF "${ttf_shaping[@]}"

# WAV is built in, OGG through stb_vorbis; the rest needs outside libraries.
cmake_lib sdl2_mixer libsdl2-mixer \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

header_libraries
write_sdl_js_library
publish_pkgconfig
add_sdl_cmake_flags
# SDL2_image's package file asks for libjpeg and libpng even when stb_image
# decodes both; a consumer's find_package(SDL2_image) would fail on that.
sed -i -E 's/^if\(SDL2IMAGE_(JPG|PNG) AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
  "$WEB_PREFIX/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
# HarfBuzz's package links Threads::Threads without looking for it, and names
# FreeType by its absolute path: the page is single-threaded (libc has the pthread
# functions HarfBuzz calls) and the prefix may move.
if [ "${WEB_HARFBUZZ:-1}" = 1 ]; then
  sed -i -e 's|Threads::Threads;||' -e "s|$WEB_PREFIX/lib/|\${_IMPORT_PREFIX}/lib/|g" \
    "$WEB_PREFIX/lib/cmake/harfbuzz/harfbuzzConfig.cmake"
fi
for lib in libfreetype.a libSDL2.a libSDL2_image.a libSDL2_ttf.a libSDL2_mixer.a \
  $([ "${WEB_HARFBUZZ:-1}" = 1 ] && echo libharfbuzz.a); do
  [ -f "$WEB_PREFIX/lib/$lib" ] || die "$lib was not installed"
done
date -u +%FT%TZ >"$WEB_DEPS/READY"
log "all done in $((SECONDS - started)) s: $WEB_PREFIX"
