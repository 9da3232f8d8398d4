// Sanitizer builds: no library is unloaded, so LeakSanitizer can name the
// module of what a system library keeps until exit (tests/lsan.supp passes
// over those by name); memory of an unloaded driver shows as "unknown module".
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) {
    return 0;
}
#endif
