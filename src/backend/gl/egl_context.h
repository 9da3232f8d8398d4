#pragma once
// An OpenGL ES 3 context with no window and no display (Mesa's surfaceless
// EGL platform), for --headless runs, tests and benchmarks. Drawing goes to
// off-screen targets.

#include <memory>
#include <string>

namespace gloam::gl {

class HeadlessContext {
public:
    // Null, with the reason in `error`, when no context can be made.
    static std::unique_ptr<HeadlessContext> Create(std::string* error = nullptr);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;
    void MakeCurrent();

private:
    HeadlessContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace gloam::gl
