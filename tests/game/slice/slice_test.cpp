// The first playable slice as it ships in data/: the menu, two levels, the end and the bonus room.
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/services/sound_files.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/level.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "support/shipped_game.h"

namespace gloam::testing {
namespace {

class SliceTest : public ShippedGameTest {
protected:
    SliceTest() { LoadSoundClips(world().assets(), DefaultSoundsDir(), world().log()); }
    void PressButton(const std::string& path) {
        Button* b = Find(path).FindPtr<Button>();
        ASSERT_NE(b, nullptr) << path;
        Press(*b);
        Frame();
    }
    GameObject& player() { return Find("Player"); }
    const Collider* playerCollider() { return player().FindPtr<Collider>(); }
    // Whether the player's capsule fits at `at` (level geometry and closed doors block it).
    bool Fits(Vec3 at) {
        return !world().physics().CapsuleOverlaps(0.35f, 1.8f, at, playerCollider());
    }

    void Hold(Key k, bool on) {
        bool& held = held_[int(k)];
        if (on && !held) KeyDown(k);
        if (!on && held) KeyUp(k);
        held = on;
    }
    void ReleaseKeys() {
        for (Key k : {Key::W, Key::A, Key::S, Key::D}) Hold(k, false);
    }
    // Which way along z the walk key, and along x the strafe key, take a
    // player who has not turned.
    float ForwardZ() {
        float z0 = player().Position().z;
        Hold(Key::W, true);
        Frames(3);
        ReleaseKeys();
        Frame();
        return player().Position().z > z0 ? 1.0f : -1.0f;
    }
    float RightX() {
        float x0 = player().Position().x;
        Hold(Key::D, true);
        Frames(3);
        ReleaseKeys();
        Frame();
        return player().Position().x > x0 ? 1.0f : -1.0f;
    }
    // Walks the player to `to` (x and z) with the keys a person holds, through
    // the character controller; false when something stops the player first.
    bool WalkTo(Vec3 to) {
        constexpr float kNear = 0.1f;
        if (forwardZ_ == 0) forwardZ_ = ForwardZ();
        if (rightX_ == 0) rightX_ = RightX();
        Vec3 last = player().Position();
        int still = 0;
        for (int frame = 0; frame < 1500; ++frame) {
            Vec3 at = player().Position();
            float dx = to.x - at.x, dz = to.z - at.z;
            bool moveX = std::abs(dx) > kNear, moveZ = std::abs(dz) > kNear;
            Hold(Key::D, moveX && dx * rightX_ > 0);
            Hold(Key::A, moveX && dx * rightX_ < 0);
            Hold(Key::W, moveZ && dz * forwardZ_ > 0);
            Hold(Key::S, moveZ && dz * forwardZ_ < 0);
            if (!moveX && !moveZ) break;
            Frame();
            still = Distance(player().Position(), last) < 1e-3f ? still + 1 : 0;
            if (still > 10) break;
            last = player().Position();
        }
        ReleaseKeys();
        Frame();
        Vec3 at = player().Position();
        return std::abs(to.x - at.x) <= 2 * kNear && std::abs(to.z - at.z) <= 2 * kNear;
    }

private:
    std::map<int, bool> held_;
    float forwardZ_ = 0;
    float rightX_ = 0;
};

TEST_F(SliceTest, EverySceneLoadsWithoutAProblem) {
    for (int index : {0, 1, 2, 3, 31}) {
        SCOPED_TRACE(index);
        log().ClearHistory();
        EXPECT_TRUE(world().LoadNow(index));
        for (auto& p : loader.LastProblems()) ADD_FAILURE() << p.Line();
        Frames(3);
        for (auto& e : log().History())
            if (e.level == LogLevel::Warning) ADD_FAILURE() << e.text;
    }
}

TEST(SliceValidate, GloamValidatePassesEverySliceScene) {
    std::string scenes = std::string(GLOAM_DATA_DIR) + "/scenes/";
    std::string cmd = std::string(GLOAM_GLOAM_EXE) + " validate";
    for (const char* f : {"menu.json", "level1.json", "level2.json", "end.json", "bonus.json"})
        cmd += " " + scenes + f;
    cmd += " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(pclose(p), 0) << out;
    EXPECT_NE(out.find("no problems"), std::string::npos) << out;
}

TEST_F(SliceTest, EveryMenuButtonLeadsWhereItSays) {
    struct Case {
        const char* button;
        const char* shows;  // "" when the button loads a scene instead
        const char* hides;
        int loads;  // build index loaded, -1 for none
    };
    const Case cases[] = {
        {"Menu/Main/OptionsButton", "Menu/Options", "Menu/Main", -1},
        {"Menu/Main/HandsButton", "Menu/HandPanel", "Menu/Main", -1},
        {"Menu/Main/DevelopersButton", "Devs/DevsPanel", "", -1},
        {"Menu/Main/StarButton", "Menu/StarPanel", "Menu/Main", -1},
        {"Menu/Options/Level1", "", "", 1},
        {"Menu/Options/Reset", "", "", 0},
        {"Menu/Main/Continue", "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(world().LoadNow(0));
        Frame();
        if (std::string(c.button).find("Options/") != std::string::npos)
            PressButton("Menu/Main/OptionsButton");
        GameObject& b = Find(c.button);
        ASSERT_TRUE(b.ActiveInScene());
        PressButton(c.button);
        Frame();
        if (*c.shows) {
            EXPECT_TRUE(Shown(c.shows));
        }
        if (*c.hides) {
            EXPECT_FALSE(Shown(c.hides));
        }
        if (c.loads >= 0) {
            EXPECT_EQ(ActiveScene().buildIndex, c.loads);
        }
    }
    // The knock and the strike of the menu hand come with each of the four.
    ASSERT_TRUE(world().LoadNow(0));
    Frame();
    PressButton("Menu/Main/HandsButton");
    EXPECT_GE(Find("Board").FindPtr<SoundSource>()->CountOf(SoundEvent::Play), 1);
    EXPECT_EQ(Find("MenuHand").FindPtr<ClipPlayer>()->StartCount("Hit"), 1);
    // The chooser marks the pressed skin; a level then shows that hand.
    PressButton("Menu/HandPanel/Image3");
    EXPECT_FALSE(Find("Menu/HandPanel/Image3").FindPtr<Button>()->Interactable());
    EXPECT_TRUE(Find("Menu/HandPanel/Image1").FindPtr<Button>()->Interactable());
    ASSERT_TRUE(world().LoadNow(1));
    Frame();
    EXPECT_TRUE(Shown("Player/Camera/Hands/Hand3"));
    EXPECT_FALSE(Shown("Player/Camera/Hands/Hand1"));
    // The volume slider sets the mixer in decibels and is remembered.
    ASSERT_TRUE(world().LoadNow(0));
    Frame();
    Find("Menu/Options/Volume").FindPtr<Slider>()->SetValue(-12);
    float db = 0;
    ASSERT_TRUE(world().assets().FindMixer("Master")->GetFloat("VolumeDefault", db));
    EXPECT_FLOAT_EQ(db, -12);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume", 1), -12);
    // Fewer than ten stars: the bonus level stays shut.
    EXPECT_FALSE(Find("Menu/StarPanel/Bonus").FindPtr<Button>()->Interactable());
    EXPECT_EQ(Find("Menu/StarPanel/Count").FindPtr<TextLabel>()->Text(), "0");
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SliceTest, MenuThroughLevelOneIntoLevelTwoAndBackWithThePausePanel) {
    ASSERT_TRUE(world().LoadNow(0));
    Frame();
    EXPECT_TRUE(Shown("Menu/Main/Continue/NewCaption"));  // a fresh install offers a new game
    PressButton("Menu/Main/Continue");
    Frame();
    ASSERT_EQ(ActiveScene().buildIndex, 1);

    // The key: its panel shows in its zone; the press takes it into the hand.
    EXPECT_FALSE(Shown("HUD/KeyPrompt"));
    ASSERT_TRUE(WalkTo({-2.8f, 0.95f, 1.6f}));
    Frame();
    EXPECT_TRUE(Shown("HUD/KeyPrompt"));
    PressButton("HUD/KeyPrompt");
    Frames(2);
    EXPECT_TRUE(Shown("Player/Camera/Hands/HandKey"));
    EXPECT_FALSE(Shown("KeyPickup/Key"));
    EXPECT_FALSE(Shown("HUD/KeyPrompt"));
    EXPECT_EQ(Find("KeyPickup").FindPtr<SoundSource>()->CountOf(SoundEvent::OneShot), 1);

    // The door: closed, it stands in the doorway; opened by its clip, it swings away.
    ASSERT_TRUE(WalkTo({-1.0f, 0.95f, 1.6f}));  // round the key's table
    ASSERT_TRUE(WalkTo({0, 0.95f, -3.1f}));
    Frame();
    EXPECT_TRUE(Shown("HUD/DoorPrompt"));
    EXPECT_FALSE(Fits({0, 0.95f, -4.0f}));
    EXPECT_FALSE(WalkTo({0, 0.95f, -5.0f})) << "the closed door lets the player through";
    TapKey(Key::F);  // the prompt shortcut, over the HUD's own pause button
    Frame();
    EXPECT_FALSE(Shown("HUD/PausePanel"));
    EXPECT_TRUE(Find("Door1").FindPtr<ClipPlayer>()->IsPlaying("Scene"));
    EXPECT_FALSE(Shown("Player/Camera/Hands/HandKey"));
    RunFor(2.0f);
    EXPECT_FALSE(Shown("HUD/DoorPrompt"));
    EXPECT_TRUE(Fits({0, 0.95f, -4.0f}));
    ASSERT_TRUE(WalkTo({0, 0.95f, -6.0f})) << "the open door still blocks the doorway";

    // Past the door a ghost glides across, whispering every frame on a capped mix.
    Frames(30);
    EXPECT_TRUE(Shown("GhostGlide/Ghost"));
    SoundSource& whisper = *Find("GhostGlide").FindPtr<SoundSource>();
    EXPECT_GE(whisper.CountOf(SoundEvent::OneShot), 30);
    EXPECT_EQ(whisper.Voices().size(), size_t(SoundSource::kVoicesPerClip));

    // The chest opens once.
    ASSERT_TRUE(WalkTo({1.6f, 0.95f, -9.5f}));
    Frame();
    EXPECT_TRUE(Shown("HUD/ChestPrompt"));
    PressButton("HUD/ChestPrompt");
    RunFor(1.5f);
    EXPECT_EQ(Find("Chest1/Model").FindPtr<ClipPlayer>()->StartCount("AOpen"), 1);
    EXPECT_EQ(world().FindObject("Zone"), nullptr);
    EXPECT_EQ(world().FindObject("GhostGlide"), nullptr)
        << "the ghost is gone after its two seconds";

    // The exit: the screen fades, and a second later the next level loads.
    ASSERT_TRUE(WalkTo({0, 0.95f, -11.5f}));
    RunFor(1.2f);
    ASSERT_EQ(ActiveScene().buildIndex, 2);
    Frame();
    EXPECT_EQ(Prefs::GetInt("Level", 1), 2);

    // Back to the menu through the pause panel: the back key shows it, again leaves.
    TapKey(Key::Back);
    EXPECT_TRUE(Shown("HUD/PausePanel"));
    TapKey(Key::Back);
    Frame();
    ASSERT_EQ(ActiveScene().buildIndex, 0);
    EXPECT_FLOAT_EQ(world().timeScale(), 1.0f);
    EXPECT_TRUE(Shown("Menu/Main/Continue/LoadCaption"));
    EXPECT_FALSE(Shown("Menu/Main/Continue/NewCaption"));
    EXPECT_EQ(Warnings(), 0);
}

// Prompts show where a player would reach for the thing: before a door from
// a few steps out and beside the doorway along the wall, before a chest but
// not while walking past it, never two at once.
TEST_F(SliceTest, PromptsShowBeforeTheirThingAndNotPastIt) {
    struct Case {
        int level;
        float x, z;
        const char* shown;  // the one prompt on screen there, or null
    } cases[] = {
        {1, 0, -1.5f, "HUD/DoorPrompt"},     // 2.5 m before the door
        {1, 1.8f, -3.0f, "HUD/DoorPrompt"},  // along the wall, beside the doorway
        {1, -1.8f, -3.0f, "HUD/DoorPrompt"},
        {1, -2.6f, 1.25f, "HUD/KeyPrompt"},
        {1, 0, -0.6f, nullptr},  // between the key and the door
        {1, 1.6f, -9.5f, "HUD/ChestPrompt"},
        {1, 0, -9.5f, nullptr},  // passing the chest on the way out
        {2, -1.0f, 2.0f, "HUD/ChestPrompt"},
        {2, 0, 1.2f, nullptr},  // down the hall, the chest just behind
        {2, 0, 3.0f, nullptr},
        {2, 2.0f, -3.4f, "HUD/KeyPrompt"},
        {2, 1.2f, -5.3f, nullptr},  // between the key and the door
        {2, 0, -5.7f, "HUD/DoorPrompt"},
        {2, 1.6f, -7.0f, "HUD/DoorPrompt"},
    };
    const char* prompts[] = {"HUD/DoorPrompt", "HUD/KeyPrompt", "HUD/ChestPrompt"};
    int loaded = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " at " << c.x << ", " << c.z);
        if (c.level != loaded) {
            ASSERT_TRUE(world().LoadNow(c.level));
            Frames(2);
            loaded = c.level;
        }
        MoveTo(player(), {c.x, 0.95f, 40.0f});  // out of every zone first
        MoveTo(player(), {c.x, 0.95f, c.z});
        Frames(2);
        for (const char* p : prompts)
            EXPECT_EQ(Shown(p), c.shown && std::string(c.shown) == p) << p;
    }
}

TEST_F(SliceTest, LevelTwosGhostDriftsInVanishesAndItsFaceScreams) {
    ASSERT_TRUE(world().LoadNow(2));
    Frame();
    ASSERT_TRUE(WalkTo({0, 0.95f, -1.8f}));
    EXPECT_TRUE(Shown("GhostApproach/Ghost"));
    RunFor(3.0f);  // 3.9 units at 1.5 a second, then the vanish
    EXPECT_FALSE(Shown("GhostApproach/Ghost"));
    EXPECT_FALSE(Shown("GhostApproach/Face"));
    RunFor(2.0f);
    EXPECT_TRUE(Shown("GhostApproach/Face"));
    SoundSource& audio = *Find("GhostApproach").FindPtr<SoundSource>();
    int screams = 0;
    for (const SoundEvent& e : audio.Events()) screams += e.clip == "ghost_scream";
    EXPECT_EQ(screams, 1);
    RunFor(3.2f);
    EXPECT_EQ(world().FindObject("GhostApproach"), nullptr);
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
}  // namespace gloam::testing
