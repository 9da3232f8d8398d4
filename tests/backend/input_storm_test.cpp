// The input storm: random keys, mouse buttons and drags, up to five fingers,
// gamepad sticks and buttons, focus lost and regained, resizes and the app sent away and back, fed
// at 60 frames a second of game time through the SDL input path into every shipped scene. Checked
// every frame: no warning in the log, no failed load, the player inside the level's walls and above
// its floor, at most one modal panel taking pointers, the ads service's counts consistent.
// GLOAM_STORM_FRAMES sets the frames per scene (10,000 by default), GLOAM_STORM_SCENES which.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "backend/ads/local_ads.h"
#include "backend/sdl/focus_pause.h"
#include "backend/sdl/sdl_input.h"
#include "engine/scene/loader.h"
#include "engine/ui/prompt_shortcut.h"
#include "engine/ui/ui_layout.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Drives the game with seeded random SDL events, scene by scene, and ends the run when a per-frame
// check fails. Each pass of the storm loop sends the button and finger ups owed from the pass
// before, adds up to three new events, runs one frame if the game has focus, then checks the
// world. Events go through one function that updates the focus state before the input path sees
// them. The box of static colliders is measured again when the active build index changes, because
// the input itself can load scenes. Distance walked and scenes loaded show that the input had an
// effect.
struct Bounds {
    // The corners start inside out, so the first point added replaces both. Until then the box
    // means nothing and empty must be tested first.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool empty = true;
    void Add(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        empty = false;
    }
};

// The box around the level's static geometry: its walls and its floor.
Bounds LevelBounds(World& w) {
    Bounds b;
    for (GameObject* o : w.Objects())
        for (auto& c : o->Components()) {
            auto* box = dynamic_cast<BoxCollider*>(c.get());
            // A collider marked as zone or body, or one that is not live, is left out so that it
            // cannot widen the box the player is held to.
            if (!box || box->isZone || box->isBody || !box->IsLive()) continue;
            Vec3 h = box->halfExtents;
            // The three low bits of k pick the sign on each axis: k = 5 gives +x, -y, +z. The
            // corners are transformed one by one because on a rotated object any of them may be
            // the outermost.
            for (int k = 0; k < 8; ++k)
                b.Add(o->TransformPoint(box->center + Vec3{k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y,
                                                           k & 4 ? h.z : -h.z}));
        }
    return b;
}

GameObject* Player(World& w) {
    // The first active object with the tag wins. Null is a normal result, for a scene without a
    // player, and Check then skips the position rules.
    for (GameObject* o : w.Objects())
        if (o->HasTag("Player") && o->ActiveInScene()) return o;
    return nullptr;
}

int ModalsTakingPointers(World& w) {
    int n = 0;
    for (GameObject* o : PointerReachable(w))
        if (auto* e = o->FindPtr<UiElement>(); e && e->modal && e->IsLive()) ++n;
    return n;
}

// GLOAM_STORM_SCENES names the build indices to storm ("3,7,12"), so that a
// long run can be shared among processes; all shipped scenes by default.
bool StormsScene(int buildIndex) {
    const char* env = std::getenv("GLOAM_STORM_SCENES");
    if (!env || !*env) return true;
    // Commas are put around both the list and the number, so that 1 does not match inside 12:
    // ",1," is not in ",3,7,12,". The list must have no spaces, or the number after one is not
    // found.
    std::string list = std::string(",") + env + ",";
    return list.find("," + std::to_string(buildIndex) + ",") != std::string::npos;
}

long StormFrames() {
    const char* env = std::getenv("GLOAM_STORM_FRAMES");
    // Text that is no number reads as 0 and is raised to 1, so at least one frame runs.
    return env ? std::max(1L, std::atol(env)) : 10000;
}

