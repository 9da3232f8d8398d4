// The browser page's entry: loads the stored progress, then runs the game one
// frame per animation frame. The page script (page.js) calls the exports.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include "backend/web/web_game.h"
#ifdef GLOAM_WEB_TEST_HOOK
#include "backend/web/web_test_state.h"
#endif
#include "engine/services/player_settings.h"

namespace {

std::unique_ptr<gloam::web::WebGame> gGame;

void OneFrame() {
    if (gGame) gGame->Frame();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (gGame) gGame->SetVisible(!e->hidden);
    return EM_FALSE;
}

}  // namespace

extern "C" {

// Called by the page once the stored files are in place.
EMSCRIPTEN_KEEPALIVE void gloam_web_start() {
    std::string why;
    gGame = gloam::web::WebGame::Start(&why);
    if (!gGame) {
        std::fprintf(stderr, "gloam: the game cannot start here: %s\n", why.c_str());
        EM_ASM({ Module.gloamShowMessage("This browser cannot run Gloam: " + UTF8ToString($0)); },
               why.c_str());
        return;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    emscripten_set_main_loop(&OneFrame, 0, 0);
}

// Whether the player's Full screen setting is on: the page asks for it on a tap.
EMSCRIPTEN_KEEPALIVE int gloam_web_fullscreen_wanted() {
    return gGame && gloam::SettingOn(gGame->world().prefs(), gloam::SettingKeys::kFullScreen) ? 1
                                                                                              : 0;
}

EMSCRIPTEN_KEEPALIVE void gloam_web_pause() {
    if (gGame) gGame->PauseOnReturn();
}

EMSCRIPTEN_KEEPALIVE void gloam_web_back() {
    if (gGame) gGame->PressBack();
}

EMSCRIPTEN_KEEPALIVE void gloam_web_context_lost(int lost) {
    if (gGame) gGame->SetContextLost(lost != 0);
}

#ifdef GLOAM_WEB_TEST_HOOK
// The test build's exports (test_hook.js and the tests read them); a normal build has none.

// A screenshot through the game's capture, offered as a download when written.
EMSCRIPTEN_KEEPALIVE int gloam_web_capture(int width, int height) {
    return gGame && gloam::web::CaptureScreenshot(gGame->world(), width, height) ? 1 : 0;
}

// A jolt asked for as a scare or a shake asks for one: the page's vibration path, tested.
EMSCRIPTEN_KEEPALIVE void gloam_web_test_rumble(float strength, float seconds) {
    if (gGame) gGame->world().input().RequestRumble(strength, seconds);
}

// The state tests read: the scene, the player and every on-screen element.
EMSCRIPTEN_KEEPALIVE const char* gloam_web_test_state() {
    static std::string json;
    json = gGame ? gloam::web::TestStateJson(gGame->world(), gGame->DrawableWidth(),
                                             gGame->DrawableHeight(), gGame->AverageFrameMs(),
                                             gGame->AverageCpuMs(), gGame->ViewScale())
                 : std::string("null");
    return json.c_str();
}
#endif

}  // extern "C"

int main() {
    // Stored progress first: the game opens its preferences when it starts.
    EM_ASM({
        Module.gloamMountStorage(
            "/gloam", function() { Module._gloam_web_start(); });
    });
    return 0;
}
