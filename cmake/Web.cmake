# The game for the browser (emcmake cmake): the game library without what a page cannot have
# (libcurl, the verification service, the simulator, tests, benchmarks, fuzzing), SDL from the
# web libraries' prefix (tools/web/build_deps.sh, with the host's header-only JSON, logging and
# command-line libraries), the assets and the cut CJK font packed beside the wasm.
set(FENNICREST_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Install prefix of the browser's SDL2 libraries")
set(FENNICREST_WEB_FONT "${CMAKE_SOURCE_DIR}/build/web-font/NotoSansCJKsc-Game.otf" CACHE FILEPATH
  "The CJK font cut down to the game's characters")
set(FENNICREST_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH
  "Where the page goes (tools/web/publish.py): index.html, sw.js, the manifest, the icons and
  the build's folder, each file with its compressed copies")

foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype)
  if(NOT EXISTS "${FENNICREST_WEB_DEPS}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a is missing in ${FENNICREST_WEB_DEPS}/lib: run tools/web/build_deps.sh")
  endif()
endforeach()

foreach(dir nlohmann spdlog fmt CLI)
  if(NOT EXISTS "${FENNICREST_WEB_DEPS}/include/${dir}")
    message(FATAL_ERROR "${dir} headers are missing in ${FENNICREST_WEB_DEPS}/include: run tools/web/build_deps.sh")
  endif()
endforeach()

set(FENNICREST_DIRS "engine;core;symbols;data;save;services;ui" CACHE STRING "Subsystem folders to build")
set(GAME_SOURCES)
foreach(dir IN LISTS FENNICREST_DIRS)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS src/${dir}/*.cpp)
  list(APPEND GAME_SOURCES ${dir_sources})
endforeach()
# libcurl's transport; the fetch one takes its place.
list(FILTER GAME_SOURCES EXCLUDE REGEX "/src/services/WebRequestCurl\\.cpp$")
file(GLOB GAME_MAIN_SOURCES CONFIGURE_DEPENDS src/app/game/*.cpp)

# clang 14 crashes splitting some routines at -O3: the page is built at -O2.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(WEB_COMPILE_FLAGS -fexceptions -sUSE_SDL=0 -Wno-deprecated-experimental-coroutine)
add_library(fennicrest_game STATIC ${GAME_SOURCES})
# What the browser's libc++ lacks (coroutines under their standard names, floating-point
# charconv, range searches) comes first; then the libraries' and the header-only ones.
target_include_directories(fennicrest_game SYSTEM BEFORE PUBLIC "${CMAKE_SOURCE_DIR}/tools/web/include")
target_include_directories(fennicrest_game SYSTEM PUBLIC "${FENNICREST_WEB_DEPS}/include"
  "${FENNICREST_WEB_DEPS}/include/SDL2")
target_include_directories(fennicrest_game PUBLIC src)
target_compile_options(fennicrest_game PUBLIC ${WEB_COMPILE_FLAGS})
target_compile_definitions(fennicrest_game PUBLIC FMT_HEADER_ONLY SPDLOG_HEADER_ONLY
  FENNICREST_ASSETS_DIR="/assets")

# The packed assets: the game's, with the sounds as OGG.
set(WEB_ASSETS "${CMAKE_BINARY_DIR}/assets")
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/assets.stamp"
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/pack_assets.py"
          "${CMAKE_SOURCE_DIR}/assets" "${WEB_ASSETS}"
  COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/assets.stamp"
  DEPENDS ${ASSET_FILES} "${CMAKE_SOURCE_DIR}/tools/web/pack_assets.py"
  COMMENT "Packing the assets, sounds as OGG")
add_custom_target(fennicrest_web_assets DEPENDS "${CMAKE_BINARY_DIR}/assets.stamp")

add_executable(fennicrest ${GAME_MAIN_SOURCES})
add_dependencies(fennicrest fennicrest_web_assets)
# emcc writes the .js, .wasm and .data; tools/web/publish.py lays them out with the page.
set_target_properties(fennicrest PROPERTIES OUTPUT_NAME fennicrest SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/linked")
set(WEB_DIR "${CMAKE_SOURCE_DIR}/src/engine/web")
set(WEB_LINK_FLAGS
  -O2
  -fexceptions
  -sUSE_SDL=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS
  # What SDL's audio calls from its own JavaScript.
  "SHELL:--js-library ${FENNICREST_WEB_DEPS}/lib/sdl2_web.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=sdl2_web_helpers
  -lidbfs.js
  "SHELL:--pre-js ${WEB_DIR}/storage.pre.js"
  "SHELL:--pre-js ${WEB_DIR}/requests.pre.js"
  "SHELL:--pre-js ${WEB_DIR}/typing.pre.js"
  "SHELL:--pre-js ${WEB_DIR}/owner.pre.js"
  "SHELL:--pre-js ${WEB_DIR}/life.pre.js"
  "SHELL:--preload-file ${WEB_ASSETS}@/assets"
  "SHELL:--preload-file ${FENNICREST_WEB_FONT}@/fonts/NotoSansCJKsc-Game.otf")
target_link_options(fennicrest PRIVATE ${WEB_LINK_FLAGS})
# SDL2_ttf shapes with HarfBuzz when the prefix has it (tools/web/build_deps.sh, WEB_HARFBUZZ).
set(WEB_HARFBUZZ_LIB)
if(EXISTS "${FENNICREST_WEB_DEPS}/lib/libharfbuzz.a")
  set(WEB_HARFBUZZ_LIB "${FENNICREST_WEB_DEPS}/lib/libharfbuzz.a")
endif()
target_link_libraries(fennicrest PRIVATE fennicrest_game
  "${FENNICREST_WEB_DEPS}/lib/libSDL2_ttf.a" ${WEB_HARFBUZZ_LIB} "${FENNICREST_WEB_DEPS}/lib/libfreetype.a"
  "${FENNICREST_WEB_DEPS}/lib/libSDL2_image.a" "${FENNICREST_WEB_DEPS}/lib/libSDL2_mixer.a"
  "${FENNICREST_WEB_DEPS}/lib/libSDL2.a" GL)
set_property(TARGET fennicrest APPEND PROPERTY LINK_DEPENDS
  "${WEB_DIR}/storage.pre.js" "${WEB_DIR}/requests.pre.js" "${WEB_DIR}/typing.pre.js"
  "${WEB_DIR}/owner.pre.js" "${WEB_DIR}/life.pre.js" "${FENNICREST_WEB_FONT}"
  "${CMAKE_BINARY_DIR}/assets.stamp")
# The served folder: the page, its worker, manifest and icons, the build under its own name,
# compressed copies of everything.
add_custom_target(fennicrest_web_page ALL
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/web/publish.py"
          --linked "${CMAKE_BINARY_DIR}/linked" --page "${WEB_DIR}"
          --atlas "${CMAKE_SOURCE_DIR}/assets/UI/UI Atlas" --out "${FENNICREST_WEB_OUT}"
  DEPENDS fennicrest "${WEB_DIR}/index.html" "${WEB_DIR}/sw.js"
          "${CMAKE_SOURCE_DIR}/tools/web/publish.py"
  COMMENT "Laying out the page with compressed copies"
  VERBATIM)