class InputStorm : public WorldTest {
protected:
    void SetUp() override {
        // The last argument 0 keeps a video driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        window_ = SDL_CreateWindow("storm", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        auto ads = std::make_unique<LocalAds>(world());
        // The plain pointer is taken before ownership moves to the world. It is for looking only
        // and must not be deleted here.
        ads_ = ads.get();
        world().SetAds(std::move(ads));
        InstallPromptShortcut(world());
        loader_.Install(world());
        // This failure is not fatal: the storm goes on after it, and the test is still marked as
        // failed.
        world().onLoadFailed = [this](int index, const std::vector<std::string>& problems) {
            ADD_FAILURE() << "build index " << index
                          << " failed to load: " << (problems.empty() ? "" : problems[0]);
        };
        input_ = std::make_unique<SdlInput>(world());
        input_->SetWindow(window_);
        focus_ = std::make_unique<FocusPause>(world(), *input_);
    }
    void TearDown() override {
        // The reverse of SetUp: the focus object was given a reference to the input, and the input
        // was given the window, so each goes before what it uses.
        focus_.reset();
        input_.reset();
        // This also runs when SetUp skipped or failed early, with the window still null.
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The focus state changes first, then the input path gets the same event, whatever its type.
    // Going to the background counts as losing focus and coming back as gaining it.
    void Send(SDL_Event e) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            focus_->SetFocused(false);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            focus_->SetFocused(true);
        if (e.type == SDL_APP_WILLENTERBACKGROUND) focus_->SetFocused(false);
        if (e.type == SDL_APP_DIDENTERFOREGROUND) focus_->SetFocused(true);
        input_->Handle(e);
    }

