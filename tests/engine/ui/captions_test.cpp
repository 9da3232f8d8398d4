// Captions for sounds: a door and a ghost in the shipped level show their
// words at the bottom of the screen for the clip's length, marked by side,
// stacked, one line for a sound however often it repeats, clear of prompts
// and panels; nothing with captions off.
#include "engine/ui/captions.h"

#include <gtest/gtest.h>

#include <set>

#include "backend/ads/local_ads.h"
#include "engine/scene/loader.h"
#include "engine/services/player_settings.h"
#include "engine/services/sound_files.h"
#include "engine/ui/ui_layout.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Fixture for the caption tests: a world with the sound clips and caption texts loaded and the
// scene loader installed. Captions stay off until a test calls CaptionsOn(), which the last test
// relies on. The helpers read captions back from the scene objects under "SoundCaptions", so a
// Frame() must run between starting a sound and looking for its line.
class CaptionsTest : public WorldTest {
protected:
    // `loader` is usable here although it is declared last: members with initializers are built
    // before the constructor body runs. It is also destroyed before the WorldTest base.
    CaptionsTest() {
        LoadSoundClips(world().assets(), DefaultSoundsDir(), world().log());
        LoadCaptions(world().assets(), DefaultCaptionsFile(), world().log());
        loader.Install(world());
    }
    void CaptionsOn() { world().prefs().SetFloat(SettingKeys::kCaptions.key, 1); }
    // The caption lines on screen, lowest first, with their heights.
    std::vector<std::pair<std::string, float>> OnScreen() {
        std::vector<std::pair<std::string, float>> out;
        GameObject* board = world().FindObject("SoundCaptions");
        // No board counts as no captions, so callers get an empty list instead of a null
        // dereference.
        if (!board) return out;
        for (GameObject* c : board->Children())
            if (c->ActiveInScene())
                out.push_back({c->FindPtr<TextLabel>()->Text(), c->Position().y});
        // Sorted by height because the order of the board's children need not be the order on
        // screen; the tests index the result as lowest first.
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second < b.second; });
        return out;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> t;
        for (auto& [text, y] : OnScreen()) t.push_back(text);
        return t;
    }
    // Both lookups are dereferenced unchecked: load the level holding `name` first, and name an
    // object that has a SoundSource.
    SoundSource& Source(const std::string& name) {
        return *world().FindObject(name)->FindPtr<SoundSource>();
    }
    SceneLoader loader{GLOAM_DATA_DIR};
};

// Two one-way checks that together make the clip names and caption names the same set; the first
// also rejects a caption with empty text.
TEST_F(CaptionsTest, EveryShippedClipHasACaptionAndEveryCaptionAClip) {
    for (auto& [name, clip] : world().assets().Clips())
        EXPECT_FALSE(world().assets().captions[name].empty()) << name;
    for (auto& [name, text] : world().assets().captions)
        EXPECT_TRUE(world().assets().Clips().count(name)) << "a caption for no sound: " << name;
}

TEST_F(CaptionsTest, ADoorAndAGhostShowTheirCaptionsAtTheBottomForTheirLength) {
    ASSERT_TRUE(world().LoadNow(1));
    Frame();
    CaptionsOn();
    SoundSource& door = Source("Door1");
    door.Play();
    Frame();
    auto lines = OnScreen();
    ASSERT_EQ(lines.size(), 1u);
    // Searched for, not compared whole, because a side mark may stand before or after the words.
    EXPECT_NE(lines[0].first.find("[door creaks]"), std::string::npos) << lines[0].first;
    EXPECT_LT(lines[0].second, 200.0f) << "at the bottom of the screen";

    SoundClip& whisper = world().assets().Clip("ghost_whisper");
    SoundSource& ghost = Source("GhostGlide");
    // Three starts within one frame must still add just one line, with no counter such as " x3".
    ghost.PlayOneShot(Ref<SoundClip>(&whisper));
    ghost.PlayOneShot(Ref<SoundClip>(&whisper));
    ghost.PlayOneShot(Ref<SoundClip>(&whisper));
    Frame();
    auto t = Texts();
    ASSERT_EQ(t.size(), 2u);  // stacked, the newest lowest
    EXPECT_NE(t[0].find("[ghost whispers]"), std::string::npos) << t[0];
    EXPECT_EQ(t[0].find(" x"), std::string::npos) << "no repeat counter: " << t[0];
    EXPECT_NE(t[1].find("[door creaks]"), std::string::npos) << t[1];

    // Both captions must be gone, so the wait follows the longer clip, with a floor of 1.5 seconds
    // and 0.2 to spare: a longest clip of 1.0 waits 1.7, one of 2.0 waits 2.2.
    float longest = std::max(world().assets().Clip("creak").Length(), whisper.Length());
    RunFor(std::max(longest, 1.5f) + 0.2f, 0.05f);
    EXPECT_EQ(Texts(), std::vector<std::string>{});
}

