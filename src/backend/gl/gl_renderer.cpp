#include "backend/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "backend/gl/gl_math.h"
#include "backend/gl/gl_meshes.h"
#include "backend/gl/gl_post.h"
#include "backend/gl/gl_program_cache.h"
#include "backend/gl/gl_programs.h"
#include "backend/gl/gl_scene.h"
#include "backend/gl/gl_ui.h"
#include "engine/devices/frame_view.h"
#include "platform/render.h"

namespace gloam::gl {
namespace {

// Floor for both the fixed and the dynamic scale: a quarter of each side is a sixteenth of the
// pixels.
constexpr float kMinRenderScale = 0.25f;
constexpr float kScaleStep = 0.05f;
// Frames measured at a size before it is judged. After eight of them the older times weigh only
// 0.8^8, about 17%, in the running average.
constexpr int kSettleFrames = 8;
// A step down of the view's scale must make frames at least this much quicker to be kept.
constexpr double kWorthwhileGain = 0.9;

// The GL objects behind a RenderTarget, hung on its `impl` by Bind and deleted by ReleaseTarget.
// `depth` stays 0 for a target without depth bits.
struct TargetData {
    GLuint fbo = 0, colour = 0, depth = 0;
};

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    for (void* f : fences_) glDeleteSync(static_cast<GLsync>(f));
    // Walks a copy, because ReleaseTarget erases from `targets_` and would invalidate the
    // iterator.
    for (RenderTarget* t : std::set<RenderTarget*>(targets_)) ReleaseTarget(*t);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error,
                                               const std::string& shaderCacheDir) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->programs_ = std::make_unique<Programs>();
    r->programs_->SetCacheDir(shaderCacheDir);
    if (!r->programs_->Build(error)) return nullptr;
    r->meshes_ = std::make_unique<MeshCache>();
    r->scene_ = std::make_unique<ScenePainter>(*r->programs_, *r->meshes_);
    r->ui_ =
        std::make_unique<UiPainter>(r->programs_->ui, GLOAM_FONT_FILE, GLOAM_DISPLAY_FONT_FILE);
    r->post_ = std::make_unique<PostPass>(r->programs_->cache());
    r->software_ = SoftwareRasteriser();
    return r;
}

std::string GlRenderer::ShaderReport() const {
    const ProgramCache& cache = programs_->cache();
    const ProgramCache::Stats& st = cache.stats();
    char line[200];
    std::snprintf(line, sizeof line,
                  "RENDER: shader programs: %d compiled in %.0f ms%s, %d from the cache in %.0f ms",
                  st.compiled, st.compileMs,
                  st.loaded == 0 && st.compiled > 0 ? " (cold cache)" : "", st.loaded, st.loadMs);
    return line;
}

void GlRenderer::SetRenderScale(float scale) {
    renderScale_ = std::clamp(scale, kMinRenderScale, 1.0f);
    // The dynamic scale restarts from the new ceiling; the old one might lie outside the range
    // allowed now.
    dynamicScale_ = renderScale_;
}

void GlRenderer::SetDynamicResolution(bool on, double budgetMs) {
    dynamic_ = on;
    // At least 1 ms, since the budget goes under a square root and must stay positive.
    budgetMs_ = std::max(budgetMs, 1.0);
    dynamicScale_ = renderScale_;
    // Times taken under the old settings must not steer the new ones: a zero average makes the
    // next reported frame the starting value.
    averageMs_ = 0;
    framesSinceChange_ = 0;
    scaleBeforeStep_ = 0;
    msBeforeStep_ = noGainMs_ = 0;
}

// Cost follows the pixel count, the square of the scale: a slow frame steps
// down by the root of how far over it is, a quick one creeps back up. Each
// step waits for a few frames at the new size before the next.
void GlRenderer::ReportFrameTime(double ms) {
    costMs_ = costMs_ <= 0 ? ms : costMs_ * 0.9 + ms * 0.1;
    if (!dynamic_) return;
    averageMs_ = averageMs_ <= 0 ? ms : averageMs_ * 0.8 + ms * 0.2;
    if (++framesSinceChange_ < kSettleFrames) return;
    // A frame not bound by its pixels gains nothing from fewer (the scaled copy even costs).
    if (scaleBeforeStep_ > 0) {
        bool gained = averageMs_ < msBeforeStep_ * kWorthwhileGain;
        if (!gained) noGainMs_ = msBeforeStep_;
        float back = scaleBeforeStep_;
        scaleBeforeStep_ = 0;
        if (!gained) return SetDynamicScale(back);
    }
    float next = dynamicScale_;
    bool stuck = noGainMs_ > 0 && averageMs_ < noGainMs_ / kWorthwhileGain;
    if (averageMs_ > budgetMs_ * 1.05 && !stuck)
        next = dynamicScale_ * float(std::sqrt(budgetMs_ / averageMs_));
    else if (averageMs_ < budgetMs_ * 0.75)
        next = dynamicScale_ + kScaleStep;
    next = std::round(next / kScaleStep) * kScaleStep;
    next = std::clamp(next, std::max(kMinRenderScale, renderScale_ * 0.5f), renderScale_);
    if (next < dynamicScale_) {
        scaleBeforeStep_ = dynamicScale_;
        msBeforeStep_ = averageMs_;
    }
    if (next != dynamicScale_) SetDynamicScale(next);
}

