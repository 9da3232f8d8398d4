#pragma once
// The sample room seen by a camera carrying ScreenShot, drawn by the GL
// renderer on a headless context into an off-screen screen, plus the process memory figures the
// benchmarks report.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "game/capture/screen_shot.h"
#include "platform/files.h"
#include "platform/render.h"

namespace gloam::bench {

inline long StatusKb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) kb = std::atol(line + n);
    std::fclose(f);
    return kb;
}
inline long ResidentKb() {
    return StatusKb("VmRSS:");
}
inline long PeakResidentKb() {
    return StatusKb("VmHWM:");
}
// Starts the peak over from the current size.
inline void ResetPeakResident() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

struct GlStack;

class CaptureScene {
public:
    // The screen and the capture are both `width` x `height`.
    CaptureScene(int width, int height);
    ~CaptureScene();
    bool ready() const { return gl_ != nullptr; }
    World& world() { return *world_; }
    Camera& camera() { return *camera_; }
    game::ScreenShot& shot() { return *shot_; }
    std::string shotsDir() const { return dir_ + "/screenshots"; }
    // One frame, shown: the read of one pixel waits for the frame to be drawn,
    // as a window's buffer swap would.
    void Frame() {
        world_->Frame(1.0f / 60.0f);
        Present();
    }
    void Present();

    // Removes the screenshots written so far; returns how many, and their bytes.
    long RemoveShots(size_t* bytes = nullptr) {
        long n = 0;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(shotsDir(), ec)) {
            if (bytes) *bytes += size_t(e.file_size());
            std::filesystem::remove(e.path(), ec);
            ++n;
        }
        return n;
    }

private:
    static std::string MakeDir() {
        static int serial = 0;
        auto d =
            std::filesystem::temp_directory_path() /
            ("gloam-capture-bench-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(d / "screenshots");
        return d.string();
    }

    std::string dir_;
    std::unique_ptr<World> world_;
    std::unique_ptr<GlStack> gl_;
    Camera* camera_ = nullptr;
    game::ScreenShot* shot_ = nullptr;
};

}  // namespace gloam::bench
