#include "backend/web/web_game.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>

#include "backend/game_setup.h"
#include "engine/services/content.h"
#include "engine/services/player_settings.h"
#include "engine/services/sound_files.h"
#include "engine/ui/ui_layout.h"
#include "platform/ui.h"

namespace gloam::web {
namespace {

void PageSize(int& w, int& h) {
    w = EM_ASM_INT({ return Math.max(16, window.innerWidth | 0); });
    h = EM_ASM_INT({ return Math.max(16, window.innerHeight | 0); });
}

// A frame slower than this is a hitch (a level loading, a tab coming back), not its cost.
constexpr double kHitchMs = 100.0;

// The address may choose the first level and fix the 3D view's scale, as the desktop's
// --scene and --render-scale do: a designer opens one level, a benchmark pins the view.
GameOptions PageOptions() {
    GameOptions o;
    o.scene = EM_ASM_INT({
        var v = parseInt(new URLSearchParams(location.search).get("scene"), 10);
        return v >= 0 ? v : 0;
    });
    o.renderScale = float(EM_ASM_DOUBLE({
        var v = parseFloat(new URLSearchParams(location.search).get("render-scale"));
        return v >= 0.25 && v <= 1 ? v : 0;
    }));
    return o;
}

// WebGL hides the renderer's name; the debug extension, where the browser offers it, tells
// whether the page is drawn by a software rasteriser.
bool SoftwareRendererInPage() {
    return EM_ASM_INT({
               var gl = GLctx;
               var ext = gl && gl.getExtension("WEBGL_debug_renderer_info");
               var name = ext ? String(gl.getParameter(ext.UNMASKED_RENDERER_WEBGL)) : "";
               var soft = new RegExp("SwiftShader|llvmpipe|softpipe|Software");
               return soft.test(name) ? 1 : 0;
           }) != 0;
}

}  // namespace

std::unique_ptr<WebGame> WebGame::Start(std::string* why) {
    std::unique_ptr<WebGame> g(new WebGame);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return *why = SDL_GetError(), nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    PageSize(g->pageW_, g->pageH_);
    g->window_ =
        SDL_CreateWindow("Gloam", 0, 0, g->pageW_, g->pageH_,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!g->window_) return *why = SDL_GetError(), nullptr;
    g->context_ = SDL_GL_CreateContext(g->window_);
    if (!g->context_) return *why = std::string("no WebGL 2: ") + SDL_GetError(), nullptr;
    std::string error;
    g->renderer_ = gl::GlRenderer::Create(&error);
    if (!g->renderer_) return *why = "the renderer did not start: " + error, nullptr;

    WorldOptions options;
    options.dataDir = kDataDir;
    g->world_ = std::make_unique<World>(options);
    World& world = *g->world_;
    // The browser starts the sound once the player first touches the page.
    g->sound_ = AlAudioDevice::Open(world);
    gl::InstallRenderer(world, *g->renderer_);
    g->input_ = std::make_unique<SdlInput>(world);
    g->input_->SetWindow(g->window_);
    g->focus_ = std::make_unique<FocusPause>(world, *g->input_);
    g->storage_ = std::make_unique<WebStorage>(kDataDir);
    // Links open in a new tab rather than replacing the game.
    world.linkOpener = [](const std::string& link) {
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, link.c_str());
        return true;
    };
    GameOptions game = PageOptions();
    PrepareGame(world, game);
    g->packs_ = std::make_unique<ContentPacks>(world, ContentDir(), DefaultSoundsDir());
    if (game.renderScale > 0) {
        g->renderer_->SetRenderScale(game.renderScale);
    } else if (SoftwareRendererInPage()) {
        g->softwareView_ = true;
        g->renderer_->SetDynamicResolution(true);
        world.Info(
            "RENDER: the page draws without a GPU: the 3D view's resolution follows the "
            "frame's budget");
    }
    g->last_ = emscripten_get_now();
    return g;
}

