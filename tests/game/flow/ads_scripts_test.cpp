// The banner, rewarded hints and rewarded stars over the local ads service.
#include "game/flow/ads_scripts.h"

#include "engine/services/settings.h"
#include "flow_fixture.h"
#include "game/flow/level_flow.h"
#include "platform/time.h"

namespace gloam::testing {
namespace {

using game::Banner;
using game::Hint;
using game::PlayAd;

// Drives the banner, hint and star scripts and checks what a finished, skipped or failed
// advertisement changes in them. The usual path builds objects with the helpers, runs a frame so
// creation happens, asks for an ad through a button or a script, and ends it with EndAd, whose
// last frame tells the listeners. PlayAd takes a finished ad whoever asked for it, while Hint
// takes only one it asked for itself; many cases rest on that difference. Rewards are read back
// from the Secret preference and from which objects are active.
constexpr const char* kAdFailed = "The ad did not finish due to an error.";

class AdsScriptsTest : public FlowTest {
protected:
    // With no load delay the placements are ready at once, and the 0.1 second lengths keep EndAd
    // from stepping through many frames before its close press works. A test that needs other
    // timing overrides these before its first frame.
    AdsScriptsTest() {
        ads().SetLoadDelay("rewardedVideo", 0);
        ads().SetLoadDelay("video", 0);
        ads().config().rewardedLength = 0.1f;
        ads().config().interstitialCloseAfter = 0.1f;
    }
    // A hint button with two markers, hidden until a reward, and its question.
    Hint& MakeHint(bool withButton = true) {
        GameObject& o = Make("HintButton");
        if (withButton) o.Add<Button>();
        auto& h = o.Add<Hint>();
        for (const char* name : {"MarkerA", "MarkerB"})
            h.hint.push_back(Ref<GameObject>(MakeInactive(name)));
        GameObject& q = MakeInactive("HintQuestion");
        Make("Watch", &q).Add<Button>();
        Make("Leave", &q).Add<Button>();
        h.Question = Ref<GameObject>(q);
        return h;
    }
    // The hint's button, then the question's "Watch".
    void AskAndWatch(Hint& h) {
        PressNow(h.Object());
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // later checks still run.
        ASSERT_TRUE(h.Question->ActiveSelf());
        EXPECT_FALSE(ads().Showing());
        PressNow(*h.Question->FindChild("Watch"));
        EXPECT_FALSE(h.Question->ActiveSelf());
    }
    // A secret star with its panel, whose ad button carries PlayAd.
    PlayAd& MakeStar() {
        GameObject& star = Make("Star");
        GameObject& panel = Make("StarPanel");
        // The script sits on a child of the panel that a reward hides, so it ends up under an
        // inactive parent. HiddenStarCollectsNoMore sends it a second ad in that state.
        GameObject& button = Make("ButtonAd", &panel);
        auto& p = button.Add<PlayAd>();
        p.Star = Ref<GameObject>(star);
        p.Canvas = Ref<GameObject>(panel);
        return p;
    }
    // Not the opposite of Hidden: with one of two markers on, both return false, and with an empty
    // list both return true. Tests therefore name the state they expect instead of negating the
    // other.
    static bool Shown(const Hint& h) {
        bool all = true;
        for (auto& m : h.hint) all = all && m->ActiveSelf();
        return all;
    }
    static bool Hidden(const Hint& h) {
        for (auto& m : h.hint)
            if (m->ActiveSelf()) return false;
        return true;
    }
    // Only for a hint made with its button: the pointer from Find is dereferenced, and
    // MakeHint(false) leaves none to find.
    static bool Locked(Hint& h) { return !h.Object().Find<Button>()->Interactable(); }
    // A rewarded advertisement watched to the end, shown by whoever asks.
    void Reward() {
        // Goes straight to the service, so no hint has asked for this ad. The frame comes before
        // EndAd, which first asserts that an ad is on screen.
        Ads().Show("rewardedVideo");
        Frame();
        EndAd(AdResult::Finished);
    }
    // Filled by the scene builders, which run when a level loads and not when the test registers
    // them, so they are read only after the load.
    Ref<GameObject> player;
    Ref<Hint> hint;
    Ref<PlayAd> star;
};

TEST_F(AdsScriptsTest, BannerReadyAtTheThirdCheckShowsOneSecondAfterCreation) {
    // Checks come at 0, 0.5 and 1.0 seconds. A banner ready at 0.75 misses the first two and shows
    // at the third, hence the 1.0 expected below.
    ads().SetLoadDelay("Banner", 0.75f);
    auto& b = Make("Banner").Add<Banner>();
    Frame();
    const double created = GameTime();
    EXPECT_TRUE(ads().Initialised());
    EXPECT_EQ(ads().GameId(), b.gameId);
    while (!ads().BannerShown() && GameTime() < created + 5) Frame();
    EXPECT_NEAR(GameTime() - created, 1.0, 0.021);
    EXPECT_EQ(ads().bannerPosition(), BannerPosition::TopCentre);
}

TEST_F(AdsScriptsTest, BannerKeepsCheckingWhileItIsNeverReady) {
    ads().SetLoadDelay("Banner", 1e6f);
    Make("Banner").Add<Banner>();
    Frame();
    // Counted from after the first frame, so start-up calls stay out of the difference: 10 seconds
    // at one check per 0.5 gives 20, with one to spare either way.
    long before = ads().Calls();
    RunFor(10);
    EXPECT_FALSE(ads().BannerShown());
    EXPECT_NEAR(double(ads().Calls() - before), 20.0, 1.0);  // one readiness check each half second
}

TEST_F(AdsScriptsTest, HintButtonShowsTheRewardedPlacementWithoutAskingIfReady) {
    // Replaces the fixture's zero delay, so the placement is still not ready when Watch is
    // pressed.
    ads().SetLoadDelay("rewardedVideo", 1e6f);
    Hint& h = MakeHint();
    Frame();
    AskAndWatch(h);
    EXPECT_FALSE(ads().Showing());
    Frame();
    EXPECT_EQ(Warnings(kAdFailed), 1);  // the service answered with a failed finish
    EXPECT_TRUE(Hidden(h));
}

TEST_F(AdsScriptsTest, LeavingTheQuestionPlaysNothingAndSpendsNothing) {
    Hint& h = MakeHint();
    Frame();
    PressNow(h.Object());
    ASSERT_TRUE(h.Question->ActiveSelf());
    PressNow(*h.Question->FindChild("Leave"));
    Frame();
    EXPECT_FALSE(h.Question->ActiveSelf());
    EXPECT_FALSE(ads().Showing());
    EXPECT_TRUE(Hidden(h));
    EXPECT_FALSE(Locked(h));
}

TEST_F(AdsScriptsTest, WatchedHintShowsMarkersUntilTheirStepsAndLocksTheButtonForThirty) {
    Hint& h = MakeHint();
    PlayAd& star = MakeStar();
    Frame();
    AskAndWatch(h);
    ASSERT_EQ(ads().ShowingPlacement(), "rewardedVideo");
    EndAd(AdResult::Finished);
    EXPECT_TRUE(h.timer);
    EXPECT_TRUE(Shown(h));
    EXPECT_TRUE(Locked(h));
    // The markers stay past the old ten seconds: their steps switch them off.
    RunFor(10.5f);
    EXPECT_TRUE(Shown(h));
    EXPECT_TRUE(Locked(h));

    // At 20 seconds the star's reward is the star's alone.
    RunFor(9.5f - 2 * kPhysicsStep);
    star.ShowRewardedVideo();
    Frame();
    EndAd(AdResult::Finished);
    EXPECT_EQ(Prefs::GetInt("Secret", 0), 1);

    // The waits so far make 10.5 + 9.5 + 9.8 = 29.8 seconds, less two physics steps and plus the
    // frames of the star's ad. The lock must hold here and be gone 0.3 seconds later, which also
    // shows that the star's ad did not restart it.
    RunFor(9.8f);
    EXPECT_TRUE(Locked(h));
    RunFor(0.3f);
    EXPECT_FALSE(Locked(h));
    EXPECT_FALSE(h.timer);

    // At 31 seconds the hint can be bought again.
    RunFor(0.9f);
    AskAndWatch(h);
    EndAd(AdResult::Finished);
    EXPECT_TRUE(h.timer);
    EXPECT_TRUE(Locked(h));
}

TEST_F(AdsScriptsTest, OneFinishedAdRewardsEveryStarButNoHintThatDidNotAsk) {
    Hint& a = MakeHint();
    Hint& b = MakeHint(false);
    PlayAd& s1 = MakeStar();
    PlayAd& s2 = MakeStar();
    Prefs::SetInt("Secret", 4);
    Frame();
    s1.ShowRewardedVideo();
    Frame();
    EndAd(AdResult::Finished);
    EXPECT_TRUE(Hidden(a));
    EXPECT_TRUE(Hidden(b));
    EXPECT_FALSE(a.timer);
    // Starts at 4 and gains one for each of the two stars, though only s1 asked.
    EXPECT_EQ(Prefs::GetInt("Secret", 0), 6);
    EXPECT_FALSE(s1.Star->ActiveSelf());
    EXPECT_FALSE(s2.Canvas->ActiveSelf());
}

TEST_F(AdsScriptsTest, SkippedStarAdChangesNothing) {
    Hint& h = MakeHint();
    PlayAd& star = MakeStar();
    Frame();
    star.ShowRewardedVideo();
    Frame();
    EndAd(AdResult::Skipped);
    // HasKey tells a preference that was never written from one written as 0.
    EXPECT_FALSE(Prefs::HasKey("Secret"));
    EXPECT_TRUE(star.Star->ActiveSelf());
    EXPECT_TRUE(star.Canvas->ActiveSelf());
    EXPECT_TRUE(Hidden(h));
    EXPECT_FALSE(h.timer);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(AdsScriptsTest, FailedAdWarnsInEveryListenerAndRewardsNothing) {
    ads().config().failShows = true;
    Hint& h = MakeHint();
    PlayAd& star = MakeStar();
    Frame();
    star.ShowRewardedVideo();
    Frame();
    // One warning from the hint and one from the star: a failure is reported even by the script
    // that did not ask.
    EXPECT_EQ(Warnings(kAdFailed), 2);
    EXPECT_FALSE(Prefs::HasKey("Secret"));
    EXPECT_TRUE(Hidden(h));
}

TEST_F(AdsScriptsTest, HiddenStarCollectsNoMore) {
    Prefs::SetInt("Secret", 9);
    MakeStar();
    Frame();
    Reward();
    EXPECT_EQ(Prefs::GetInt("Secret", 0), 10);
    Reward();  // the star is hidden, but its script still listens
    EXPECT_EQ(Prefs::GetInt("Secret", 0), 10);
}

// The next level's star counts the exit advertisement; its hint starts unused.
TEST_F(AdsScriptsTest, FinishedExitAdReachesTheNextLevelsStarButNotItsHint) {
    Scene(6, [this] {
        GameObject& e = Make("Exit");
        AddZone(e);
        e.Add<game::NextLevel>().transition = Ref<Animator>(Make("Transition").Add<Animator>());
        player = Ref<GameObject>(MakePlayer());
    });
    Scene(7, [this] {
        hint = Ref<Hint>(MakeHint());
        star = Ref<PlayAd>(MakeStar());
    });
    // Longer than the 1.1 seconds run below, so the exit ad is still on screen when level 7 is up
    // and its scripts are the ones that hear the result.
    ads().config().interstitialCloseAfter = 3;
    Start(6);
    Enter(*player, *world().FindObject("Exit"));
    RunFor(1.1f);
    ASSERT_EQ(Scene(), 7);
    ASSERT_EQ(ads().ShowingPlacement(), "video");
    Frame();
    EXPECT_TRUE(ads().Card().IsAlive());  // the card outlives the level it was shown in
    EndAd(AdResult::Finished);
    EXPECT_TRUE(Hidden(*hint));
    EXPECT_FALSE(hint->timer);
    EXPECT_TRUE(hint->Object().Find<Button>()->Interactable());
    EXPECT_EQ(Prefs::GetInt("Secret", 0), 1);
}

TEST_F(AdsScriptsTest, ListenersOfAnUnloadedLevelHearNothing) {
    Scene(8, [this] { MakeStar(); });
    Scene(9, [] {});
    Start(8);
    Ads().Show("rewardedVideo");
    // The level goes while its ad is still showing; EndAd then finishes that ad with no star left
    // to count it.
    world().LoadNow(9);
    Frame();
    EndAd(AdResult::Finished);
    EXPECT_FALSE(Prefs::HasKey("Secret"));
    EXPECT_EQ(ads().ListenerCount(), 0u);
}

TEST_F(AdsScriptsTest, HintWithoutAButtonTakesNoOneElsesReward) {
    Hint& h = MakeHint(false);
    Frame();
    Reward();
    EXPECT_TRUE(Hidden(h));
    EXPECT_FALSE(h.timer);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(AdsScriptsTest, EmptyHintEntryStopsThatStepThereAndTheLockStillEnds) {
    Hint& h = MakeHint();
    GameObject& after = MakeInactive("MarkerC");
    // With MarkerC added next, the list is A, empty, B, C. The step switches A on, stops with one
    // warning at index 1, and leaves indices 2 and 3 off.
    h.hint.insert(h.hint.begin() + 1, Ref<GameObject>());  // A, empty, B
    h.hint.push_back(Ref<GameObject>(after));
    Frame();
    AskAndWatch(h);
    EndAd(AdResult::Finished);
    EXPECT_TRUE(h.timer);
    EXPECT_TRUE(Locked(h));
    EXPECT_TRUE(h.hint[0]->ActiveSelf());
    EXPECT_FALSE(h.hint[2]->ActiveSelf());
    EXPECT_FALSE(after.ActiveSelf());
    EXPECT_EQ(Warnings("Hint on 'HintButton'"), 1);
    RunFor(30.1f);
    EXPECT_FALSE(Locked(h));
    EXPECT_FALSE(h.timer);
}

TEST_F(AdsScriptsTest, ScriptsTakeTheGameIdFromTheSettings) {
    Hint& h = MakeHint();
    PlayAd& p = MakeStar();
    auto& n = Make("Exit").Add<game::NextLevel>();
    auto& b = Make("Banner").Add<Banner>();
    const std::string id = CurrentSettings().adsGameId;
    // Read before any frame has run, so the id must be in place as soon as the script is added.
    EXPECT_EQ(FieldOf<std::string>(h, "gameId"), id);
    EXPECT_EQ(FieldOf<std::string>(p, "gameId"), id);
    EXPECT_EQ(FieldOf<std::string>(n, "gameId"), id);
    EXPECT_EQ(b.gameId, id);
    Frame();
    EXPECT_EQ(FieldOf<Ref<Button>>(h, "myButton"), h.Object().Find<Button>());
}

}  // namespace
}  // namespace gloam::testing
