#pragma once
// The game in a browser page: one SDL window on the page's canvas, the GL
// renderer on WebGL 2, the browser's OpenAL, and a frame per animation frame
// of the page instead of the desktop loop. The canvas follows the page's
// size; a hidden page (another app, another tab) pauses the game.

#include <SDL.h>

#include <memory>
#include <string>

#include "backend/al/al_audio_device.h"
#include "backend/gl/gl_renderer.h"
#include "backend/sdl/focus_pause.h"
#include "backend/sdl/sdl_input.h"
#include "backend/web/web_packs.h"
#include "backend/web/web_storage.h"
#include "engine/core/world.h"

namespace gloam::web {

class WebGame {
public:
    // Null (with the reason) when the page has no WebGL 2.
    static std::unique_ptr<WebGame> Start(std::string* why);
    ~WebGame();
    void Frame();
    void SetVisible(bool visible);
    // The phone's back gesture (the page's history went back).
    void PressBack();
    // Shows the pause panel in a level (the phone turned upright covers the game).
    void PauseOnReturn();
    // The canvas's GL context went away (or came back).
    void SetContextLost(bool lost) { contextLost_ = lost; }
    World& world() { return *world_; }
    int DrawableWidth() const { return drawW_; }
    int DrawableHeight() const { return drawH_; }
    // Recent frames, averaged: the time from one frame's start to the next, and the page
    // thread's own work in it.
    double AverageFrameMs() const { return frameMs_; }
    double AverageCpuMs() const { return cpuMs_; }
    // The share of the screen the 3D view is drawn at now (below 1 on a software renderer).
    float ViewScale() const { return renderer_->ViewScale(); }

private:
    WebGame() = default;
    void FollowPageSize();
    void Vibrate(double now);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<gl::GlRenderer> renderer_;
    std::unique_ptr<World> world_;
    std::unique_ptr<AlAudioDevice> sound_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<FocusPause> focus_;
    std::unique_ptr<WebStorage> storage_;
    std::unique_ptr<ContentPacks> packs_;
    int pageW_ = 0, pageH_ = 0, drawW_ = 0, drawH_ = 0;
    bool visible_ = true, contextLost_ = false, first_ = true, mouseUsed_ = false;
    bool softwareView_ = false;  // the page draws without a GPU: the view follows the budget
    int scene_ = -1;
    double last_ = 0, lastStart_ = 0, frameMs_ = 0, cpuMs_ = 0;
    double vibratingUntil_ = 0;
};

}  // namespace gloam::web
