# Image encoders for screenshots; only the backend sees their headers.
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET GLOBAL spng)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET GLOBAL libturbojpeg)
target_link_libraries(gloam_backend PRIVATE PkgConfig::SPNG PkgConfig::TURBOJPEG)
