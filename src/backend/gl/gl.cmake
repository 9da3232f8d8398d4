# Window, input and GL rendering: SDL2 for the window, OpenGL ES 3 through
# EGL (headless) or SDL's context, stb_truetype for text.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
find_file(GLOAM_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
# The serif display face of titles (Debian's fonts-ebgaramond).
find_file(GLOAM_DISPLAY_FONT_FILE EBGaramond12-Regular.otf PATHS /usr/share/fonts/opentype/ebgaramond
          REQUIRED)
target_include_directories(gloam_backend SYSTEM PUBLIC ${STB_INCLUDE_DIR})
target_link_libraries(gloam_backend PUBLIC PkgConfig::SDL2 PkgConfig::GLESV2 PkgConfig::EGL ${STB_LIBRARY})
target_compile_definitions(gloam_backend PRIVATE GLOAM_FONT_FILE="${GLOAM_FONT_FILE}"
                           GLOAM_DISPLAY_FONT_FILE="${GLOAM_DISPLAY_FONT_FILE}")
if(NOT EMSCRIPTEN)
  # The window asks the X server whether a window manager will grant full screen.
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  target_link_libraries(gloam_backend PRIVATE PkgConfig::X11)
endif()
