// The built-in ads service: loading, cards, outcomes and who hears about them.
#include "backend/ads/local_ads.h"

#include <gmock/gmock.h>

#include "platform/level.h"
#include "platform/time.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A script that writes down every notification it hears.
class AdRecorder : public Script, public AdsListener {
public:
    std::vector<std::string> heard;
    void OnAdReady(const std::string& p) override { heard.push_back("ready " + p); }
    void OnAdError(const std::string&) override { heard.push_back("error"); }
    void OnAdStart(const std::string& p) override { heard.push_back("start " + p); }
    // The result is written as its number. In the tests below a card closed after its countdown
    // gives 2, a skipped one gives 1 and a show that failed gives 0.
    void OnAdFinish(const std::string& p, AdResult r) override {
        heard.push_back("finish " + p + " " + std::to_string(int(r)));
    }
};

class LocalAdsTest : public WorldTest {
protected:
    // Short, fixed times for the tests to step past: RunFor(1.1f) gets beyond the loading delay,
    // 3.1 beyond the rewarded countdown of 3 and 2.1 beyond the interstitial's 2. The delays must
    // be set before Initialise starts the loading.
    LocalAdsTest() {
        for (auto& [name, p] : ads().config().placements) p.loadDelay = 1.0f;
        ads().config().rewardedLength = 3;
        ads().config().interstitialCloseAfter = 2;
    }
    LocalAds& ads() { return localAds(); }
    // Registers the recorder as soon as it is made, so the order of calls to this helper is the
    // order in which the listeners are told.
    AdRecorder& Listener(const std::string& name = "Listener") {
        auto& r = Make(name).Add<AdRecorder>();
        ads().AddListener(r);
        return r;
    }
    // Initialised and every placement loaded, with the ready notes heard.
    void Ready() {
        // The tenth of a second over the delay of 1 also covers the later frame in which the ready
        // notes are delivered. Tests that care only about what follows clear `heard` after this.
        ads().Initialise("1234567", true);
        RunFor(1.1f);
    }
    std::vector<std::string> Finishes(const AdRecorder& r) {
        std::vector<std::string> out;
        for (auto& h : r.heard)
            if (h.rfind("finish", 0) == 0) out.push_back(h);
        return out;
    }
    // Looks only at the direct children of `root` and gives an empty string when none of them is
    // named "Label".
    static std::string LabelOf(const Ref<GameObject>& root) {
        for (GameObject* c : root->Children())
            if (c->Name() == "Label") return c->FindPtr<TextLabel>()->Text();
        return {};
    }
};

TEST_F(LocalAdsTest, PlacementsBecomeReadyAfterTheirDelayAndSayItInALaterFrame) {
    AdRecorder& r = Listener();
    EXPECT_FALSE(ads().IsReady("video"));
    ads().SetLoadDelay("video", 0.5f);
    ads().Initialise("1234567", true);
    // Stops just short of the 0.5 second delay, and the two frames after it cross that mark. The
    // rewarded placement still has its delay of 1 second, so it must not be ready yet.
    RunFor(0.48f);
    EXPECT_FALSE(ads().IsReady("video"));
    Frames(2);
    EXPECT_TRUE(ads().IsReady("video"));
    EXPECT_FALSE(ads().IsReady("rewardedVideo"));
    EXPECT_THAT(r.heard, IsEmpty());  // made ready in the ads phase: heard in the next frame
    Frame();
    EXPECT_THAT(r.heard, ElementsAre("ready video"));
}

TEST_F(LocalAdsTest, LoadingAndCountdownRunOnRealTimeWhileTheGameIsPaused) {
    // With a time scale of 0 the game's own clock stands still, so the 1.1 seconds of loading and
    // the 3.1 seconds of countdown can pass only if the service counts real time.
    world().SetTimeScale(0);
    ads().Initialise("1234567", true);
    RunFor(1.1f);
    ASSERT_TRUE(ads().IsReady("rewardedVideo"));
    ads().Show("rewardedVideo");
    RunFor(3.1f);
    EXPECT_TRUE(ads().PressClose());
}