void GlRenderer::SetDynamicScale(float scale) {
    dynamicScale_ = scale;
    framesSinceChange_ = 0;
}

std::string GlRenderer::DeviceName() {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null on an error, such as no current context, and a string must not be
    // built from null.
    return r ? r : "";
}

bool GlRenderer::SoftwareRasteriser() {
    std::string name = DeviceName();
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

void GlRenderer::Finish() {
    glFinish();
}

void GlRenderer::SetScreenSize(int width, int height) {
    // Never below 1, so a window reporting a zero size still gives a usable viewport and aspect
    // ratio.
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

bool GlRenderer::ScreenSize(int& width, int& height) const {
    width = ScreenWidth();
    height = ScreenHeight();
    return true;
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
        // Registered before the completeness check, so that ReleaseTarget can undo everything in
        // one way.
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

void GlRenderer::DrawFrame(const FrameView& view) {
    lastDrawn_ = !(onlyOnChange_ && Unchanged(view));
    if (!lastDrawn_) return;
    DrawScreen(view);
    // Off-screen nothing ever waits for the driver, which would queue every
    // frame's commands without end: hold it to two frames in flight.
    if (screenTarget_) LimitFramesInFlight(kFramesInFlight);
}

bool GlRenderer::Unchanged(const FrameView& view) {
    uint64_t f = FrameHash(view);
    float scale = ViewScale();
    uint32_t bits;
    std::memcpy(&bits, &scale, sizeof bits);
    f = (f ^ bits) * 1099511628211ull;
    bool same = !redraw_ && view.captures.empty() && f == lastFingerprint_;
    lastFingerprint_ = f;
    redraw_ = false;
    return same;
}

void GlRenderer::LimitFramesInFlight(size_t frames) {
    // The fence marks the end of this frame's commands, and the flush sends it to the driver. With
    // a limit of two, the third frame's fence makes the loop wait for the first frame.
    fences_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    glFlush();
    while (fences_.size() > frames) {
        auto fence = static_cast<GLsync>(fences_.front());
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(fence);
        fences_.pop_front();
    }
}

void GlRenderer::DrawScreen(const FrameView& view) {
    ++framesDrawn;
    int w = ScreenWidth(), h = ScreenHeight();
    if (!view.hasCamera) {
        if (!Bind(nullptr, w, h)) return;
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawUi(view, w, h);
        return;
    }
    if (view.buildIndex != preparedScene_ || view.quality != preparedQuality_) {
        preparedScene_ = view.buildIndex;
        preparedQuality_ = view.quality;
        scene_->Prepare(view);
    }
    DrawMainView(view, w, h);
}

// Below full scale the 3D view goes into part of an off-screen target, which
// is then copied onto the screen; the on-screen elements are drawn over it at
// full resolution.
void GlRenderer::DrawMainView(const FrameView& view, int w, int h) {
    if (ReadSharesFromScreen(view, w, h)) return;
    if (ViewScale() >= 1.0f) {
        RenderView(view, nullptr);
        return;
    }
    if (!scaled_ || scaled_->Width() != w || scaled_->Height() != h)
        scaled_ = std::make_unique<RenderTarget>(w, h, 24);
    int vw = std::max(1, int(std::lround(float(w) * ViewScale())));
    int vh = std::max(1, int(std::lround(float(h) * ViewScale())));
    int tw, th;
    if (!Bind(scaled_.get(), tw, th)) {
        RenderView(view, nullptr);
        return;
    }
    glViewport(0, 0, vw, vh);
    DrawScene(view, vw, vh);
    GLuint from = static_cast<TargetData*>(scaled_->impl)->fbo;
    if (!Bind(nullptr, tw, th)) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBlitFramebuffer(0, 0, vw, vh, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                      vw == w && vh == h ? GL_NEAREST : GL_LINEAR);
    Bind(nullptr, tw, th);
    glViewport(0, 0, w, h);
    DrawUi(view, w, h);
}

// A capture of the shown camera takes the screen itself once the 3D view is
// drawn, before the on-screen elements: no copy into its target, at full
// scale. The view is read once; the captures get their pixels from that copy
// after the on-screen elements are on their way, so putting them in order
// overlaps that drawing.
bool GlRenderer::ReadSharesFromScreen(const FrameView& view, int w, int h) {
    if (view.captures.empty()) return false;
    int tw, th;
    // Made now, so a capture releasing another's target is seen below.
    for (const FrameCapture& c : view.captures) Bind(c.target, tw, th);
    if (!Bind(nullptr, tw, th)) return false;
    glViewport(0, 0, w, h);
    DrawScene(view, w, h);
    shownW_ = w;
    shownH_ = h;
    shownRead_ = ReadBoundRgba(0, 0, w, h, w, h, shown_);
    Bind(nullptr, tw, th);
    glViewport(0, 0, w, h);
    DrawUi(view, w, h);
    glFlush();
    const auto& mine = view.captures;
    for (size_t i = 0; i < mine.size(); ++i) {
        // A callback may release its target or another share's: read each while it is live.
        if (!targets_.count(mine[i].target)) continue;
        readsShown_ = mine[i].target;
        shownLastReader_ = i + 1 == mine.size();
        mine[i].drawn();
        readsShown_ = nullptr;
    }
    shownRead_ = false;
    return true;
}

// An area of the view read for this frame's captures, RGB top row first
// (`settle`) or as the driver read it; the last reader of the whole view takes
// the copy itself.
bool GlRenderer::ReadShown(int x, int y, int w, int h, bool settle, std::vector<uint8_t>& out) {
    if (!shownRead_ || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > shownW_ || y + h > shownH_)
        return false;
    if (!settle && shownLastReader_ && x == 0 && y == 0 && w == shownW_ && h == shownH_) {
        out.swap(shown_);
        shownRead_ = false;
        return true;
    }
    const size_t bytes = settle ? 3 : 4;
    out.resize(size_t(w) * size_t(h) * bytes);
    for (int r = 0; r < h; ++r) {  // r counts the area's rows from its bottom
        const uint8_t* src = &shown_[(size_t(y + r) * size_t(shownW_) + size_t(x)) * 4];
        if (settle)
            SettleRows(src, w, 1, PixelLayout::RgbaBottomFirst, 0, 1,
                       &out[size_t(h - 1 - r) * size_t(w) * 3]);
        else
            std::memcpy(&out[size_t(r) * size_t(w) * 4], src, size_t(w) * 4);
    }
    return true;
}

bool GlRenderer::RenderView(const FrameView& view, RenderTarget* target) {
    int w, h;
    if (!Bind(target, w, h)) return false;
    glViewport(0, 0, w, h);
    DrawScene(view, w, h);
    if (view.onScreen) DrawUi(view, w, h);
    return true;
}

// The player's brightness scales the 3D view only, so menus and text keep their look:
// above Low it is the tone map's exposure, at Low a factor over the finished view.
void GlRenderer::DrawUi(const FrameView& view, int w, int h) {
    if (view.hasCamera && view.quality == Quality::Low) ui_->Brighten(w, h, view.brightness);
    ui_->Draw(view.ui, w, h);
}

void GlRenderer::DrawScene(const FrameView& view, int w, int h) {
    ++viewsDrawn;
    scene_->Draw(view, w, h);
    if (view.quality != Quality::High) return;
    // High: what shines glows.
    GLint target = 0, viewport[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_VIEWPORT, viewport);
    post_->AddGlow(GLuint(target), viewport, scene_->GlowAreas());
}

bool GlRenderer::ReadBoundRgba(int x, int y, int w, int h, int fullW, int fullH,
                               std::vector<uint8_t>& rgba) {
    // Rejects empty rectangles and any that reach outside the framebuffer, whose pixels GL leaves
    // undefined.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > fullW || y + h > fullH) return false;
    rgba.resize(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Mesa refuses GL_RGB here; RGBA is the one format every driver reads.
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

bool GlRenderer::ReadBound(int x, int y, int w, int h, int fullW, int fullH,
                           std::vector<uint8_t>& out) {
    // Kept between reads: a fresh frame-sized buffer costs its page faults every time.
    std::vector<uint8_t>& rgba = readBuffer_;
    if (!ReadBoundRgba(x, y, w, h, fullW, fullH, rgba)) return false;
    out.resize(size_t(w) * size_t(h) * 3);
    // Turns the driver's RGBA rows, bottom row first, into tightly packed three-byte pixels with
    // the top row first.
    SettleRows(rgba.data(), w, h, PixelLayout::RgbaBottomFirst, 0, h, out.data());
    return true;
}

bool GlRenderer::ReadPixels(RenderTarget& source, int x, int y, int w, int h,
                            std::vector<uint8_t>& out) {
    if (&source == readsShown_) return ReadShown(x, y, w, h, true, out);
    if (!source.impl) return false;  // never drawn into
    int fw, fh;
    if (!Bind(&source, fw, fh)) return false;
    return ReadBound(x, y, w, h, fw, fh, out);
}

bool GlRenderer::ReadPixelsAsHeld(RenderTarget& source, int x, int y, int w, int h,
                                  std::vector<uint8_t>& out, PixelLayout& layout) {
    layout = PixelLayout::RgbaBottomFirst;
    if (&source == readsShown_) return ReadShown(x, y, w, h, false, out);
    if (!source.impl) return false;  // never drawn into
    int fw, fh;
    if (!Bind(&source, fw, fh)) return false;
    return ReadBoundRgba(x, y, w, h, fw, fh, out);
}

bool GlRenderer::ReadScreen(int x, int y, int w, int h, std::vector<uint8_t>& out) {
    int fw, fh;
    if (!Bind(nullptr, fw, fh)) return false;
    return ReadBound(x, y, w, h, fw, fh, out);
}

}  // namespace gloam::gl
