# Installing the game, and its Debian package (cpack -G DEB, or scripts/package.sh).
# The layout is Debian's for games: the executable in games/, its content and
# sounds in share/games/gloam; the game finds them relative to itself
# (src/engine/services/content.h). Desktop entry, icons, AppStream metadata and
# the man page go where desktops and man look for them.

set(GLOAM_APP_ID org.gloam.Gloam)
set(GLOAM_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(GLOAM_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS gloam RUNTIME DESTINATION ${GLOAM_INSTALL_BINDIR})
install(DIRECTORY ${GLOAM_DATA_DIR}/ DESTINATION ${GLOAM_INSTALL_GAMEDIR}/data)
install(DIRECTORY ${GLOAM_SOUNDS_DIR}/ DESTINATION ${GLOAM_INSTALL_GAMEDIR}/sounds
        FILES_MATCHING PATTERN "*.wav" PATTERN "*.ogg")

configure_file(${GLOAM_PACKAGING_DIR}/gloam.desktop.in ${GLOAM_PACKAGING_OUT}/${GLOAM_APP_ID}.desktop
               @ONLY)
configure_file(${GLOAM_PACKAGING_DIR}/gloam.metainfo.xml.in
               ${GLOAM_PACKAGING_OUT}/${GLOAM_APP_ID}.metainfo.xml @ONLY)
configure_file(${GLOAM_PACKAGING_DIR}/gloam.6 ${GLOAM_PACKAGING_OUT}/gloam.6 @ONLY)
install(FILES ${GLOAM_PACKAGING_OUT}/${GLOAM_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GLOAM_PACKAGING_OUT}/${GLOAM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${GLOAM_PACKAGING_DIR}/gloam.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${GLOAM_APP_ID}.svg)
install(FILES ${GLOAM_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gloam)

# The man page and the changelog, compressed as Debian keeps them (no
# timestamp, so builds match).
find_program(GLOAM_GZIP gzip REQUIRED)
configure_file(${GLOAM_PACKAGING_DIR}/changelog ${GLOAM_PACKAGING_OUT}/changelog COPYONLY)
foreach(file gloam.6 changelog)
  add_custom_command(OUTPUT ${GLOAM_PACKAGING_OUT}/${file}.gz
                     COMMAND ${GLOAM_GZIP} -9nkf ${GLOAM_PACKAGING_OUT}/${file}
                     DEPENDS ${GLOAM_PACKAGING_OUT}/${file}
                     COMMENT "Compressing ${file}")
  list(APPEND GLOAM_PACKAGING_FILES ${GLOAM_PACKAGING_OUT}/${file}.gz)
endforeach()
install(FILES ${GLOAM_PACKAGING_OUT}/gloam.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${GLOAM_PACKAGING_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gloam)

# The icon's PNG sizes, drawn from the SVG by rsvg-convert (librsvg2-bin,
# installed by scripts/setup.sh). Without it the build has the scalable icon only.
find_program(GLOAM_RSVG_CONVERT rsvg-convert)
if(GLOAM_RSVG_CONVERT)
  foreach(size 16 24 32 48 64 128 256 512)
    set(png ${GLOAM_PACKAGING_OUT}/icons/${size}/${GLOAM_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${GLOAM_PACKAGING_OUT}/icons/${size}
                       COMMAND ${GLOAM_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
                               ${GLOAM_PACKAGING_DIR}/gloam.svg
                       DEPENDS ${GLOAM_PACKAGING_DIR}/gloam.svg
                       COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND GLOAM_PACKAGING_FILES ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert not found (librsvg2-bin): the icons' PNG sizes are left out; "
                  "scripts/setup.sh installs it")
endif()
add_custom_target(gloam_packaging_files ALL DEPENDS ${GLOAM_PACKAGING_FILES})

# cpack -G DEB: gloam_<version>_amd64.deb, its library dependencies found by
# dpkg-shlibdeps (dpkg-dev). The font and the Mesa drivers (llvmpipe without
# a GPU) are read at run time, not linked, so they are named here.
set(CPACK_PACKAGE_NAME gloam)
set(CPACK_PACKAGE_VENDOR "the Gloam developers")
# The maintainer's address: a placeholder until the project has one.
set(GLOAM_MAINTAINER "the Gloam developers <gloam@localhost>" CACHE STRING
    "The Debian package's maintainer")
set(CPACK_PACKAGE_CONTACT "${GLOAM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person horror escape game")
set(CPACK_PACKAGE_DESCRIPTION
    "Gloam is a first-person horror escape game. You walk through dark levels
of rooms, pick up keys, books, eyes, an axe and a hammer, open doors and
chests, break walls, pull levers, feed a guard dog, step through bookshelf
portals and teleport doors, and are startled by ghosts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-ebgaramond, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
