#include "backend/sdl/sdl_window.h"

#include <cstdlib>

namespace gloam {
namespace {

bool Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialised_) SDL_Quit();
}

bool SdlWindow::Open(const WindowOptions& o, std::string& why) {
    if (!Env("SDL_VIDEODRIVER") && !Env("WAYLAND_DISPLAY") && Env("DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // skip SDL's noisy Wayland attempt
    // One GL entry point for window and headless: contexts through EGL.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return why = SDL_GetError(), false;
    initialised_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Gloam", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (!window_) return why = SDL_GetError(), false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return why = std::string("no OpenGL ES 3 context: ") + SDL_GetError(), false;
    SDL_GL_SetSwapInterval(1);
    return true;
}

void SdlWindow::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

void SdlWindow::ToggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

bool DisplayAvailable(std::string* why) {
    if (Env("DISPLAY") || Env("WAYLAND_DISPLAY") || Env("SDL_VIDEODRIVER")) return true;
    if (why) *why = "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
    return false;
}

}  // namespace gloam
