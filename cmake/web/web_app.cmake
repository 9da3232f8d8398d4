# The page: gloam.html, gloam.js, gloam.wasm and the content's packs (scenes, sounds, font),
# written after the link by scripts/web/make_packs.py.

# The sound clips are synthesised at build time by the host's compiler.
find_program(GLOAM_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
file(GLOB gloam_soundgen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/soundgen/*.cpp)
file(GLOB gloam_soundgen_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/soundgen/*.h)
set(gloam_host_soundgen "${CMAKE_BINARY_DIR}/host/gloam_soundgen")
add_custom_command(OUTPUT ${gloam_host_soundgen}
                   COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/host"
                   COMMAND ${GLOAM_HOST_CXX} -std=c++20 -O2 ${gloam_soundgen_sources} -lsndfile
                           -o ${gloam_host_soundgen}
                   DEPENDS ${gloam_soundgen_sources} ${gloam_soundgen_headers}
                   COMMENT "Building the sound generator for this machine")
set(gloam_sounds_stamp "${GLOAM_WEB_SOUNDS_BUILD}/.generated")
add_custom_command(OUTPUT ${gloam_sounds_stamp}
                   COMMAND ${gloam_host_soundgen} "${GLOAM_WEB_SOUNDS_BUILD}" --web
                   COMMAND ${CMAKE_COMMAND} -E touch ${gloam_sounds_stamp}
                   DEPENDS ${gloam_host_soundgen}
                   COMMENT "Generating the sound clips into ${GLOAM_WEB_SOUNDS_BUILD}")
add_custom_target(gloam_sounds DEPENDS ${gloam_sounds_stamp})

# The page's own loop; the game's start-up (backend/game_setup) is the desktop's too.
file(GLOB GLOAM_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backend/web/*.cpp)
# The browser tests' hook (the game's state as JSON, screenshots on request) is only in a test
# build: the page a player is served carries none of it.
option(GLOAM_WEB_TEST_HOOK "Build the page with the browser tests' hook" OFF)
if(NOT GLOAM_WEB_TEST_HOOK)
  list(FILTER GLOAM_WEB_SOURCES EXCLUDE REGEX "/web_test_state\\.cpp$")
endif()
file(GLOB_RECURSE GLOAM_WEB_CONTENT CONFIGURE_DEPENDS ${GLOAM_WEB_CONTENT_DIR}/*)
set(gloam_shell ${CMAKE_SOURCE_DIR}/src/backend/web/shell.html)
set(gloam_page_js ${CMAKE_SOURCE_DIR}/src/backend/web/page.js)
set(gloam_test_hook_js ${CMAKE_SOURCE_DIR}/src/backend/web/test_hook.js)
set(gloam_finish ${CMAKE_SOURCE_DIR}/scripts/web/finish_page.py
                 ${CMAKE_SOURCE_DIR}/scripts/web/make_packs.py
                 ${CMAKE_SOURCE_DIR}/scripts/web/service_worker.js)
add_executable(gloam ${GLOAM_WEB_SOURCES})
set_target_properties(gloam PROPERTIES SUFFIX ".html"
                      LINK_DEPENDS "${gloam_shell};${gloam_page_js};${gloam_test_hook_js};${gloam_finish};${gloam_sounds_stamp};${GLOAM_WEB_CONTENT}")
target_link_libraries(gloam PRIVATE gloam_game gloam_backend gloam_engine gloam_warnings)
target_link_options(gloam PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sMINIFY_HTML=0 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js -lopenal -lEGL -lGL
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  -sFORCE_FILESYSTEM=1
  "SHELL:--shell-file ${gloam_shell}" "SHELL:--pre-js ${gloam_page_js}")
add_dependencies(gloam gloam_sounds)
if(GLOAM_WEB_TEST_HOOK)
  target_compile_definitions(gloam PRIVATE GLOAM_WEB_TEST_HOOK=1)
  target_link_options(gloam PRIVATE "SHELL:--pre-js ${gloam_test_hook_js}")
endif()

# Content-named copies, manifest, icon, service worker and precompressed files for serving;
# then the compressed download, as a phone on a slow link would fetch it.
add_custom_command(TARGET gloam POST_BUILD
                   COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web/finish_page.py
                           --dir ${CMAKE_BINARY_DIR} --icon ${CMAKE_SOURCE_DIR}/packaging/gloam.svg
                           --data ${GLOAM_WEB_CONTENT_DIR} --sounds ${GLOAM_WEB_SOUNDS_BUILD}
                           --font ${GLOAM_WEB_FONT_SOURCE} --font-at ${GLOAM_FONT_FILE}
                           --font ${GLOAM_WEB_DISPLAY_FONT_SOURCE} --font-at ${GLOAM_DISPLAY_FONT_FILE}
                   COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/web/download-size.sh ${CMAKE_BINARY_DIR}
                   VERBATIM)
