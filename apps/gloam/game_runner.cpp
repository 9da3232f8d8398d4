#include "game_runner.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>

#include "backend/al/al_audio_device.h"
#include "backend/gl/egl_context.h"
#include "backend/gl/gl_renderer.h"
#include "backend/sample_room.h"
#include "backend/sdl/focus_pause.h"
#include "backend/sdl/sdl_input.h"
#include "backend/sdl/sdl_window.h"
#include "engine/services/player_settings.h"
#include "frame_times.h"
#include "game_setup.h"
#include "platform/render.h"
#include "replay/live_recording.h"
#include "replay/replayer.h"

namespace gloam {
namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();

// From the process's start as the kernel counts it (loading the program
// included), else from when this file's statics were set up. A process that
// was a shell before it became the game (exec) started long before: then
// the statics' time is the honest one (loading never takes a second).
double MsSinceStart() {
    double sinceStatics =
        std::chrono::duration<double, std::milli>(Clock::now() - kProcessStart).count();
    std::ifstream stat("/proc/self/stat"), up("/proc/uptime");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    double uptime = 0;
    size_t close = text.rfind(')');
    if (close == std::string::npos || !(up >> uptime)) return sinceStatics;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(rest >> startTicks)) return sinceStatics;
    double sinceStart = (uptime - double(startTicks) / double(sysconf(_SC_CLK_TCK))) * 1000.0;
    return sinceStart - sinceStatics < 1000.0 ? sinceStart : sinceStatics;
}

// The game's start, recorded from before its first scene when asked: the
// random seed of the run, the preferences as they were, every input.
bool Start(World& world, InputFeed& feed, replay::LiveRecording& recording, const GameOptions& o,
           int width, int height) {
    uint64_t seed =
        o.seed ? o.seed : (uint64_t(std::random_device{}()) << 32) | std::random_device{}();
    SeedRandom(seed);
    PrepareWorld(world, o.dataRoot, o.adsFail);
    if (!o.recordFile.empty()) {
        std::string error;
        replay::LiveStart s{o.dataRoot, o.scene, width, height, o.adsFail, seed};
        if (!recording.Start(world, feed, o.recordFile, s, &error)) {
            std::fprintf(stderr, "gloam: %s\n", error.c_str());
            return false;
        }
    }
    LoadStartScene(world, o.scene);
    return true;
}

bool Finish(replay::LiveRecording& recording, const GameOptions& o) {
    if (!recording.active()) return true;
    if (recording.Finish()) {
        std::fprintf(stderr, "gloam: recorded the run in %s\n", o.recordFile.c_str());
        return true;
    }
    std::fprintf(stderr, "gloam: the recording %s could not be written\n", o.recordFile.c_str());
    return false;
}

// Program binaries live with the player's data, so later starts skip the compiler.
std::string ShaderCacheDir(const World& world) {
    return world.dataDir() + "/shader-cache";
}

// A scale given is kept; otherwise a software rasteriser (every pixel costs CPU
// time) lets the 3D view follow the frame's budget, in a window only.
void SetViewScale(World& world, gl::GlRenderer& renderer, const GameOptions& o, bool window) {
    if (o.renderScale > 0) {
        renderer.SetRenderScale(o.renderScale);
    } else if (window && gl::GlRenderer::SoftwareRasteriser()) {
        renderer.SetDynamicResolution(true);
        world.Info("RENDER: no GPU: the 3D view's resolution follows the frame's budget");
    }
}

// After the first frame: how long it took, and what building its shaders cost.
void ReportFirstFrame(World& world, const gl::GlRenderer& renderer, const char* where) {
    char line[96];
    std::snprintf(line, sizeof line, "APP: first frame %s %.0f ms after start", where,
                  MsSinceStart());
    world.Info(line);
    world.Info("RENDER: drawn by " + gl::GlRenderer::DeviceName());
    world.Info(renderer.ShaderReport());
}

// "APP: peak resident memory N MB" from the kernel's own count for this
// process (its VmHWM), which no parent's memory is folded into.
std::string PeakMemoryLine() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) {
            long kb = std::strtol(line.c_str() + 6, nullptr, 10);
            return "APP: peak resident memory " + std::to_string(kb / 1024) + " MB";
        }
    return "APP: peak resident memory unknown";
}

int RunHeadless(const GameOptions& o) {
    std::string error;
    auto context = gl::HeadlessContext::Create(&error);
    if (!context) {
        std::fprintf(stderr, "gloam: no off-screen OpenGL ES 3 context: %s\n", error.c_str());
        return 1;
    }
    World world(o.world);
    auto renderer = gl::GlRenderer::Create(&error, ShaderCacheDir(world));
    if (!renderer) {
        std::fprintf(stderr, "gloam: the renderer did not start: %s\n", error.c_str());
        return 1;
    }
    RenderTarget screen(o.width, o.height);
    renderer->SetScreenTarget(&screen);
    SetViewScale(world, *renderer, o, false);
    gl::InstallRenderer(world, *renderer);
    InputFeed feed(world);
    replay::LiveRecording recording;
    if (!Start(world, feed, recording, o, o.width, o.height)) return 1;
    long frames = o.frames < 0 ? 180 : o.frames;
    FrameTimes times;
    for (long i = 0; i < frames && !world.quitRequested(); ++i) {
        auto start = Clock::now();
        recording.BeforeFrame(1.0f / 60.0f, o.width, o.height);
        world.Frame(1.0f / 60.0f);
        recording.AfterFrame();
        if (i == 0) renderer->Finish();  // the driver compiles its shaders as it draws
        times.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (i == 0) ReportFirstFrame(world, *renderer, "drawn");
    }
    if (!Finish(recording, o)) return 1;
    world.Info("APP: ran " + std::to_string(world.frameCount()) + " frames headless");
    world.Info(PeakMemoryLine());
    world.Info(times.Summary());
    renderer->ReleaseTarget(screen);
    return 0;
}

