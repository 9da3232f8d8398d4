#pragma once
// The OpenGL ES 3 renderer: primitive meshes with procedural materials in
// the dark (weak ambient, the camera's flashlight, flickering point and spot
// lights, distance fog), then the on-screen elements. It draws into the
// window's framebuffer or into off-screen targets with the same code.
// Needs a current GL context for its whole life.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/devices/render_device.h"

namespace gloam {
class Camera;
class World;
}  // namespace gloam

namespace gloam::gl {

class MeshCache;
class Programs;
class ScenePainter;
class TextAtlas;
class UiPainter;

class GlRenderer final : public RenderDevice {
public:
    // Null, with the reason in `error`, when shaders fail to build.
    static std::unique_ptr<GlRenderer> Create(std::string* error = nullptr);
    ~GlRenderer() override;

    // The screen: the window's framebuffer (0) at its drawable size.
    void SetScreenSize(int width, int height);
    // Makes an off-screen target the screen instead (headless); null: the window.
    void SetScreenTarget(RenderTarget* target);
    int ScreenWidth() const;
    int ScreenHeight() const;

    // One frame as the player sees it: the main camera, then the UI.
    void DrawFrame(World& world) override;
    // The camera that draws to the screen: tagged "MainCamera" first, else
    // any live camera without a target. Null when there is none.
    static Camera* MainCamera(World& world);

    bool RenderCamera(World& world, Camera& camera, RenderTarget* target) override;
    bool ReadPixels(RenderTarget& source, int x, int y, int w, int h,
                    std::vector<uint8_t>& out) override;
    void ReleaseTarget(RenderTarget& target) override;
    // Reads the screen (whichever it is), rows top row first.
    bool ReadScreen(int x, int y, int w, int h, std::vector<uint8_t>& out);

    long framesDrawn = 0;

private:
    GlRenderer();
    // Binds the framebuffer of a target (creating it), or of the screen.
    bool Bind(RenderTarget* target, int& w, int& h);
    void DrawScene(World& world, Camera& camera, int w, int h);
    void DrawUi(World& world, int w, int h);
    bool ReadBound(int x, int y, int w, int h, int fullW, int fullH, std::vector<uint8_t>& out);

    std::unique_ptr<Programs> programs_;
    std::unique_ptr<MeshCache> meshes_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<ScenePainter> scene_;
    int preparedScene_ = -2;  // the scene whose program variants were built
    std::set<RenderTarget*> targets_;
    RenderTarget* screenTarget_ = nullptr;
    int screenW_ = 1280, screenH_ = 720;
};

// Installs the renderer as the world's render device and draws a frame in
// every frame's render phase, for as long as it stays installed.
void InstallRenderer(World& world, GlRenderer& renderer);

}  // namespace gloam::gl
