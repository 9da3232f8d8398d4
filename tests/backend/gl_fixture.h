#pragma once
// A world with the real GL renderer on a headless context, drawing into an
// off-screen screen of a chosen size.

#include <memory>
#include <string>
#include <vector>

#include "backend/gl/egl_context.h"
#include "backend/gl/gl_renderer.h"
#include "platform/render.h"
#include "support/world_fixture.h"

namespace gloam::testing {

class GlTest : public WorldTest {
protected:
    void SetUp() override;
    ~GlTest() override;
    // Makes the off-screen screen `w` x `h`.
    void ScreenSize(int w, int h);
    // One frame (draws it) and the screen's pixels, top row first.
    std::vector<uint8_t> FrameAndRead();
    gl::GlRenderer& renderer() { return *renderer_; }

    int width = 320, height = 180;

private:
    std::unique_ptr<gl::HeadlessContext> context_;
    std::unique_ptr<gl::GlRenderer> renderer_;
    std::unique_ptr<RenderTarget> screen_;
};

// PNG files for golden images (RGB, top row first).
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);
bool ReadPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb);

}  // namespace gloam::testing
