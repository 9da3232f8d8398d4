/*
 * Runs a test world against the real GL renderer without a window. SetUp makes the headless
 * context, then the renderer on it, then an off-screen target that stands in for the screen.
 * FrameAndRead steps the world and reads that target back as RGB bytes, which the PNG helpers can
 * store or load.
 */
#include "backend/gl_fixture.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace gloam::testing {

void GlTest::SetUp() {
    std::string error;
    context_ = gl::HeadlessContext::Create(&error);
    ASSERT_TRUE(context_) << "no headless GL context: " << error;
    renderer_ = gl::GlRenderer::Create(&error);
    ASSERT_TRUE(renderer_) << error;
    gl::InstallRenderer(world(), *renderer_);
    ScreenSize(width, height);
}

GlTest::~GlTest() {
    // The renderer lets go of every target it made, so targets the scene
    // still holds have nothing left to free.
    if (renderer_ && screen_) renderer_->ReleaseTarget(*screen_);
    // Taken down in the reverse order of SetUp, as the renderer needs its context to the last. The
    // world's pointer is cleared before the renderer it names is gone.
    screen_.reset();
    world().renderer = nullptr;
    renderer_.reset();
    context_.reset();
}

void GlTest::ScreenSize(int w, int h) {
    width = w;
    height = h;
    // The renderer must let go of the old target before the assignment below destroys it.
    if (screen_) renderer_->ReleaseTarget(*screen_);
    screen_ = std::make_unique<RenderTarget>(w, h);
    renderer_->SetScreenTarget(screen_.get());
}

std::vector<uint8_t> GlTest::FrameAndRead() {
    Frame(1.0f / 60.0f);
    std::vector<uint8_t> px;
    EXPECT_TRUE(renderer_->ReadScreen(0, 0, width, height, px));
    return px;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
    return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

bool ReadPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!data) return false;
    rgb.assign(data, data + size_t(w) * size_t(h) * 3);
    stbi_image_free(data);
    return true;
}

}  // namespace gloam::testing
