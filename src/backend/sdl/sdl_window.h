#pragma once
// The game's window with its OpenGL ES 3 context (through EGL, the same
// entry point as the off-screen context).

#include <SDL.h>

#include <string>

namespace gloam {

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
};

class SdlWindow {
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // False with the reason in why when no window or context could be had.
    bool Open(const WindowOptions& o, std::string& why);
    void DrawableSize(int& w, int& h) const;
    void ToggleFullscreen();
    void Swap();
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool initialised_ = false;
};

// True when a window can be tried: a display is named, or SDL was told a driver.
bool DisplayAvailable(std::string* why);

}  // namespace gloam
