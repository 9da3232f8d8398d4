# Browser build (Emscripten): builds or reuses the third-party libraries made from
# Debian's sources, and points the desktop build's lookups at them.
set(GLOAM_WEB_DEPS_DIR "${CMAKE_BINARY_DIR}/deps" CACHE PATH
    "Where the web build's third-party libraries are built and kept")
execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/web/build-deps.sh" "${GLOAM_WEB_DEPS_DIR}"
                RESULT_VARIABLE gloam_web_deps_result)
if(gloam_web_deps_result)
  message(FATAL_ERROR "The web build's third-party libraries did not build (see above)")
endif()
set(GLOAM_WEB_PREFIX "${GLOAM_WEB_DEPS_DIR}/prefix")

# pkg-config sees only the web libraries; find_* calls may look inside their prefix.
set(ENV{PKG_CONFIG_LIBDIR} "${GLOAM_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${GLOAM_WEB_PREFIX}")

# Header-only JSON and no threads: the page runs on one thread, so it works from any
# server and on plain http on a phone (shared memory needs an isolated secure page).
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${GLOAM_WEB_PREFIX}/include")
add_library(Threads::Threads INTERFACE IMPORTED)

set(STB_INCLUDE_DIR "${GLOAM_WEB_PREFIX}/include/stb" CACHE PATH "" FORCE)
set(STB_LIBRARY "${GLOAM_WEB_PREFIX}/lib/libstb.a" CACHE FILEPATH "" FORCE)

# Content is packed into the page's file system at these places.
set(GLOAM_WEB_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(GLOAM_FONT_FILE "/fonts/DejaVuSans.ttf" CACHE STRING "" FORCE)
set(GLOAM_WEB_DISPLAY_FONT_SOURCE /usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf)
set(GLOAM_DISPLAY_FONT_FILE "/fonts/EBGaramond12-Regular.otf" CACHE STRING "" FORCE)
set(GLOAM_WEB_CONTENT_DIR "${GLOAM_DATA_DIR}")
set(GLOAM_WEB_SOUNDS_BUILD "${GLOAM_SOUNDS_DIR}")
set(GLOAM_DATA_DIR "/data")
set(GLOAM_SOUNDS_DIR "/sounds")

# This toolchain's libc++ keeps coroutines under std::experimental and has no
# extension header for the browser's OpenAL: small headers stand in, for it alone.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/include")
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