    // One random event, as a player, a phone or a window manager would send it.
    void RandomEvent() {
        static const SDL_Keycode kKeys[] = {SDLK_w,     SDLK_a,    SDLK_s,      SDLK_d,
                                            SDLK_UP,    SDLK_DOWN, SDLK_LEFT,   SDLK_RIGHT,
                                            SDLK_SPACE, SDLK_f,    SDLK_RETURN, SDLK_ESCAPE,
                                            SDLK_e,     SDLK_TAB,  SDLK_LSHIFT};
        // The size is asked for anew with each event, since an earlier one may have resized the
        // window.
        int w = 1, h = 1;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_Event e{};
        // Out of 1000 rolls about 300 are keys, 250 mouse, 90 gamepad, 345 touch, and 5 each
        // resizes, focus changes and app switches. The last three are rare because they disturb
        // everything else. Ups are not matched to downs, so a key or finger may come up without
        // having gone down.
        int roll = int(random_() % 1000);
        if (roll < 300) {
            e.type = random_() % 2 ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = kKeys[random_() % std::size(kKeys)];
            e.key.repeat = random_() % 8 == 0;
        } else if (roll < 550) {
            e.type = random_() % 3 == 0 ? SDL_MOUSEMOTION
                                        : (random_() % 2 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
            // Positions reach 20 pixels past each edge: at a width of 1280, x runs from -20 to
            // 1299.
            int x = int(random_() % uint32_t(w + 40)) - 20,
                y = int(random_() % uint32_t(h + 40)) - 20;
            if (e.type == SDL_MOUSEMOTION) {
                e.motion.x = x, e.motion.y = y;
                e.motion.xrel = int(random_() % 81) - 40, e.motion.yrel = int(random_() % 81) - 40;
            } else {
                e.button.x = x, e.button.y = y;
                e.button.button = Uint8(1 + random_() % 3);
                // Half the presses are clicks: up again on the same spot next frame.
                if (e.type == SDL_MOUSEBUTTONDOWN && random_() % 2) {
                    SDL_Event up = e;
                    up.type = SDL_MOUSEBUTTONUP;
                    taps_.push_back(up);
                }
            }
        } else if (roll < 640) {
            // A gamepad: sticks, triggers and buttons, as SDL reports them.
            if (random_() % 2) {
                e.type = SDL_CONTROLLERAXISMOTION;
                e.caxis.axis = Uint8(random_() % SDL_CONTROLLER_AXIS_MAX);
                // The modulo covers the full signed 16-bit range, -32768 to 32767.
                e.caxis.value = Sint16(int(random_() % 65536) - 32768);
            } else {
                e.type = random_() % 2 ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
                e.cbutton.button = Uint8(random_() % SDL_CONTROLLER_BUTTON_MAX);
            }
        } else if (roll < 985) {
            int r = int(random_() % 3);
            e.type = r == 0 ? SDL_FINGERDOWN : r == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
            e.tfinger.fingerId = SDL_FingerID(random_() % 5);
            // SDL gives finger positions as fractions of the window, so -0.05 to 1.049 also lands
            // a little outside it.
            e.tfinger.x = float(random_() % 1100) / 1000.0f - 0.05f;
            e.tfinger.y = float(random_() % 1100) / 1000.0f - 0.05f;
            e.tfinger.dx = float(int(random_() % 201) - 100) / 2000.0f;
            e.tfinger.dy = float(int(random_() % 201) - 100) / 2000.0f;
            if (e.type == SDL_FINGERDOWN && random_() % 2) {
                SDL_Event up = e;
                up.type = SDL_FINGERUP;
                taps_.push_back(up);
            }
        } else if (roll < 990) {
            // The new size is 200 to 1999 by 150 to 1149 pixels, so tall and wide shapes both
            // occur.
            SDL_SetWindowSize(window_, 200 + int(random_() % 1800), 150 + int(random_() % 1000));
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        } else if (roll < 995) {
            e.type = SDL_WINDOWEVENT;
            e.window.event =
                random_() % 2 ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
        } else {
            e.type = random_() % 2 ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
        }
        Send(e);
    }

    void Check(long frame, int scene) {
        std::string where = "scene " + std::to_string(scene) + ", frame " + std::to_string(frame);
        // A hint pressed again before its next advertisement has loaded fails,
        // as the game means it to, with its one warning; nothing else may warn.
        const char* adFailed = "The ad did not finish due to an error.";
        ASSERT_EQ(Warnings() - Warnings(adFailed), 0)
            << where << ": " << log().History().back().text;
        if (world().activeBuildIndex() != boundsScene_) {
            boundsScene_ = world().activeBuildIndex();
            bounds_ = LevelBounds(world());
        }
        if (GameObject* p = Player(world()); p && !bounds_.empty) {
            Vec3 at = p->Position();
            if (havePlace_) travelled_ += (at - lastPlace_).Length();
            lastPlace_ = at;
            havePlace_ = true;
            constexpr float kSlack = 0.5f;
            ASSERT_GE(at.y, bounds_.lo.y - kSlack) << where << ": below the floor";
            ASSERT_TRUE(at.x >= bounds_.lo.x - kSlack && at.x <= bounds_.hi.x + kSlack &&
                        at.z >= bounds_.lo.z - kSlack && at.z <= bounds_.hi.z + kSlack)
                << where << ": outside the walls at " << at.x << ", " << at.z;
        }
        ASSERT_LE(ModalsTakingPointers(world()), 1) << where;
        ASSERT_GE(ads_->Calls(), adsCalls_) << where << ": the ads call count went back";
        adsCalls_ = ads_->Calls();
        if (ads_->Showing()) {
            ASSERT_TRUE(ads_->Card().IsAlive()) << where << ": a show without its card";
        }
        ASSERT_LE(ads_->QueuedNotifications(), 16u) << where;
        ASSERT_LE(ads_->ListenerCount(), 64u) << where << ": listeners pile up";
    }

    void Storm(int scene) {
        // Scene 3 always starts from seed 1003, whichever scenes ran before it.
        random_.seed(uint32_t(1000 + scene));
        ASSERT_TRUE(world().LoadNow(scene));
        const long frames = StormFrames();
        // The count has no step here: it rises at the end of the body, so passes without focus do
        // not use up frames.
        for (long n = 0; n < frames;) {
            std::vector<SDL_Event> taps;
            // The list is emptied before new events are made, so an up queued by RandomEvent below
            // waits for the next pass. Sent at once, it would give the game no frame between press
            // and release.
            taps.swap(taps_);
            for (const SDL_Event& e : taps) Send(e);
            int events = int(random_() % 4);
            for (int i = 0; i < events; ++i) RandomEvent();
            if (!focus_->Focused()) {
                // Away: no frames run, as in the game; the storm brings it back soon.
                if (random_() % 4 == 0) Send(FocusGained());
                continue;
            }
            int before = world().activeBuildIndex();
            world().Frame(1.0f / 60);
            // Only a change of index counts as a load; loading the same scene again does not show
            // here.
            if (world().activeBuildIndex() != before) {
                ++loads_;
                havePlace_ = false;
            }
            input_->AfterFrame(focus_->Focused());
            Check(n, scene);
            // A failed ASSERT in Check returns from Check alone, so the loop has to ask for it.
            if (HasFatalFailure()) return;
            ++n;
        }
        // The storm reached the game: the player walked, or the menu's buttons loaded scenes.
        std::printf("storm: scene %d: %ld frames, %.0f m walked, %d scene loads\n", scene, frames,
                    double(travelled_), loads_);
        // Either sign is enough, since a menu without a player can only show scene loads.
        EXPECT_TRUE(travelled_ > 1 || loads_ > 0)
            << "scene " << scene << ": the input changed nothing";
        // One fixture serves the scenes in turn, so the totals are cleared for the next.
        travelled_ = 0;
        loads_ = 0;
        havePlace_ = false;
    }

    // The game starts at the menu, which starts the ads service. A share whose first scene is a
    // level starts there too, quietly, until the ads have loaded: its level then meets the
    // service as a player coming from the menu does.
    void StartAtTheMenu() {
        ASSERT_TRUE(world().LoadNow(0));
        auto loaded = [&] {
            for (auto& [name, placement] : ads_->config().placements)
                if (!ads_->IsReady(name)) return false;
            return true;
        };
        for (int n = 0; n < 600 && !loaded(); ++n) world().Frame(1.0f / 60);
        ASSERT_TRUE(loaded()) << "the menu did not load the ads";
        ASSERT_EQ(Warnings(), 0) << log().History().back().text;
    }

    static SDL_Event FocusGained() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        return e;
    }

