/*
 * Opens the game's window with its OpenGL ES 3 context and lets it cover the display. Open has to
 * succeed before the size, full-screen and swap calls, which use the window without checking it.
 * Each step of Open stores what it got in a member, so after a failure halfway the destructor
 * undoes just the steps that were done, context first and SDL last. Full screen has two ways, and
 * covering_ remembers which one has to be undone.
 */
#include "backend/sdl/sdl_window.h"

#include <SDL_syswm.h>

#include <cstdlib>

namespace gloam {
namespace {

// A variable that is set but empty counts as not set.
bool Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// True unless the window is on an X server that no window manager serves (a
// bare Xvfb, a kiosk): such a server grants full screen only to a window that
// moves and sizes itself.
bool WindowManagerServes(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* d = info.info.x11.display;
    // True asks for an existing atom only, so None means that nobody has used this name on the
    // server yet.
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // An atom can outlive the program that made it, so the root window must also hold the
    // property. One item of type window is asked for; a property of another type comes back with a
    // count of 0.
    bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type,
                                    &format, &count, &after, &data) == Success &&
                 count == 1 && data;
    if (data) XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

}  // namespace

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialised_) SDL_Quit();
}

bool SdlWindow::Open(const WindowOptions& o, std::string& why) {
    // The hints are read while SDL starts its video, so they must be set before SDL_Init. A driver
    // or Wayland display named in the environment keeps its say.
    if (!Env("SDL_VIDEODRIVER") && !Env("WAYLAND_DISPLAY") && Env("DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // skip SDL's noisy Wayland attempt
    // One GL entry point for window and headless: contexts through EGL.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // The comma stores the reason first and then returns false.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return why = SDL_GetError(), false;
    initialised_ = true;
    // These attributes shape the window as well as the context, so they come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow("Gloam", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (!window_) return why = SDL_GetError(), false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return why = std::string("no OpenGL ES 3 context: ") + SDL_GetError(), false;
    SDL_GL_SetSwapInterval(1);
    // Opened in a window first: how to cover the display depends on who serves it.
    if (o.fullscreen) SetFullscreen(true);
    return true;
}

void SdlWindow::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

void SdlWindow::SetFullscreen(bool on) {
    if (on == full_) return;
    full_ = on;
    SDL_Rect display{};
    int index = SDL_GetWindowDisplayIndex(window_);
    // The bounds are asked for only when no window manager serves; if they cannot be had, the
    // ordinary full-screen request below is tried instead.
    if (on && !WindowManagerServes(window_) &&
        SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) == 0) {
        // Saved before the border goes and the window moves, so that leaving full screen can put
        // both back.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        covering_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        SDL_RaiseWindow(window_);
    } else if (!on && covering_) {
        // Leaving goes by how the display was covered, without asking again whether a window
        // manager serves.
        covering_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    } else {
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

// Looks at the environment only; whether the display answers shows when the window is opened. The
// reason is optional, so why may be null.
bool DisplayAvailable(std::string* why) {
    if (Env("DISPLAY") || Env("WAYLAND_DISPLAY") || Env("SDL_VIDEODRIVER")) return true;
    if (why) *why = "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
    return false;
}

}  // namespace gloam
