#include "backend/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backend/gl/gl_math.h"
#include "backend/gl/gl_meshes.h"
#include "backend/gl/gl_programs.h"
#include "backend/gl/gl_scene.h"
#include "backend/gl/gl_ui.h"
#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"
#include "platform/render.h"

namespace gloam::gl {
namespace {

struct TargetData {
    GLuint fbo = 0, colour = 0, depth = 0;
};

}  // namespace

void InstallRenderer(World& world, GlRenderer& renderer) {
    world.renderer = &renderer;
}

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    for (RenderTarget* t : std::set<RenderTarget*>(targets_)) ReleaseTarget(*t);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->programs_ = std::make_unique<Programs>();
    if (!r->programs_->Build(error)) return nullptr;
    r->meshes_ = std::make_unique<MeshCache>();
    r->scene_ = std::make_unique<ScenePainter>(*r->programs_, *r->meshes_);
    r->ui_ = std::make_unique<UiPainter>(r->programs_->ui, GLOAM_FONT_FILE);
    return r;
}

void GlRenderer::SetScreenSize(int width, int height) {
    screenW_ = std::max(1, width);
    screenH_ = std::max(1, height);
}

void GlRenderer::SetScreenTarget(RenderTarget* target) {
    screenTarget_ = target;
}
int GlRenderer::ScreenWidth() const {
    return screenTarget_ ? screenTarget_->Width() : screenW_;
}
int GlRenderer::ScreenHeight() const {
    return screenTarget_ ? screenTarget_->Height() : screenH_;
}

Camera* GlRenderer::MainCamera(World& world) {
    Camera* any = nullptr;
    for (GameObject* o : world.Objects()) {
        Camera* c = o->FindPtr<Camera>();
        if (!c || !c->IsLive() || c->target) continue;
        if (o->HasTag("MainCamera")) return c;
        if (!any || o->handle().index < any->Object().handle().index) any = c;
    }
    return any;
}

bool GlRenderer::Bind(RenderTarget* target, int& w, int& h) {
    if (!target) target = screenTarget_;
    if (!target) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        w = screenW_;
        h = screenH_;
        return true;
    }
    w = target->Width();
    h = target->Height();
    if (!target->impl) {
        auto* d = new TargetData();
        glGenFramebuffers(1, &d->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, d->fbo);
        glGenRenderbuffers(1, &d->colour);
        glBindRenderbuffer(GL_RENDERBUFFER, d->colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d->colour);
        if (target->DepthBits() > 0) {
            glGenRenderbuffers(1, &d->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, d->depth);
            glRenderbufferStorage(
                GL_RENDERBUFFER,
                target->DepthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      d->depth);
        }
        target->impl = d;
        targets_.insert(target);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            ReleaseTarget(*target);
            return false;
        }
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<TargetData*>(target->impl)->fbo);
    return true;
}

void GlRenderer::ReleaseTarget(RenderTarget& target) {
    auto* d = static_cast<TargetData*>(target.impl);
    targets_.erase(&target);
    if (screenTarget_ == &target) screenTarget_ = nullptr;
    if (!d) return;
    glDeleteFramebuffers(1, &d->fbo);
    glDeleteRenderbuffers(1, &d->colour);
    if (d->depth) glDeleteRenderbuffers(1, &d->depth);
    delete d;
    target.impl = nullptr;
}

void GlRenderer::DrawFrame(World& world) {
    ++framesDrawn;
    int w = ScreenWidth(), h = ScreenHeight();
    LayoutCanvases(world, w, h);
    if (Camera* cam = MainCamera(world)) {
        if (world.activeBuildIndex() != preparedScene_) {
            preparedScene_ = world.activeBuildIndex();
            scene_->Prepare(world, *cam, w, h);
        }
        RenderCamera(world, *cam, nullptr);
        return;
    }
    if (!Bind(nullptr, w, h)) return;
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawUi(world, w, h);
}

bool GlRenderer::RenderCamera(World& world, Camera& camera, RenderTarget* target) {
    int w, h;
    if (!Bind(target, w, h)) return false;
    glViewport(0, 0, w, h);
    DrawScene(world, camera, w, h);
    // The camera the player looks through carries the on-screen elements.
    if (!camera.target && MainCamera(world) == &camera) {
        bool otherSize = w != ScreenWidth() || h != ScreenHeight();
        if (otherSize) LayoutCanvases(world, w, h);
        DrawUi(world, w, h);
        if (otherSize) LayoutCanvases(world, ScreenWidth(), ScreenHeight());
    }
    return true;
}

void GlRenderer::DrawUi(World& world, int w, int h) {
    ui_->Draw(world, w, h);
}

void GlRenderer::DrawScene(World& world, Camera& camera, int w, int h) {
    scene_->Draw(world, camera, w, h);
}

bool GlRenderer::ReadBound(int x, int y, int w, int h, int fullW, int fullH,
                           std::vector<uint8_t>& out) {
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > fullW || y + h > fullH) return false;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Mesa refuses GL_RGB here; RGBA is the one format every driver reads.
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    out.resize(size_t(w) * size_t(h) * 3);
    for (int r = 0; r < h; ++r) {
        const uint8_t* src = &rgba[size_t(h - 1 - r) * size_t(w) * 4];
        uint8_t* dst = &out[size_t(r) * size_t(w) * 3];
        for (int c = 0; c < w; ++c) {
            dst[c * 3 + 0] = src[c * 4 + 0];
            dst[c * 3 + 1] = src[c * 4 + 1];
            dst[c * 3 + 2] = src[c * 4 + 2];
        }
    }
    return true;
}

bool GlRenderer::ReadPixels(RenderTarget& source, int x, int y, int w, int h,
                            std::vector<uint8_t>& out) {
    if (!source.impl) return false;  // never drawn into
    int fw, fh;
    if (!Bind(&source, fw, fh)) return false;
    return ReadBound(x, y, w, h, fw, fh, out);
}

bool GlRenderer::ReadScreen(int x, int y, int w, int h, std::vector<uint8_t>& out) {
    int fw, fh;
    if (!Bind(nullptr, fw, fh)) return false;
    return ReadBound(x, y, w, h, fw, fh, out);
}

}  // namespace gloam::gl
