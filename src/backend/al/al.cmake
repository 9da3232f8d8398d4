# OpenAL Soft sound device.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
target_link_libraries(gloam_backend PUBLIC PkgConfig::OPENAL)
