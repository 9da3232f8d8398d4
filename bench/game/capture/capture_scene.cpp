/*
 * Sets up and tears down the world that the capture benchmarks draw. The GL context has to come
 * first, then the renderer, then the screen target and the room. If either of the first two fails,
 * the constructor returns before setting gl_, so ready() is false and the camera and shot pointers
 * stay null.
 */
#include "capture_scene.h"

#include <cstdio>

#include "backend/gl/egl_context.h"
#include "backend/gl/gl_renderer.h"
#include "backend/sample_room.h"

namespace gloam::bench {

struct GlStack {
    std::unique_ptr<gl::HeadlessContext> context;
    std::unique_ptr<gl::GlRenderer> renderer;
    std::unique_ptr<RenderTarget> screen;
};

CaptureScene::CaptureScene(int width, int height) : dir_(MakeDir()) {
    WorldOptions o;
    o.dataDir = dir_;
    o.echoLog = false;
    o.openPrefs = false;
    world_ = std::make_unique<World>(o);
    auto stack = std::make_unique<GlStack>();
    std::string error;
    stack->context = gl::HeadlessContext::Create(&error);
    if (stack->context) stack->renderer = gl::GlRenderer::Create(&error);
    if (!stack->renderer) {
        std::fprintf(stderr, "capture bench: no renderer: %s\n", error.c_str());
        return;
    }
    gl_ = std::move(stack);
    gl::InstallRenderer(*world_, *gl_->renderer);
    gl_->screen = std::make_unique<RenderTarget>(width, height);
    gl_->renderer->SetScreenTarget(gl_->screen.get());

    GameObject& cam = BuildSampleRoom(*world_);
    camera_ = cam.FindPtr<Camera>();
    shot_ = &cam.Add<game::ScreenShot>();
    shot_->captureWidth = width;
    shot_->captureHeight = height;
}

void CaptureScene::Present() {
    std::vector<uint8_t> px;
    if (gl_) gl_->renderer->ReadScreen(0, 0, 1, 1, px);
}

CaptureScene::~CaptureScene() {
    // Waits for the writers first, so none is still saving into dir_ when it is removed below.
    FinishBackgroundJobs();
    if (gl_) {
        // The renderer lets go of every target it made before the world goes.
        gl_->renderer->ReleaseTarget(*gl_->screen);
        world_->renderer = nullptr;
        gl_->renderer.reset();
        gl_->context.reset();
    }
    world_.reset();
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace gloam::bench