TEST_F(LocalAdsTest, RewardedCardCountsDownOffersSkipThenCloseAndReloads) {
    AdRecorder& r = Listener();
    Ready();
    r.heard.clear();
    ads().Show("rewardedVideo");
    EXPECT_THAT(r.heard, IsEmpty());  // never inside the call
    // Readiness drops inside the call itself, while the start note waits for the next frame.
    EXPECT_FALSE(ads().IsReady("rewardedVideo"));
    Frame();
    EXPECT_THAT(r.heard, ElementsAre("start rewardedVideo"));
    ASSERT_TRUE(ads().Card().IsAlive());
    EXPECT_GE(ads().Card()->Find<Canvas>()->sortOrder, 1000);
    EXPECT_FALSE(ads().PressClose());  // not before the end
    RunFor(3.1f);
    // Once the countdown has run out, the skip button's object is switched off and closing takes
    // its place.
    EXPECT_FALSE(ads().SkipButton()->Object().ActiveSelf());
    EXPECT_TRUE(ads().PressClose());
    // PressClose accepts the press at once but only queues the finish, which the next frame
    // delivers.
    EXPECT_THAT(Finishes(r), IsEmpty());
    Frame();
    EXPECT_THAT(Finishes(r), ElementsAre("finish rewardedVideo 2"));
    EXPECT_FALSE(ads().Showing());
    EXPECT_FALSE(ads().Card().IsAlive());
    // A placement that was shown has to load again, with its delay of 1 second, so it becomes
    // ready only after the 1.1 seconds that follow.
    EXPECT_FALSE(ads().IsReady("rewardedVideo"));
    RunFor(1.1f);
    EXPECT_TRUE(ads().IsReady("rewardedVideo"));
}

TEST_F(LocalAdsTest, NoOtherCardIsReadyWhileOneIsUp) {
    Ready();
    ads().Show("rewardedVideo");
    // This placement finished loading in Ready(), so it is the card on screen that makes it
    // unready. The banner is not held back by a card.
    EXPECT_FALSE(ads().IsReady("video"));
    EXPECT_FALSE(ads().IsReady("rewardedVideo"));
    EXPECT_TRUE(ads().IsReady("Banner"));
    RunFor(3.1f);
    ASSERT_TRUE(ads().PressClose());
    // No frame passes after the close: the placement kept its loaded state and is ready again as
    // soon as the card is gone.
    EXPECT_TRUE(ads().IsReady("video"));
}

TEST_F(LocalAdsTest, SkippingARewardedAdGivesSkipped) {
    AdRecorder& r = Listener();
    Ready();
    ads().Show("rewardedVideo");
    Frame();
    // One frame into the 3 second countdown, skipping is allowed although closing is not.
    EXPECT_TRUE(ads().PressSkip());
    Frame();
    EXPECT_THAT(Finishes(r), ElementsAre("finish rewardedVideo 1"));
}

TEST_F(LocalAdsTest, InterstitialClosesOnlyAfterItsCountdownAndHasNoSkip) {
    AdRecorder& r = Listener();
    Ready();
    ads().Show("video");
    Frame();
    // Before the 2 seconds are over an interstitial offers no way out at all, neither skip nor
    // close.
    EXPECT_FALSE(ads().PressSkip());
    EXPECT_FALSE(ads().PressClose());
    RunFor(2.1f);
    EXPECT_TRUE(ads().PressClose());
    Frame();
    // Closing an interstitial gives the same result, 2, as closing a rewarded card that ran to its
    // end.
    EXPECT_THAT(Finishes(r), ElementsAre("finish video 2"));
}

TEST_F(LocalAdsTest, PressingTheCardButtonThroughTheUiWorks) {
    AdRecorder& r = Listener();
    Ready();
    ads().Show("rewardedVideo");
    Frame();
    // Goes through the button on the card instead of calling PressSkip. That is given one frame
    // more than the direct call, to leave room for the UI to handle the press before the finish is
    // delivered.
    Press(*ads().SkipButton());
    Frame();
    Frame();
    EXPECT_THAT(Finishes(r), ElementsAre("finish rewardedVideo 1"));
}

TEST_F(LocalAdsTest, TestModeMarksEveryCardAndTheBanner) {
    for (bool testMode : {true, false}) {
        // A service that is already initialised keeps its first settings, so each mode needs a new
        // world. The delays are set to 0 again after the restart, which lets both shows succeed
        // with no frame after Initialise.
        RestartWorld();
        ads().config().placements["Banner"].loadDelay = 0;
        ads().config().placements["video"].loadDelay = 0;
        ads().Initialise("1234567", testMode);
        ads().Show("video");
        ads().ShowBanner("Banner");
        Frame();
        const std::string mark = testMode ? "TEST ADVERTISEMENT" : "Advertisement";
        EXPECT_EQ(LabelOf(ads().Card()), mark);
        // The banner's root holds the strip as its first child, and the label hangs under the
        // strip, one level deeper than on the card.
        EXPECT_EQ(LabelOf(ads().BannerObject()->Children()[0]), mark);
    }
}