TEST_F(CaptionsTest, ASoundStartedEveryFrameIsOneLineWhileItLasts) {
    ASSERT_TRUE(world().LoadNow(1));
    Frame();
    CaptionsOn();
    SoundClip& whisper = world().assets().Clip("ghost_whisper");
    SoundSource& ghost = Source("GhostGlide");
    // Collects the distinct texts shown over the run, so the counter check below covers each frame
    // without repeating the same failure 150 times.
    std::set<std::string> seen;
    for (int i = 0; i < 150; ++i) {  // two and a half seconds, longer than the clip
        ghost.PlayOneShot(Ref<SoundClip>(&whisper), 0.2f);
        Frame();
        auto t = Texts();
        // Exactly one line on each frame: zero would mean a gap between repeats, two a repeat
        // stacked as a new caption.
        ASSERT_EQ(t.size(), 1u) << "frame " << i;
        seen.insert(t[0]);
    }
    for (const std::string& t : seen) EXPECT_EQ(t.find(" x"), std::string::npos) << t;
    RunFor(std::max(whisper.Length(), 1.5f) + 0.2f, 0.05f);
    EXPECT_EQ(Texts(), std::vector<std::string>{}) << "it stops with the sound";
}

// Rectangles of the shown caption lines and of an object with its children.
std::vector<UiRect> Rects(GameObject& root) {
    std::vector<UiRect> out;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // An inactive object hides its whole subtree, so its children are not visited either. An
        // active object without a UiElement adds no rectangle, but its children still count.
        if (!o->ActiveInScene()) continue;
        if (auto* e = o->FindPtr<UiElement>()) out.push_back(ScreenRect(*e));
        for (GameObject* c : o->Children()) stack.push_back(c);
    }
    return out;
}

// The comparisons are strict, so rectangles that only touch do not overlap: x from 0 to 10 beside
// 10 to 20 fails 10 < 10. An empty list never overlaps anything, so check that captions are shown
// before trusting a false.
bool AnyOverlap(const std::vector<UiRect>& a, const std::vector<UiRect>& b) {
    for (const UiRect& x : a)
        for (const UiRect& y : b)
            if (x.min.x < y.max.x && y.min.x < x.max.x && x.min.y < y.max.y && y.min.y < x.max.y)
                return true;
    return false;
}

TEST_F(CaptionsTest, CaptionsKeepClearOfTheShownPromptAndPanel) {
    ASSERT_TRUE(world().LoadNow(1));
    Frame();
    CaptionsOn();
    GameObject& prompt = *world().FindObject("KeyPrompt");
    GameObject& panel = *world().FindObject("PausePanel");
    // Reads the rectangles afresh on each call, since the lines move between frames. They come in
    // child order, not sorted by height as in OnScreen().
    auto captions = [&] {
        std::vector<UiRect> own;
        for (GameObject* c : world().FindObject("SoundCaptions")->Children())
            if (c->ActiveInScene()) own.push_back(ScreenRect(*c->FindPtr<UiElement>()));
        return own;
    };
    Source("Door1").Play();
    SoundSource& ghost = Source("GhostGlide");
    ghost.PlayOneShot(Ref<SoundClip>(&world().assets().Clip("ghost_whisper")));
    Frame();
    ASSERT_EQ(captions().size(), 2u);
    // The resting height with nothing in the way, kept to show that the captions rise for the
    // prompt and later come back down.
    float lowest = captions()[0].min.y;
    prompt.SetActive(true);
    Frame();
    ASSERT_EQ(captions().size(), 2u);
    EXPECT_FALSE(AnyOverlap(captions(), Rects(prompt))) << "a caption covers the prompt";
    EXPECT_GT(captions()[0].min.y, lowest);
    panel.SetActive(true);
    Frame();
    EXPECT_FALSE(AnyOverlap(captions(), Rects(panel))) << "a caption covers the pause panel";
    // With both open, clearing the panel must not push a caption back onto the prompt.
    EXPECT_FALSE(AnyOverlap(captions(), Rects(prompt)));
    panel.SetActive(false);
    prompt.SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(std::min(captions()[0].min.y, captions()[1].min.y), lowest)
        << "back at the bottom once nothing is in the way";
}