    SDL_Window* window_ = nullptr;
    LocalAds* ads_ = nullptr;
    SceneLoader loader_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<FocusPause> focus_;
    std::mt19937 random_;
    std::vector<SDL_Event> taps_;  // ups that finish this frame's clicks, sent next frame
    Bounds bounds_;
    int boundsScene_ = -1;
    long adsCalls_ = 0;
    float travelled_ = 0;
    Vec3 lastPlace_{};
    bool havePlace_ = false;
    int loads_ = 0;
};

// The scene list is shared among kShares tests (build index modulo kShares), so that
// ctest -j storms them side by side.
constexpr int kShares = 11;

class InputStormShare : public InputStorm, public ::testing::WithParamInterface<int> {};

TEST_P(InputStormShare, ItsScenesHoldTheirInvariants) {
    SceneIndex index;
    std::vector<SceneProblem> problems;
    ASSERT_TRUE(index.Read(loader_.ScenesDir() + "/index.json", problems));
    ASSERT_FALSE(index.scenes.empty());
    int stormed = 0;
    for (auto& [buildIndex, file] : index.scenes) {
        if (buildIndex % kShares != GetParam() || !StormsScene(buildIndex)) continue;
        if (stormed == 0 && buildIndex != 0) {
            StartAtTheMenu();
            if (HasFatalFailure()) return;
        }
        SCOPED_TRACE(file);
        Storm(buildIndex);
        if (HasFatalFailure()) return;
        ++stormed;
    }
    if (stormed == 0) GTEST_SKIP() << "no scene of this share in the list";
}

INSTANTIATE_TEST_SUITE_P(Scenes, InputStormShare, ::testing::Range(0, kShares));

}  // namespace
}  // namespace gloam::testing