TEST_F(LocalAdsTest, BannerSitsAtTheTopCentreAndStays) {
    Ready();
    ads().SetBannerPosition(BannerPosition::TopCentre);
    ads().ShowBanner("Banner");
    Frame();
    ASSERT_TRUE(ads().BannerShown());
    GameObject& strip = *ads().BannerObject()->Children()[0];
    const Vec2 size = strip.FindPtr<UiElement>()->size;
    const Vec2 screen = ads().BannerObject()->FindPtr<Canvas>()->referenceResolution;
    // The strip's position is its centre, so its top edge is y plus half its height. A strip 100
    // high on a reference 720 high would have to sit at y 670.
    EXPECT_FLOAT_EQ(strip.LocalPosition().x, screen.x / 2);
    EXPECT_FLOAT_EQ(strip.LocalPosition().y + size.y / 2, screen.y);
    RunFor(5);
    EXPECT_TRUE(ads().BannerObject().IsAlive());
}

TEST_F(LocalAdsTest, CardAndBannerSurviveASceneLoad) {
    // The load empties the scene and puts nothing back, so whatever is still alive afterwards was
    // kept out of ClearScene's reach.
    world().SetSceneSource([](World& w, int) {
        w.ClearScene();
        return true;
    });
    Ready();
    ads().ShowBanner("Banner");
    ads().Show("video");
    Frame();
    LoadScene(3);
    Frame();
    EXPECT_TRUE(ads().Card().IsAlive());
    EXPECT_TRUE(ads().BannerObject().IsAlive());
    // The countdown has to go on across the load, or the card could not be closed here.
    RunFor(2.1f);
    EXPECT_TRUE(ads().PressClose());
}

TEST_F(LocalAdsTest, FaultSettingMakesShowsFail) {
    AdRecorder& r = Listener();
    Ready();
    // Set after loading, so the show fails although the placement was ready.
    ads().config().failShows = true;
    r.heard.clear();
    ads().Show("rewardedVideo");
    EXPECT_FALSE(ads().Showing());
    Frame();
    // A failed show reports the error first and then a finish with result 0, so a listener that
    // waits only for the finish is released too.
    EXPECT_THAT(r.heard, ElementsAre("error", "finish rewardedVideo 0"));
}

TEST_F(LocalAdsTest, ShowsThatCannotHappenFailInALaterFrame) {
    AdRecorder& r = Listener();
    ads().Show("video");  // not initialised
    Ready();
    ads().SetLoadDelay("rewardedVideo", 100);
    ads().Show("video");
    ads().Show("video");     // another is on screen
    ads().Show("nonsense");  // no such placement
    ads().Show("Banner");    // a banner is not a full-screen advertisement
    // Only the show made before Initialise has been heard, during Ready(). The three failures
    // after it are still queued, and the next frame delivers them in the order of the calls.
    EXPECT_THAT(Finishes(r), ElementsAre("finish video 0"));
    Frame();
    EXPECT_THAT(Finishes(r), ElementsAre("finish video 0", "finish video 0", "finish nonsense 0",
                                         "finish Banner 0"));
    // The failed shows leave the card that is up untouched.
    EXPECT_EQ(ads().ShowingPlacement(), "video");
}

TEST_F(LocalAdsTest, RepeatedInitialiseIsHarmless) {
    AdRecorder& r = Listener();
    Ready();
    r.heard.clear();
    // The same id and mode again is accepted silently: nothing is loaded anew, so no second ready
    // note comes and no warning is logged.
    for (int i = 0; i < 5; ++i) ads().Initialise("1234567", true);
    Frame();
    EXPECT_TRUE(ads().IsReady("video"));
    EXPECT_THAT(r.heard, IsEmpty());
    EXPECT_EQ(Warnings(), 0);
    ads().Initialise("7654321", false);
    ads().Initialise("7654321", false);
    // Two calls with the other id give one warning, and the first id stays in force.
    EXPECT_EQ(Warnings("ADS: already initialised"), 1);
    EXPECT_EQ(ads().GameId(), "1234567");
}