void NoWindow(const std::string& why) {
    std::fprintf(
        stderr,
        "gloam: cannot open a window: %s.\n"
        "  To run without a window:   gloam --headless [--frames N]\n"
        "  Or start a virtual screen: Xvfb :99 -screen 0 1920x1080x24 & DISPLAY=:99 gloam\n",
        why.c_str());
}

int RunWindowed(const GameOptions& o) {
    SdlWindow win;
    std::string why;
    if (!win.Open({o.width, o.height, o.fullscreen}, why)) {
        NoWindow(why);
        return 1;
    }
    std::string error;
    World world(o.world);
    auto renderer = gl::GlRenderer::Create(&error, ShaderCacheDir(world));
    if (!renderer) {
        std::fprintf(stderr, "gloam: the renderer did not start: %s\n", error.c_str());
        return 1;
    }
    auto sound = AlAudioDevice::Open(world);
    gl::InstallRenderer(world, *renderer);
    SetViewScale(world, *renderer, o, true);
    // An idle screen (a menu waiting) is not drawn again until something on it changes.
    renderer->SetRedrawOnlyOnChange(true);
    SdlInput input(world);
    // Gamepads come and go while the game runs; none is needed.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        world.Warn(std::string("INPUT: no gamepads: ") + SDL_GetError());
    input.SetWindow(win.handle());
    int w, h;
    win.DrawableSize(w, h);
    replay::LiveRecording recording;
    if (!Start(world, input.feed(), recording, o, w, h)) return 1;

    renderer->SetScreenSize(w, h);
    FocusPause focus(world, input);
    // The full-screen setting and F11 agree: the setting moved in the options
    // changes the window, and F11 stores what it did.
    // --fullscreen holds for this run without changing the stored setting.
    bool fullSetting = SettingOn(world.prefs(), SettingKeys::kFullScreen);
    win.SetFullscreen(fullSetting || o.fullscreen);
    bool quit = false, first = true;
    FrameTimes times;
    auto last = Clock::now();
    const auto kFrame = std::chrono::microseconds(16667);
    for (long n = 0; !quit && !world.quitRequested() && (o.frames < 0 || n < o.frames);) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                fullSetting = !win.IsFullscreen();
                win.SetFullscreen(fullSetting);
                world.prefs().SetFloat(SettingKeys::kFullScreen.key, fullSetting ? 1.0f : 0.0f);
            }
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        focus.SetFocused(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        focus.SetFocused(true);
                        break;
                    default:
                        break;
                }
            }
            if (e.type == SDL_APP_WILLENTERBACKGROUND) focus.SetFocused(false);
            if (e.type == SDL_APP_DIDENTERFOREGROUND) focus.SetFocused(true);
            input.Handle(e);
            renderer->RequestRedraw();  // input, or the window uncovered or resized
        }
        if (bool now = SettingOn(world.prefs(), SettingKeys::kFullScreen); now != fullSetting) {
            fullSetting = now;
            win.SetFullscreen(now);
        }
        win.DrawableSize(w, h);
        renderer->SetScreenSize(w, h);
        if (!focus.Focused()) {
            world.Redraw();  // keep the window painted while it waits
            if (renderer->LastFrameDrawn()) win.Swap();
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            continue;
        }
        auto now = Clock::now();
        float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
        last = now;
        recording.BeforeFrame(dt, w, h);
        world.Frame(dt);
        recording.AfterFrame();
        bool drawn = renderer->LastFrameDrawn();
        if (drawn) win.Swap();
        ++n;
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - now).count();
        if (drawn) {
            times.Add(ms);
            renderer->ReportFrameTime(ms);
        }
        if (first) {
            first = false;
            ReportFirstFrame(world, *renderer, "on screen");
        }
        input.AfterFrame(focus.Focused());
        // Where swaps do not wait for the display (virtual screens) hold the pace at 60.
        auto spent = Clock::now() - now;
        if (spent < kFrame)
            SDL_Delay(Uint32(
                std::chrono::duration_cast<std::chrono::milliseconds>(kFrame - spent).count()));
    }
    world.Info(times.Summary());
    return Finish(recording, o) ? 0 : 1;
}

}  // namespace

int RunGame(const GameOptions& o) {
    if (o.headless) return RunHeadless(o);
    std::string why;
    if (!DisplayAvailable(&why)) {
        NoWindow(why);
        return 1;
    }
    return RunWindowed(o);
}

}  // namespace gloam
