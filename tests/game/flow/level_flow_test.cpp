// Leaving a level through its exit zone, and the progress kept in "Level".
#include "game/flow/level_flow.h"

#include "flow_fixture.h"
#include "game/flow/ads_scripts.h"

namespace gloam::testing {
namespace {

using game::NextLevel;

// The log line that the exit tests count: one when the advertisement cannot be shown, none when it
// is shown or not asked for.
constexpr const char* kNotReady =
    "Rewarded video is not ready at the moment! Please try again later!";

// Drives NextLevel from the entry to the load: a test registers its scenes with Level, starts one,
// walks the player into the zone and lets time run. The entry triggers "Stop" on the transition,
// and about one second of game time later the scene with the next build index is loaded.
class LevelFlowTest : public FlowTest {
protected:
    // A level with the player, a screen transition and an exit zone.
    void Level(int buildIndex) {
        // The builder runs when the scene is loaded, so the three references point into the level
        // built last. After an exit from 7 into a registered level 8 they name the objects of 8.
        Scene(buildIndex, [this] {
            player = Ref<GameObject>(MakePlayer());
            GameObject& t = Make("Transition");
            transition = Ref<Animator>(t.Add<Animator>());
            GameObject& e = Make("Exit");
            e.SetPosition({0, 0, 0});
            AddZone(e);
            NextLevel& n = e.Add<NextLevel>();
            n.transition = transition;
            exit = Ref<NextLevel>(n);
        });
    }
    void WalkIn() { Enter(*player, exit->Object()); }
    void WalkOut() { Leave(*player); }

