// Clips from scene files move objects and their colliders; animator states
// fade texts and images.
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/ui.h"
#include "support/scene_fixture.h"

namespace gloam::testing {
namespace {

// Each test loads scene text into the fixture's world, lets game time pass with Frames or RunFor
// and then reads transforms, active flags or alpha, so the expected numbers follow from how long
// the clips have run.
class SceneAnimationTest : public SceneTest {};

// A door on a hinge at x = 0; its leaf runs to x = 2. "Scene" swings it open
// by -90 degrees about y over one second.
constexpr const char* kDoorScene = R"({"objects": [
    {"name": "Door", "components": {"clip_player": {"clips": [
        {"name": "Scene", "length": 1, "tracks": [
            {"path": "Hinge", "property": "rotation",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, -90, 0]}]}]},
        {"name": "Hide", "length": 0.5, "speed": 2, "tracks": [
            {"path": "Hinge/Leaf", "property": "active", "keys": [{"time": 0.2, "on": false}]}]}]}},
     "children": [{"name": "Hinge", "children": [{"name": "Leaf", "position": [1, 1, 0],
         "components": {"box_collider": {"halfExtents": [1, 1, 0.1]}}}]}]}]})";

TEST_F(SceneAnimationTest, ADoorClipSwingsTheDoorAndItsColliderOutOfTheWay) {
    ASSERT_TRUE(LoadText(kDoorScene));
    // A frame passes before the first overlap query, so the check sees a scene that has been
    // stepped, not one that has just been loaded.
    Frame();
    // A small capsule standing in the doorway, where the closed leaf is.
    const Vec3 doorway{1.5f, 1.0f, 0.0f};
    // The closed leaf is centred at x = 1 with half extents 1 and 0.1, so it fills x 0 to 2 and z
    // -0.1 to 0.1. The capsule at x = 1.5, z = 0 stands inside it.
    EXPECT_TRUE(world().physics().CapsuleOverlaps(0.2f, 1.0f, doorway, nullptr));
    Find("Door").FindPtr<ClipPlayer>()->Play("Scene");
    RunFor(0.5f);
    Vec3 mid = Find("Door/Hinge/Leaf").Position();
    // Halfway through the clip the hinge is at -45 degrees. The leaf's centre is one unit from the
    // axis, so x and z are both cos 45 = 0.7071; the tolerance leaves room for a frame that does
    // not land exactly on 0.5 s.
    EXPECT_NEAR(mid.x, 0.7071f, 0.05f);
    EXPECT_NEAR(mid.z, 0.7071f, 0.05f);
    // 0.5 + 0.6 = 1.1 s is past the clip's length of 1 s, so the checks below see the pose that
    // stays after the last key.
    RunFor(0.6f);
    Vec3 open = Find("Door/Hinge/Leaf").Position();
    EXPECT_NEAR(open.x, 0.0f, 1e-3f);
    EXPECT_NEAR(open.z, 1.0f, 1e-3f);
    EXPECT_FALSE(Find("Door").FindPtr<ClipPlayer>()->IsPlaying());
    // The open leaf lies along z from 0 to 2 near x = 0. The doorway is free and a capsule at z =
    // 1.5 is now blocked, which shows that the collider turned with the hinge above it.
    EXPECT_FALSE(world().physics().CapsuleOverlaps(0.2f, 1.0f, doorway, nullptr));
    EXPECT_TRUE(world().physics().CapsuleOverlaps(0.2f, 1.0f, {0.0f, 1.0f, 1.5f}, nullptr));
}

TEST_F(SceneAnimationTest, ClipsRunInGameTimeAtTheirSpeedAndDriveTheActiveFlag) {
    ASSERT_TRUE(LoadText(kDoorScene));
    auto& clips = *Find("Door").FindPtr<ClipPlayer>();
    clips.Play("Hide");
    // At time scale 0 a whole second of frames adds no clip time; otherwise the key at 0.2 would
    // have hidden the leaf long before.
    world().SetTimeScale(0);
    RunFor(1.0f);
    EXPECT_TRUE(Find("Door/Hinge/Leaf").ActiveSelf());
    world().SetTimeScale(1);
    RunFor(0.08f);  // 0.16 s of clip time at speed 2
    EXPECT_TRUE(Find("Door/Hinge/Leaf").ActiveSelf());
    // 0.08 + 0.04 = 0.12 s of game time is 0.24 s of clip time, past the key at 0.2. Before that
    // first key the track leaves the flag as it was.
    RunFor(0.04f);
    EXPECT_FALSE(Find("Door/Hinge/Leaf").ActiveSelf());
}