TEST_F(LocalAdsTest, EveryRegisteredListenerHearsOnceInTheOrderTheyRegistered) {
    AdRecorder& a = Listener("A");
    AdRecorder& b = Listener("B");
    ads().AddListener(a);  // twice: still once
    ads().Initialise("1234567", true);
    RunFor(1.1f);
    // One ready note for each placement that loads. If A had been entered twice it would have
    // heard six.
    EXPECT_EQ(a.heard.size(), 3u);
    EXPECT_EQ(b.heard, a.heard);
}

// Writes what it hears outside itself, so it can be read after it is gone.
class FarRecorder : public Script, public AdsListener {
public:
    // Must be set before a start note is delivered, since OnAdStart uses it unchecked. The vector
    // it points to has to outlive the component.
    std::vector<std::string>* out = nullptr;
    void OnAdStart(const std::string& p) override {
        out->push_back(Object().Name() + " start " + p);
    }
};

TEST_F(LocalAdsTest, RemovedOrDestroyedListenersHearNothingAlsoOfWhatWasQueued) {
    AdRecorder& kept = Listener("Kept");
    AdRecorder& removed = Listener("Removed");
    std::vector<std::string> gone;
    GameObject& parent = Make("Parent");
    // Two ways to go: one object is destroyed itself, the other sits under a parent that is
    // destroyed.
    for (GameObject* o : {&Make("Destroyed"), &Make("Child", &parent)}) {
        auto& r = o->Add<FarRecorder>();
        r.out = &gone;
        ads().AddListener(r);
    }
    Ready();
    for (AdRecorder* r : {&kept, &removed}) r->heard.clear();
    ads().Show("rewardedVideo");  // start queued for the next frame
    ads().RemoveListener(removed);
    // Destruction takes effect at the end of the frame, but they hear nothing now,
    // nor does a listener under a destroyed parent.
    Destroy(world().FindObject("Destroyed"));
    Destroy(&parent);
    Frame();
    EXPECT_THAT(kept.heard, ElementsAre("start rewardedVideo"));
    EXPECT_THAT(removed.heard, IsEmpty());
    EXPECT_THAT(gone, IsEmpty());
    // The destroyed listeners have left the list without a call to RemoveListener, so only Kept is
    // counted.
    EXPECT_EQ(ads().ListenerCount(), 1u);
}

// Removes another listener while it hears a notification.
class Remover : public Script, public AdsListener {
public:
    AdsListener* victim = nullptr;
    // Runs while the service is in the middle of telling its listeners, so the list changes during
    // the delivery.
    void OnAdStart(const std::string&) override { Ads().RemoveListener(*victim); }
};

TEST_F(LocalAdsTest, ListenerRemovedByAnEarlierListenerHearsNothingMore) {
    auto& remover = Make("Remover").Add<Remover>();
    // The remover must be registered before its victim. In the other order the victim would have
    // heard the start note before it was removed.
    ads().AddListener(remover);
    AdRecorder& victim = Listener("Victim");
    remover.victim = &victim;
    Ready();
    victim.heard.clear();
    ads().Show("video");
    Frame();
    EXPECT_THAT(victim.heard, IsEmpty());
}

TEST_F(LocalAdsTest, ListenerThatIsNoScriptLeavesWhenItGoesAway) {
    // Having no object in the world, this listener cannot leave through the destruction of one.
    // Its own end has to take it off the list, or the service would keep a reference to freed
    // memory.
    struct Plain : AdsListener {
        int heard = 0;
        void OnAdReady(const std::string&) override { ++heard; }
    };
    auto plain = std::make_unique<Plain>();
    ads().AddListener(*plain);
    ads().Initialise("1234567", true);
    RunFor(1.1f);
    EXPECT_EQ(plain->heard, 3);
    plain.reset();
    EXPECT_EQ(ads().ListenerCount(), 0u);
}

TEST_F(LocalAdsTest, ListenerThatThrowsStopsOnlyItself) {
    struct Thrower : Script, AdsListener {
        void OnAdReady(const std::string&) override { throw std::runtime_error("boom"); }
    };
    auto& t = Make("Thrower").Add<Thrower>();
    // Registered ahead of the recorder, so each throw happens before the recorder's turn. The
    // recorder must still hear all three ready notes.
    ads().AddListener(t);
    AdRecorder& r = Listener();
    ads().Initialise("1234567", true);
    RunFor(1.1f);
    EXPECT_EQ(r.heard.size(), 3u);
    // Three placements become ready, yet only one warning is expected.
    EXPECT_EQ(Warnings("boom"), 1);
}

}  // namespace
}  // namespace gloam::testing
