# The page: gloam.html, gloam.js, gloam.wasm and gloam.data (scenes, sounds, font).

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
file(GLOB_RECURSE GLOAM_WEB_CONTENT CONFIGURE_DEPENDS ${GLOAM_WEB_CONTENT_DIR}/*)
set(gloam_shell ${CMAKE_SOURCE_DIR}/src/backend/web/shell.html)
set(gloam_page_js ${CMAKE_SOURCE_DIR}/src/backend/web/page.js)
set(gloam_finish ${CMAKE_SOURCE_DIR}/scripts/web/finish_page.py
                 ${CMAKE_SOURCE_DIR}/scripts/web/service_worker.js)
add_executable(gloam ${GLOAM_WEB_SOURCES})
set_target_properties(gloam PROPERTIES SUFFIX ".html"
                      LINK_DEPENDS "${gloam_shell};${gloam_page_js};${gloam_finish};${gloam_sounds_stamp};${GLOAM_WEB_CONTENT}")
target_link_libraries(gloam PRIVATE gloam_game gloam_backend gloam_engine gloam_warnings)
target_link_options(gloam PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sMINIFY_HTML=0 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js -lopenal -lEGL -lGL
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  "SHELL:--shell-file ${gloam_shell}" "SHELL:--pre-js ${gloam_page_js}"
  "SHELL:--preload-file ${GLOAM_WEB_CONTENT_DIR}@/data"
  "SHELL:--preload-file ${GLOAM_WEB_SOUNDS_BUILD}@/sounds"
  "SHELL:--preload-file ${GLOAM_WEB_FONT_SOURCE}@${GLOAM_FONT_FILE}"
  "SHELL:--preload-file ${GLOAM_WEB_DISPLAY_FONT_SOURCE}@${GLOAM_DISPLAY_FONT_FILE}"
  "SHELL:--exclude-file */.generated")
add_dependencies(gloam gloam_sounds)

# Content-named copies, manifest, icon, service worker and precompressed files for serving;
# then the compressed download, as a phone on a slow link would fetch it.
add_custom_command(TARGET gloam POST_BUILD
                   COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/web/finish_page.py
                           --dir ${CMAKE_BINARY_DIR} --icon ${CMAKE_SOURCE_DIR}/packaging/gloam.svg
                   COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/web/download-size.sh ${CMAKE_BINARY_DIR}
                   VERBATIM)
