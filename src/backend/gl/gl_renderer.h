#pragma once
// The OpenGL ES 3 renderer: primitive meshes with procedural materials in
// the dark (weak ambient, the camera's flashlight, flickering point and spot
// lights, distance fog), then the on-screen elements. It draws into the
// window's framebuffer or into off-screen targets with the same code.
// Needs a current GL context for its whole life.

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/devices/render_device.h"

namespace gloam::gl {

class MeshCache;
class PostPass;
class Programs;
class ScenePainter;
class TextAtlas;
class UiPainter;

class GlRenderer final : public RenderDevice {
public:
    // Null, with the reason in `error`, when shaders fail to build. Program
    // binaries are kept in `shaderCacheDir` (empty: none kept).
    static std::unique_ptr<GlRenderer> Create(std::string* error = nullptr,
                                              const std::string& shaderCacheDir = "");
    ~GlRenderer() override;

    // The screen: the window's framebuffer (0) at its drawable size.
    void SetScreenSize(int width, int height);
    // Makes an off-screen target the screen instead (headless); null: the window.
    void SetScreenTarget(RenderTarget* target);
    int ScreenWidth() const;
    int ScreenHeight() const;

    bool ScreenSize(int& width, int& height) const override;
    bool SharesFrames() const override { return true; }
    // One frame as the player sees it: the 3D view, then the on-screen elements.
    void DrawFrame(const FrameView& view) override;
    bool RenderView(const FrameView& view, RenderTarget* target) override;
    bool ReadPixels(RenderTarget& source, int x, int y, int w, int h,
                    std::vector<uint8_t>& out) override;
    // RGBA rows bottom row first, straight from the driver: no pass over the pixels.
    bool ReadPixelsAsHeld(RenderTarget& source, int x, int y, int w, int h,
                          std::vector<uint8_t>& out, PixelLayout& layout) override;
    void ReleaseTarget(RenderTarget& target) override;
    // Reads the screen (whichever it is), rows top row first.
    bool ReadScreen(int x, int y, int w, int h, std::vector<uint8_t>& out);

    // "RENDER: shader programs: ..." how many were compiled and how many came
    // from the cache, and the time each took.
    std::string ShaderReport() const;
    // The 3D view's share of the screen's width and height, 0.25 to 1 (full);
    // the on-screen elements are always drawn at full resolution.
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale_; }
    // Lets the view go down to half the render scale, and back up, to keep
    // frames within `budgetMs` as ReportFrameTime tells them. Off: the render
    // scale always.
    void SetDynamicResolution(bool on, double budgetMs = 1000.0 / 60.0);
    void ReportFrameTime(double ms);
    // Off-screen (headless) frames choose no quality: they are no player's window.
    double FrameCostMs() const override { return screenTarget_ ? 0 : costMs_; }
    // A GPU's swaps wait for the display; a software rasteriser's frames do not.
    bool CostIncludesPacing() const override { return !software_; }
    // The share the 3D view is drawn at now.
    float ViewScale() const { return dynamic_ ? dynamicScale_ : renderScale_; }
    // True on a software rasteriser (no GPU), where every pixel costs CPU time.
    static bool SoftwareRasteriser();
    // The driver's name for what draws (GL_RENDERER), e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    static std::string DeviceName();
    // A window keeps its picture while nothing on it changes: DrawFrame then
    // draws nothing and LastFrameDrawn says so (do not swap). RequestRedraw
    // forces the next frame (input arrived, the window was uncovered).
    void SetRedrawOnlyOnChange(bool on) { onlyOnChange_ = on; }
    void RequestRedraw() { redraw_ = true; }
    bool LastFrameDrawn() const { return lastDrawn_; }
    // Waits until everything asked of the driver is drawn.
    void Finish();

    long framesDrawn = 0;
    long viewsDrawn = 0;  // 3D views, the screen's and every target's

private:
    GlRenderer();
    // Binds the framebuffer of a target (creating it), or of the screen.
    bool Bind(RenderTarget* target, int& w, int& h);
    void DrawScreen(const FrameView& view);
    void DrawMainView(const FrameView& view, int w, int h);
    // Draws the view once on the screen for this frame's captures of it.
    bool ReadSharesFromScreen(const FrameView& view, int w, int h);

    // Waits for the oldest frames until at most `frames` are queued.
    void LimitFramesInFlight(size_t frames);
    void DrawScene(const FrameView& view, int w, int h);
    void DrawUi(const FrameView& view, int w, int h);
    bool ReadBound(int x, int y, int w, int h, int fullW, int fullH, std::vector<uint8_t>& out);
    bool ReadBoundRgba(int x, int y, int w, int h, int fullW, int fullH,
                       std::vector<uint8_t>& rgba);
    bool ReadShown(int x, int y, int w, int h, bool settle, std::vector<uint8_t>& out);

    std::unique_ptr<Programs> programs_;
    std::unique_ptr<MeshCache> meshes_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<ScenePainter> scene_;
    std::unique_ptr<PostPass> post_;
    int preparedScene_ = -2;  // the scene and quality whose program variants were built
    Quality preparedQuality_ = Quality::Low;
    std::set<RenderTarget*> targets_;
    RenderTarget* readsShown_ = nullptr;  // a share's target, read from shown_ meanwhile
    std::vector<uint8_t> shown_;          // the view read for this frame's shares, RGBA
    int shownW_ = 0, shownH_ = 0;
    bool shownRead_ = false, shownLastReader_ = false;
    std::unique_ptr<RenderTarget> scaled_;  // the 3D view below full scale
    std::vector<uint8_t> readBuffer_;       // RGBA rows as the driver reads them
    float renderScale_ = 1.0f, dynamicScale_ = 1.0f;
    bool dynamic_ = false;
    double budgetMs_ = 1000.0 / 60.0, averageMs_ = 0, costMs_ = 0;
    bool software_ = false;
    int framesSinceChange_ = 0;
    // The last step down: the scale and the frame's time before it. A step that bought no
    // time is taken back, and none is tried again until frames are slower than `noGainMs_`.
    float scaleBeforeStep_ = 0;
    double msBeforeStep_ = 0, noGainMs_ = 0;
    bool onlyOnChange_ = false, redraw_ = true, lastDrawn_ = true;
    uint64_t lastFingerprint_ = 0;
    bool Unchanged(const FrameView& view);
    void SetDynamicScale(float scale);
    static constexpr size_t kFramesInFlight = 2;
    std::deque<void*> fences_;  // GLsync of the frames still queued
    RenderTarget* screenTarget_ = nullptr;
    int screenW_ = 1280, screenH_ = 720;
};

// Installs the renderer as the world's render device: it draws the view the
// world builds in every frame's render phase, for as long as it stays installed.
template <class AnyWorld>
void InstallRenderer(AnyWorld& world, GlRenderer& renderer) {
    world.renderer = &renderer;
}

}  // namespace gloam::gl
