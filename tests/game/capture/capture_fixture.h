#pragma once
// A world with a camera carrying ScreenShot, drawn by a small device whose
// pixels are known: pixel (column c, row r counted from the top) of render n
// is (c mod 256, r mod 256, n mod 256).

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/devices/render_device.h"
#include "game/capture/screen_shot.h"
#include "platform/files.h"
#include "platform/render.h"
#include "support/world_fixture.h"

namespace gloam::testing {

class PatternDevice : public RenderDevice {
public:
    bool RenderView(const FrameView&, RenderTarget* target) override {
        ++renders;
        if (target) {
            target->impl = this;
            targetSizes.push_back({target->Width(), target->Height()});
        }
        if (watched) watchedActiveAtRender.push_back(watched->ActiveSelf());
        return true;
    }
    bool ReadPixels(RenderTarget&, int x, int y, int w, int h, std::vector<uint8_t>& out) override {
        out.resize(size_t(w) * size_t(h) * 3);
        uint8_t* p = out.data();
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                *p++ = uint8_t(x + c);
                *p++ = uint8_t(y + r);
                *p++ = uint8_t(renders);
            }
        return true;
    }
    void ReleaseTarget(RenderTarget& t) override {
        ++releases;
        t.impl = nullptr;
    }

    // The expected bytes of render `n` at w x h.
    static std::vector<uint8_t> Expected(int w, int h, int n) {
        std::vector<uint8_t> v;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) v.insert(v.end(), {uint8_t(c), uint8_t(r), uint8_t(n)});
        return v;
    }

    int renders = 0;
    int releases = 0;
    std::vector<std::pair<int, int>> targetSizes;
    GameObject* watched = nullptr;
    std::vector<bool> watchedActiveAtRender;
};

class CaptureTest : public WorldTest {
protected:
    CaptureTest() { Install(); }
    // The device goes before the world: the world must not reach it then.
    ~CaptureTest() override {
        FinishBackgroundJobs();
        world().renderer = nullptr;
    }

    // (Re)builds the camera with its ScreenShot in the current world.
    void Install() {
        world().renderer = &device;
        camera = &Make("Camera");
        camera->Add<Camera>();
        shot = &camera->Add<game::ScreenShot>();
        shot->captureWidth = 64;
        shot->captureHeight = 32;
        Frame();  // creation
    }

    // Runs a frame and waits for the writers, so files and log lines are there.
    void FrameAndSettle() {
        Frame();
        FinishBackgroundJobs();
    }
    void PressK() {
        TapKey(Key::K);
        FinishBackgroundJobs();
    }

    std::string ShotsDir() const { return dataDir() + "/screenshots"; }
    static std::vector<std::string> Names(const std::string& dir) { return ListFiles(dir, "*"); }
    static std::vector<uint8_t> Read(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    static void Put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    PatternDevice device;
    GameObject* camera = nullptr;
    game::ScreenShot* shot = nullptr;
};

}  // namespace gloam::testing
