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
    // Full screen covers the window's display; off gives back the window as it was.
    void SetFullscreen(bool on);
    bool IsFullscreen() const { return full_; }
    void Swap();
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool initialised_ = false;
    bool full_ = false;
    // Without a window manager nobody answers a full-screen request, so the
    // window itself is made borderless and laid over the display.
    bool covering_ = false;
    SDL_Rect windowed_{};
};

// True when a window can be tried: a display is named, or SDL was told a driver.
bool DisplayAvailable(std::string* why);

}  // namespace gloam
