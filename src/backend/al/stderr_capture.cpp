/*
 * Points the standard error descriptor itself at a temporary file, so output that bypasses stdio
 * is caught too. Stop restores the descriptor, Take stops and then reads the file, and Release
 * writes that text back out. A -1 in saved_ or held_ marks that half as finished, so the
 * destructor does nothing after Take.
 */
#include "backend/al/stderr_capture.h"

#include <cstdio>
#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

namespace gloam {

StderrCapture::StderrCapture() {
#ifndef __EMSCRIPTEN__
    // Text already buffered must leave first, or it would land in the capture.
    std::fflush(stderr);
    char path[] = "/tmp/gloam-stderr-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return;
    unlink(path);  // the file lives as long as it is open
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(fd, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
        close(fd);
        return;
    }
    held_ = fd;
#endif
}

StderrCapture::~StderrCapture() {
    Release();
}

void StderrCapture::Stop() {
#ifndef __EMSCRIPTEN__
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
#endif
}

std::string StderrCapture::Take() {
    Stop();
    std::string text;
#ifndef __EMSCRIPTEN__
    if (held_ < 0) return text;
    char buf[4096];
    ssize_t n = 0;
    // pread takes its own offset, so the file position left by the writes does not matter.
    for (off_t at = 0; (n = pread(held_, buf, sizeof buf, at)) > 0; at += n)
        text.append(buf, size_t(n));
    close(held_);
    held_ = -1;
#endif
    return text;
}

void StderrCapture::Release() {
    if (saved_ < 0 && held_ < 0) return;
    std::string text = Take();
#ifndef __EMSCRIPTEN__
    for (size_t at = 0; at < text.size();) {
        // write may accept only part of the text, so the loop resumes after it.
        ssize_t n = write(STDERR_FILENO, text.data() + at, text.size() - at);
        if (n <= 0) break;
        at += size_t(n);
    }
#endif
}

}  // namespace gloam
