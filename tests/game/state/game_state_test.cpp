// The game's lasting state: preferences keys with their defaults, and the
// class-wide flags starting false or 0 and surviving a scene load.
#include "game/state/prefs_keys.h"
#include "game/state/shared_flags.h"
#include "platform/level.h"
#include "platform/prefs.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

using namespace gloam::game;

class GameStateTest : public WorldTest {};

// Each typed key is compared with its own default, so a value left in the store by an earlier run
// would fail under the key's name.
TEST_F(GameStateTest, FreshInstallReadsTheDefaults) {
    for (const prefs::Key<int>& k : {prefs::kLevel, prefs::kHand, prefs::kSecret})
        EXPECT_EQ(k.Get(), k.defaultValue) << k.name;
    for (const prefs::Key<float>& k : {prefs::kSide, prefs::kUpDown, prefs::kMusicVolume})
        EXPECT_EQ(k.Get(), k.defaultValue) << k.name;
    // Nothing is stored yet, so the fallback given in the call comes back; a leftover 7 would be
    // returned instead.
    EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
    EXPECT_EQ(Prefs::GetFloat("Side", 408), 408.0f);
}

// The typed keys are the store's own entries under their names.
TEST_F(GameStateTest, TypedKeysReadAndWriteTheStoreByName) {
    // Checked in both directions: typed writes are read back by name, then a write by name is read
    // through the typed key. 100.5 has an exact float form, so plain equality holds.
    prefs::kLevel.Set(7);
    prefs::kSide.Set(100.5f);
    EXPECT_EQ(Prefs::GetInt("Level", 1), 7);
    EXPECT_EQ(Prefs::GetFloat("Side", 408), 100.5f);
    Prefs::SetInt("Secret", 3);
    EXPECT_EQ(prefs::kSecret.Get(), 3);
}

TEST_F(GameStateTest, ReadingAKeyOfTheOtherKindGivesTheDefault) {
    // The float 4 lies under a name read as an int, so the caller's 1 comes back and not a
    // converted 4. The int written next under the same name is readable.
    Prefs::SetFloat("Level", 4.0f);
    EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
    Prefs::SetInt("Level", 4);
    EXPECT_EQ(Prefs::GetInt("Level", 1), 4);
}

// No fixture prepares this test, so it sees the class-wide values as the process holds them.
TEST(SharedFlagsTest, StartFalseOrZero) {
    EXPECT_FALSE(TakeKeyShared::Key);
    EXPECT_FALSE(TakeKeyEyeShared::Key);
    EXPECT_FALSE(TakeBookShared::Key);
    EXPECT_FALSE(UnlockLevel3Shared::Cheie);
    EXPECT_FALSE(TakeAxeShared::Axe);
    EXPECT_FALSE(TakeHammerShared::Hammer);
    EXPECT_FALSE(BookShelfStatueShared::isPressed);
    EXPECT_FALSE(DoorTeleportShared::isPressed);
    EXPECT_FALSE(GhostTriggerShared::active);
    EXPECT_EQ(DogShared::Eyes, 0);
    EXPECT_EQ(ChestFullShared::Open, 0);
    EXPECT_EQ(SharedFlagsAccess::LeverCount(), 0);
    EXPECT_EQ(JoystickShared::m_StartPos, Vec3{});
}

struct Marker : Script {
    int ticks = 0;
    // Has no end of its own, so it counts as running until the load destroys its object.
    Sequence Tick() {
        for (;;) {
            ++ticks;
            co_await WaitFrame();
        }
    }
};

TEST_F(GameStateTest, SceneLoadAtEndOfFrameReplacesObjectsAndKeepsFlags) {
    std::vector<int> built;
    // Clearing comes first, or the new scene's object would go with the old ones.
    world().SetSceneSource([&](World& w, int index) {
        w.ClearScene();
        w.SetActiveBuildIndex(index);
        w.CreateObject("Scene" + std::to_string(index));
        built.push_back(index);
        return true;
    });
    ASSERT_TRUE(world().LoadNow(1));
    // Made after scene 1 has loaded, so it is the second load that must destroy it.
    GameObject& old = Make("Old");
    auto& m = Add<Marker>(old);
    Ref<GameObject> oldRef(&old);
    Frame();
    m.StartSequence(m.Tick());
    TakeKeyShared::Key = true;
    // A local class cannot use the function's ordinary locals, hence static; the separate
    // assignment clears it when the test is repeated in one process.
    static bool after;
    after = false;
    struct Loader : Script {
        void OnFrame() override {
            if (ActiveScene().buildIndex == 1) {
                LoadScene(2);
                after = ActiveScene().buildIndex == 1;  // the rest of the handler still runs
            }
        }
    };
    Add<Loader>(old);
    Frame();  // creation of Loader
    Frame();  // the load request, served at the end of this frame
    EXPECT_TRUE(after);
    EXPECT_FALSE(oldRef.IsAlive());
    EXPECT_EQ(world().activeBuildIndex(), 2);
    EXPECT_NE(world().FindObject("Scene2"), nullptr);
    EXPECT_EQ(world().FindObject("Scene1"), nullptr);
    EXPECT_EQ(world().scheduler().Running(), 0u);
    EXPECT_TRUE(TakeKeyShared::Key);
    // The flag is static and would stay true for later tests in this process.
    TakeKeyShared::Key = false;
    EXPECT_EQ(built, (std::vector<int>{1, 2}));
}

TEST_F(GameStateTest, FailedLoadKeepsTheSceneWithAWarning) {
    // Refuses without clearing anything, which is what lets Keep outlive the request.
    world().SetSceneSource([](World& w, int index) {
        w.Warn("SCENE: no scene with build index " + std::to_string(index));
        return false;
    });
    GameObject& keep = Make("Keep");
    Ref<GameObject> ref(&keep);
    LoadScene(7);
    Frame();
    EXPECT_TRUE(ref.IsAlive());
    EXPECT_EQ(Warnings("no scene with build index 7"), 1);
}

}  // namespace
}  // namespace gloam::testing