    Ref<GameObject> player;
    Ref<Animator> transition;
    Ref<NextLevel> exit;
};

// Index 5 lies just below 6, where the video is expected, so the ads service must stay untouched
// until the level unloads. Running 0.9 and then 0.3 seconds puts the checks on either side of the
// one-second wait.
TEST_F(LevelFlowTest, ExitAtBuildIndexFiveLoadsSixWithoutTouchingTheAdsService) {
    Level(5);
    Start(5);
    WalkIn();
    EXPECT_EQ(transition->TriggerCount("Stop"), 1);
    RunFor(0.9f);
    EXPECT_EQ(ads().Calls(), 0);
    RunFor(0.3f);
    EXPECT_EQ(Scene(), 6);
    // The one call is the exit leaving the listeners as its level unloads.
    EXPECT_EQ(ads().Calls(), 1);
    EXPECT_FALSE(ads().Initialised());
    EXPECT_EQ(LogCount(kNotReady), 0);
}

TEST_F(LevelFlowTest, ExitAtBuildIndexSixShowsTheVideoAndLoadsSevenInTheSameStep) {
    // With no load delay the video is ready before the wait is over, so the exit finds it loaded.
    ads().SetLoadDelay("video", 0);
    Level(6);
    Start(6);
    EXPECT_EQ(ads().ListenerCount(), 1u);
    EXPECT_TRUE(ads().Initialised());
    WalkIn();
    // Frame by frame: the advertisement and the load come in one and the same frame.
    int frames = 0;
    // The counter goes up only after Showing was found false, so it equals the number of frames
    // run. The limit of 200 ends the loop if no video appears, and the assertion after it then
    // fails.
    while (!ads().Showing() && frames++ < 200) {
        EXPECT_EQ(Scene(), 6);
        Frame();
    }
    ASSERT_TRUE(ads().Showing());
    EXPECT_EQ(ads().ShowingPlacement(), "video");
    EXPECT_EQ(Scene(), 7);
    // Frames times the step gives the length of the wait in seconds, which may be off by 0.05.
    EXPECT_NEAR(frames * kPhysicsStep, 1.0f, 0.05f);
    EXPECT_EQ(LogCount(kNotReady), 0);
}

TEST_F(LevelFlowTest, ExitAdNotReadyWritesTheLogLineAndStillLoads) {
    // Not ready: still loading, or a rewarded card (a hint's, say) is on screen.
    for (bool cardUp : {false, true}) {
        // A new world for each round: exactly one log line is expected per round, and the first
        // round has already moved on to level 7.
        RestartWorld();
        // Without a card the delay of 1000 outlasts the run, so the video is still loading. With a
        // card the video is ready, and the card on screen is what keeps it back.
        ads().SetLoadDelay("video", cardUp ? 0 : 1000);
        ads().SetLoadDelay("rewardedVideo", 0);
        // Long enough for the card to be still showing after 1.2 seconds, when the placement is
        // checked.
        ads().config().rewardedLength = 100;
        Level(6);
        Start(6);
        if (cardUp) Ads().Show("rewardedVideo");
        WalkIn();
        RunFor(1.2f);
        EXPECT_EQ(LogCount(kNotReady), 1) << cardUp;
        EXPECT_EQ(Warnings(), 0) << cardUp;
        EXPECT_EQ(ads().ShowingPlacement(), cardUp ? "rewardedVideo" : "") << cardUp;
        EXPECT_EQ(Scene(), 7) << cardUp;
    }
}

TEST_F(LevelFlowTest, TwoEntriesStartTwoSequencesAndTheFirstLoadsTheNextLevelOnce) {
    Level(3);
    Start(3);
    WalkIn();
    // The player has to leave first, as the sequence starts on entering the zone and not on
    // staying in it.
    WalkOut();
    WalkIn();
    EXPECT_EQ(transition->TriggerCount("Stop"), 2);
    // Three seconds cover both waits, so a load by the second sequence would be counted too.
    RunFor(3);
    EXPECT_EQ(LoadsOf(4), 1);  // the second sequence ended with its level
    EXPECT_EQ(Scene(), 4);
}

TEST_F(LevelFlowTest, OnlyThePlayerStartsTheExit) {
    Level(3);
    Start(3);
    // Made away from the zone, so that the call to Enter is what brings it in; its tag is what
    // sets it apart from the player.
    GameObject& crate = MakeBody("Crate", kFarAway, "Untagged");
    Enter(crate, exit->Object());
    RunFor(1.5f);
    EXPECT_EQ(transition->TriggerCount("Stop"), 0);
    EXPECT_EQ(Scene(), 3);
}

TEST_F(LevelFlowTest, ExitWaitsOnGameTime) {
    Level(3);
    Start(3);
    WalkIn();
    // At scale 0 the wait of one second makes no progress. After the scale is back at 1, a further
    // 1.1 seconds are enough to finish it.
    world().SetTimeScale(0);
    RunFor(3);
    EXPECT_EQ(Scene(), 3);
    world().SetTimeScale(1);
    RunFor(1.1f);
    EXPECT_EQ(Scene(), 4);
}

TEST_F(LevelFlowTest, FailedExitAdWritesTheWarning) {
    ads().SetLoadDelay("video", 0);
    // The video is ready but showing it fails. The load goes ahead all the same, and the warning
    // must appear exactly once.
    ads().config().failShows = true;
    Level(7);
    Level(8);  // the next level's NextLevel is listening when the failure arrives
    Start(7);
    WalkIn();
    RunFor(1.2f);
    EXPECT_EQ(Scene(), 8);
    EXPECT_EQ(Warnings("The ad did not finish due to an error."), 1);
}

TEST_F(LevelFlowTest, ExitRemovesItselfFromTheListenersWhenDestroyed) {
    Level(7);
    Start(7);
    EXPECT_EQ(ads().ListenerCount(), 1u);
    Destroy(&exit->Object());
    // The destruction is carried through within this frame, so the listener count is read after
    // it.
    Frame();
    EXPECT_EQ(ads().ListenerCount(), 0u);
}

// ---- progress ---------------------------------------------------------------

class ProgressTest : public FlowTest {
protected:
    void SavingLevel(int buildIndex) {
        Scene(buildIndex, [this] { Make("Save").Add<game::SaveGame>(); });
    }
    // The main menu with its new-game and continue objects.
    void Menu() {
        Scene(0, [this] {
            GameObject& m = Make("Menu");
            newObject = Ref<GameObject>(Make("New"));
            loadObject = Ref<GameObject>(Make("Load"));
            auto& g = m.Add<game::NewGame>();
            g.New = newObject;
            g.Load = loadObject;
        });
    }
    Ref<GameObject> newObject, loadObject;
};

struct SaveCase {
    int stored;  // 0: never written
    int created;
    int expected;
};

class SaveGameTest : public ProgressTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveGameTest, LevelOnlyGrowsWhenALevelIsCreated) {
    const SaveCase& c = GetParam();
    // Zero leaves the key unwritten, which is not the same as storing 0: SaveGame then has to work
    // from a missing key.
    if (c.stored) Prefs::SetInt("Level", c.stored);
    SavingLevel(c.created);
    Start(c.created);
    // The default of 1 means that a missing key and a stored 1 look alike here. The fresh-install
    // test below tells them apart with HasKey.
    EXPECT_EQ(Prefs::GetInt("Level", 1), c.expected);
}

// A stored 20 stays when level 12 or 20 is created and becomes 21 when level 21 is created. With
// nothing stored, level 1 reads back as 1 and level 4 as 4.
INSTANTIATE_TEST_SUITE_P(Levels, SaveGameTest,
                         ::testing::Values(SaveCase{0, 1, 1}, SaveCase{0, 4, 4},
                                           SaveCase{20, 12, 20}, SaveCase{20, 20, 20},
                                           SaveCase{20, 21, 21}));

TEST_F(ProgressTest, FirstLevelWritesNothingOnAFreshInstall) {
    SavingLevel(1);
    Start(1);
    EXPECT_FALSE(Prefs::HasKey("Level"));
}

TEST_F(ProgressTest, EndResetsProgressAndTheMenuOffersANewGame) {
    Menu();
    Scene(32, [this] { Make("End").Add<game::End>(); });
    Prefs::SetInt("Level", 30);
    Start(32);
    // Read with a default of 0, so a result of 1 proves that End wrote the key and did not just
    // remove it.
    EXPECT_EQ(Prefs::GetInt("Level", 0), 1);
    EXPECT_EQ(Scene(), 0);
    // Gives the menu's NewGame a frame to read the reset progress and switch its two objects.
    Frame();
    EXPECT_TRUE(newObject->ActiveSelf());
    EXPECT_FALSE(loadObject->ActiveSelf());
}

struct NewGameCase {
    int stored;  // 0: never written
    bool newShown;
};

class NewGameTest : public ProgressTest, public ::testing::WithParamInterface<NewGameCase> {};

// The boundary lies between 1 and 2: a stored 1 still counts as a new game, so it looks the same
// as a missing key.
TEST_P(NewGameTest, ShowsNewOnAFreshInstallAndContinueOnceALevelAboveOneWasReached) {
    const NewGameCase c = GetParam();
    if (c.stored) Prefs::SetInt("Level", c.stored);
    // Start the opposite way round, so every case shows a change.
    Scene(0, [this, c] {
        GameObject& m = Make("Menu");
        newObject = Ref<GameObject>(Make("New"));
        loadObject = Ref<GameObject>(Make("Load"));
        newObject->SetActive(!c.newShown);
        loadObject->SetActive(c.newShown);
        auto& g = m.Add<game::NewGame>();
        g.New = newObject;
        g.Load = loadObject;
    });
    Start(0);
    EXPECT_EQ(newObject->ActiveSelf(), c.newShown);
    EXPECT_EQ(loadObject->ActiveSelf(), !c.newShown);
}

INSTANTIATE_TEST_SUITE_P(Stored, NewGameTest,
                         ::testing::Values(NewGameCase{0, true}, NewGameCase{1, true},
                                           NewGameCase{2, false}, NewGameCase{25, false}));

TEST_F(LevelFlowTest, ReachingTheNextLevelRecordsItThere) {
    Level(2);
    // The next scene holds a SaveGame and no exit, so the value 3 can come only from its creation.
    Scene(3, [this] { Make("Save").Add<game::SaveGame>(); });
    Start(2);
    WalkIn();
    RunFor(0.5f);
    EXPECT_FALSE(
        Prefs::HasKey("Level"));  // written when the next level is created, not at the exit
    RunFor(1);
    EXPECT_EQ(Scene(), 3);
    EXPECT_EQ(Prefs::GetInt("Level", 1), 3);
}

}  // namespace
}  // namespace gloam::testing