// Options fills the screen from its Settings button up to under the banner:
// no room above it, so the captions find a free place below its controls.
TEST_F(CaptionsTest, CaptionsOverTheMenusOptionsLeaveItsButtonsAndWordsFree) {
    localAds().SetLoadDelay("Banner", 0);
    ASSERT_TRUE(world().LoadNow(0));
    // Gives the banner up to 120 frames to appear and stops as soon as it does.
    for (int i = 0; i < 120 && !world().FindObject("AdBanner"); ++i) Frame();
    ASSERT_NE(world().FindObject("AdBanner"), nullptr) << "the banner is part of the case";
    CaptionsOn();
    GameObject* options = world().FindObject("Options");
    ASSERT_NE(options, nullptr);
    options->SetActive(true);
    GameObject& a = Make("Door");
    auto& s = a.Add<SoundSource>();
    s.clip = Ref<SoundClip>(&world().assets().Clip("creak"));
    GameObject& b = Make("Knock");
    auto& k = b.Add<SoundSource>();
    k.clip = Ref<SoundClip>(&world().assets().Clip("knock"));
    Frame();
    s.Play();
    k.Play();
    Frame();
    std::vector<UiRect> own, inside;
    for (GameObject* c : world().FindObject("SoundCaptions")->Children())
        if (c->ActiveInScene()) own.push_back(ScreenRect(*c->FindPtr<UiElement>()));
    // Room for one line only: the newest caption shows, the older waits its turn out.
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NE(world().FindObject("SoundCaptions")->Children()[0]->FindPtr<TextLabel>()->Text(), "");
    // Only the children are gathered, not the rectangle of Options itself: the captions have to
    // lie over that screen, just not over its controls.
    for (GameObject* c : options->Children()) {
        std::vector<UiRect> r = Rects(*c);
        inside.insert(inside.end(), r.begin(), r.end());
    }
    EXPECT_FALSE(AnyOverlap(own, inside)) << "a caption covers a button or words of Options";
    EXPECT_FALSE(AnyOverlap(own, Rects(*world().FindObject("AdBanner"))));
}

TEST_F(CaptionsTest, SoundsBesideOrBehindThePlayerAreMarkedByTheirSide) {
    CaptionsOn();
    GameObject& ear = Make("Camera", nullptr, "MainCamera");
    ear.Add<Camera>();
    Frame();
    // The camera stays at its starting pose, and x picks the side: positive puts ">" after the
    // words, negative "<" before them. Straight ahead has no mark. The last case is only about 11
    // degrees off straight behind, yet is still marked.
    struct Case {
        Vec3 at;
        const char* shown;
    } cases[] = {{{0, 0, 5}, "[door creaks]"},
                 {{5, 0, 0}, "[door creaks] >"},
                 {{-5, 0, 0}, "< [door creaks]"},
                 {{-1, 0, -5}, "< [door creaks]"}};  // behind, a little to the left
    for (const Case& c : cases) {
        GameObject& o = Make("Door");
        o.SetPosition(c.at);
        auto& s = o.Add<SoundSource>();
        s.spatial = true;
        s.clip = Ref<SoundClip>(&world().assets().Clip("creak"));
        Frame();
        s.Play();
        Frame();
        EXPECT_EQ(Texts().front(), c.shown);
        // Lets this caption run out before the next case, so that front() reads the new sound's
        // line.
        RunFor(3.0f, 0.1f);
        Destroy(&o);
        Frame();
    }
}

TEST_F(CaptionsTest, ACaptionWaitsWhileTheGameIsPaused) {
    ASSERT_TRUE(world().LoadNow(1));
    Frame();
    CaptionsOn();
    Source("Door1").Play();
    Frame();
    ASSERT_EQ(Texts().size(), 1u);
    // With a creak of 1.5 seconds or less, the caption runs 0.75, sits through 3.0 paused, then
    // runs 0.95 more. Counting paused time would end it during the pause; unpaused time adds up to
    // 1.7, just past its end.
    float length = std::max(world().assets().Clip("creak").Length(), 1.5f);
    RunFor(length * 0.5f, 0.05f);
    world().SetTimeScale(0);  // as the pause panel does
    RunFor(length * 2, 0.05f);
    EXPECT_EQ(Texts().size(), 1u) << "the caption ran down while the game was paused";
    world().SetTimeScale(1);
    RunFor(length * 0.5f + 0.2f, 0.05f);
    EXPECT_EQ(Texts(), std::vector<std::string>{});
}

TEST_F(CaptionsTest, NothingIsShownWithCaptionsOff) {
    ASSERT_TRUE(world().LoadNow(1));
    Frame();
    Source("Door1").Play();
    Frame();
    // Stricter than an empty Texts(), which would also pass with a board whose lines are all
    // hidden: with captions off the board is not even created.
    EXPECT_EQ(world().FindObject("SoundCaptions"), nullptr);
}

}  // namespace
}  // namespace gloam::testing