WebGame::~WebGame() {
    world_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void WebGame::FollowPageSize() {
    int w = 0, h = 0;
    PageSize(w, h);
    if (w != pageW_ || h != pageH_) {
        pageW_ = w;
        pageH_ = h;
        SDL_SetWindowSize(window_, w, h);
    }
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    renderer_->SetScreenSize(drawW_, drawH_);
    // The HUD's corners keep clear of a notch and rounded corners: the page's safe area, in
    // CSS pixels, into screen pixels.
    InputState& in = world_->input();
    float density = float(drawH_) / float(std::max(pageH_, 1));
    auto inset = [&](int side) {
        return density * float(EM_ASM_DOUBLE({ return Module.gloamSafeArea($0); }, side));
    };
    in.safeArea = {inset(0), inset(1), inset(2), inset(3)};
    in.pixelsPerPoint = density;
}

void WebGame::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    focus_->SetFocused(visible);
    last_ = emscripten_get_now();
    if (visible) PauseOnReturn();
}

// Back from another app or tab in the middle of a level, the player finds the game paused,
// not a ghost already at them: the HUD's pause button is pressed for them.
void WebGame::PauseOnReturn() {
    if (TopModalPanel(*world_)) return;  // a panel is up already
    for (GameObject* o : world_->Objects()) {
        Button* b = o->FindPtr<Button>();
        if (!b || !o->ActiveInScene()) continue;
        for (const Binding& bound : b->Bindings())
            if (bound.label.ends_with(":Pause.OnButtonPress")) {
                b->Press();
                return;
            }
    }
}

void WebGame::PressBack() {
    // The phone's back gesture is the game's back key, pressed and let go.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
}

// Scares and shakes are felt where the browser vibrates and the player's setting allows; a
// jolt asked for while one is felt adds nothing.
void WebGame::Vibrate(double now) {
    InputState::RumbleRequest r = world_->input().TakeRumble();
    if (r.strength <= 0 || now < vibratingUntil_) return;
    if (!SettingOn(world_->prefs(), SettingKeys::kVibration)) return;
    int ms = std::clamp(int(r.seconds * 1000.0f * std::min(1.0f, 0.4f + r.strength)), 20, 1500);
    vibratingUntil_ = now + ms;
    EM_ASM({ Module.gloamVibrate($0); }, ms);
}

void WebGame::Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            input_->ReleaseAll();  // keys held when the page lost focus are let go
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) mouseUsed_ = true;
        input_->Handle(e);
    }
    if (!visible_ || contextLost_) return;
    FollowPageSize();
    packs_->BeforeFrame();
    double now = emscripten_get_now();
    float dt = std::clamp(float((now - last_) / 1000.0), 0.0f, 0.1f);
    last_ = now;
    world_->Frame(dt);
    // GL calls only queue the drawing; nothing here waits for it. The time from one frame's
    // start to the next is the frame's cost as the desktop loop measures its own (the drawing
    // held back by the frames in flight), and the view's size follows it without a GPU.
    double spent = emscripten_get_now() - now;
    double interval = now - lastStart_;
    lastStart_ = now;
    if (!first_ && interval < kHitchMs) {
        // The quality is picked from it, and on a software renderer the view's size.
        renderer_->ReportFrameTime(interval);
        frameMs_ = frameMs_ <= 0 ? interval : frameMs_ * 0.95 + interval * 0.05;
        cpuMs_ = cpuMs_ <= 0 ? spent : cpuMs_ * 0.95 + spent * 0.05;
    }
    // Each level finds its own view size, from full: a cheap room after a dear one goes back up.
    if (softwareView_ && world_->activeBuildIndex() != scene_) {
        scene_ = world_->activeBuildIndex();
        renderer_->SetDynamicResolution(true);
    }
    Vibrate(now);
    // A browser locks the pointer only for a mouse click; fingers never ask for it.
    input_->AfterFrame(mouseUsed_);
    storage_->AfterFrame();
    if (first_) {
        first_ = false;
        char line[96];
        std::snprintf(line, sizeof line, "APP: first frame on screen %.0f ms after the page opened",
                      now);
        world_->Info(line);
        EM_ASM({ Module.gloamFirstFrame($0); }, now);
    }
}

}  // namespace gloam::web