TEST_F(SceneAnimationTest, AClipThatHidesItsPlayerLeavesTheOtherClipsRunning) {
    ASSERT_TRUE(LoadText(R"({"objects": [
        {"name": "A", "components": {"clip_player": {"clips": [{"name": "Go", "length": 1, "tracks": [
            {"path": "", "property": "active", "keys": [{"time": 0.1, "on": false}]}]}]}}},
        {"name": "B", "components": {"clip_player": {"clips": [{"name": "Go", "length": 1}]}}}]})"));
    // A's track has an empty path, which addresses the player's own object, so the clip switches A
    // off 0.1 s in, while B is still playing.
    Find("A").FindPtr<ClipPlayer>()->Play("Go");
    auto& b = *Find("B").FindPtr<ClipPlayer>();
    b.Play("Go");
    // Ten frames of 0.02 s make 0.2 s. One lost frame would leave B at 0.18, far outside the
    // tolerance of 1e-4.
    Frames(10, 0.02f);
    EXPECT_FALSE(Find("A").ActiveSelf());
    EXPECT_NEAR(b.ClipTime(), 0.2f, 1e-4f);  // no frame of B was skipped when A went away
}

TEST_F(SceneAnimationTest, TriggersPlayMessageAndFadeStates) {
    ASSERT_TRUE(LoadText(
        R"({"objects": [{"name": "Hud", "components": {"canvas": {}, "animator": {"states": [
        {"trigger": "Cheie", "kind": "message", "target": "Text", "text": "You found a key",
         "fadeIn": 0.2, "duration": 1, "fadeOut": 0.4},
        {"trigger": "Stop", "kind": "fade", "target": "Black", "duration": 1}]}},
      "children": [{"name": "Text", "components": {"text": {"alpha": 0}}},
                   {"name": "Black", "components": {"image": {"colour": [0, 0, 0], "alpha": 0}}}]}]})"));
    auto& anim = *Find("Hud").FindPtr<Animator>();
    auto& text = *Find("Hud/Text").FindPtr<TextLabel>();
    auto& black = *Find("Hud/Black").FindPtr<Image>();
    anim.SetTrigger("Cheie");
    // The text changes inside SetTrigger, before any frame has run; alpha follows as time passes.
    EXPECT_EQ(text.Text(), "You found a key");
    RunFor(0.1f);
    // Alpha climbs from 0 to 1 in 0.2 s, so a timing error of 0.02 s already shifts it by 0.1,
    // which the wide tolerance absorbs.
    EXPECT_NEAR(text.alpha, 0.5f, 0.11f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(text.alpha, 1.0f);
    // 0.1 + 0.5 + 1.2 = 1.8 s is more than fadeIn, duration and fadeOut together (1.6 s), so the
    // message is over and no state is left playing.
    RunFor(1.2f);
    EXPECT_FLOAT_EQ(text.alpha, 0.0f);
    EXPECT_EQ(anim.Playing(), nullptr);
    anim.SetTrigger("Stop");
    RunFor(0.5f);
    // The state gives no from or to; half of its one second takes alpha from 0 to 0.5.
    EXPECT_NEAR(black.alpha, 0.5f, 0.05f);
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(black.alpha, 1.0f);  // the screen stays black
    anim.SetTrigger("Eyes");             // no state: only recorded
    EXPECT_EQ(anim.TriggerCount("Eyes"), 1);
}

// A level's title fades by itself and a lamp swings from the start; a hidden
// one waits until it is shown.
TEST_F(SceneAnimationTest, PlayOnCreateStartsAClipOrATriggerWhenTheObjectComesAlive) {
    ASSERT_TRUE(LoadText(R"({"objects": [
        {"name": "Title", "components": {"text": {"alpha": 0}, "animator": {"playOnCreate": "Show",
         "states": [{"trigger": "Show", "kind": "message", "fadeIn": 0.2, "duration": 1}]}}},
        {"name": "Lamp", "components": {"clip_player": {"playOnCreate": "Swing", "clips": [
         {"name": "Swing", "length": 2, "loop": true, "tracks": [{"path": "", "property": "rotation",
          "keys": [{"time": 0, "value": [0, 0, -20]}, {"time": 2, "value": [0, 0, 20]}]}]}]}}},
        {"name": "Later", "active": false, "components": {"clip_player": {"playOnCreate": "Swing",
         "clips": [{"name": "Swing", "length": 1}]}}}]})"));
    // 0.3 s is past the title's fade-in of 0.2 s and still within its duration of 1 s, so alpha is
    // exactly 1. The state names no target and acts on the label of its own object.
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(Find("Title").FindPtr<TextLabel>()->alpha, 1.0f);
    // Starting on creation goes through the trigger count, and it happens once, not again on each
    // frame.
    EXPECT_EQ(Find("Title").FindPtr<Animator>()->TriggerCount("Show"), 1);
    EXPECT_TRUE(Find("Lamp").FindPtr<ClipPlayer>()->IsPlaying("Swing"));
    auto& later = *Find("Later").FindPtr<ClipPlayer>();
    EXPECT_FALSE(later.IsPlaying());
    Find("Later").SetActive(true);
    // No frame runs between SetActive and this check, so the clip has to start within the
    // SetActive call.
    EXPECT_TRUE(later.IsPlaying("Swing"));
}

}  // namespace
}  // namespace gloam::testing
