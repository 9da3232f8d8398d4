// What the headless devices record for the pieces the puzzles call: clip
// players, animators, sound sources, mesh drawing and box colliders switched
// off, finding a script on an object and destroying one script.
#include <gmock/gmock.h>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

using ::testing::ElementsAre;

class DevicesTest : public WorldTest {};

TEST_F(DevicesTest, ClipKeepsRunningWhenAskedAgainAndAdvancesWithGameTime) {
    auto& door = Make("Door").Add<ClipPlayer>();
    door.AddClip("Scene", 1.0f);
    door.AddClip("Hit", 1.0f);
    Frame();
    door.Play("Scene");
    Frames(25);  // half a second
    EXPECT_NEAR(door.ClipTime(), 0.5f, 1e-4f);
    door.Play("Scene");  // already playing: no rewind
    EXPECT_NEAR(door.ClipTime(), 0.5f, 1e-4f);
    // StartCount counts real starts, so the second request, which left the clip running, does not
    // add to it.
    EXPECT_EQ(door.StartCount("Scene"), 1);

    door.SetSpeed("Scene", 2.0f);
    Frames(5);
    // Five frames of 0.02 s at double speed add 0.2 s to the 0.5 s already played.
    EXPECT_NEAR(door.ClipTime(), 0.7f, 1e-4f);
    world().SetTimeScale(0);
    Frames(5);
    EXPECT_NEAR(door.ClipTime(), 0.7f, 1e-4f);  // game time stands still
    world().SetTimeScale(1);
    // Twenty frames at double speed would carry 0.7 to 1.5, but the clip ends at its length and
    // its time stays at 1.0.
    Frames(20);
    EXPECT_FALSE(door.IsPlaying());
    EXPECT_FLOAT_EQ(door.ClipTime(), 1.0f);
    door.Play("Scene");  // ended: starts again
    EXPECT_EQ(door.StartCount("Scene"), 2);
    // The rewind shows at once, before another frame runs.
    EXPECT_FLOAT_EQ(door.ClipTime(), 0.0f);

    door.Play("Open");  // not a clip of this player
    EXPECT_EQ(Warnings("no clip named 'Open'"), 1);
    // An unknown name warns and leaves the running clip alone.
    EXPECT_TRUE(door.IsPlaying("Scene"));
    // Requests are logged whether or not they start anything: three for Scene against two starts,
    // and even the name that was not found.
    EXPECT_THAT(door.PlayRequests(), ElementsAre("Scene", "Scene", "Scene", "Open"));
}

TEST_F(DevicesTest, AnimatorRecordsItsTriggersInOrder) {
    auto& text = Make("Message").Add<Animator>();
    text.SetTrigger("Cheie");
    text.SetTrigger("Book");
    text.SetTrigger("Cheie");
    EXPECT_THAT(text.Triggers(), ElementsAre("Cheie", "Book", "Cheie"));
    EXPECT_EQ(text.TriggerCount("Cheie"), 2);
    EXPECT_EQ(text.TriggerCount("Eyes"), 0);
}

// Plays a one-shot of its clip field when asked.
class Shouter : public Script {
public:
    Ref<SoundSource> source;
    Ref<SoundClip> shout;
    // Set only once PlayOneShot has returned, so a false value after a press shows that the
    // handler was cut short at that call.
    bool after = false;
    void Shout() {
        source->PlayOneShot(shout, 2.5f);
        after = true;
    }
};

GLOAM_SCRIPT(Shouter) {
    c.Field("source", &Shouter::source);
    // The name registered here is the one the unset-field warning is expected to quote.
    c.Field("shout", &Shouter::shout);
    c.Handler("Shout", &Shouter::Shout);
}

TEST_F(DevicesTest, SoundSourceRecordsPlaysOneShotsAndVolumesUnchanged) {
    SoundClip own("Creak"), key("KeySound");
    auto& s = Make("DoorSound").Add<SoundSource>();
    s.clip = Ref<SoundClip>(&own);
    Frame();
    s.SetVolume(2);
    s.Play();
    s.PlayOneShot(Ref<SoundClip>(&key), 2.5f);
    ASSERT_EQ(s.Events().size(), 3u);
    EXPECT_EQ(s.Events()[0].kind, SoundEvent::SetVolume);
    EXPECT_FLOAT_EQ(s.Volume(), 2.0f);
    EXPECT_EQ(s.Events()[1].kind, SoundEvent::Play);
    // Play takes its clip from the source's own field, while a one-shot names the clip it was
    // passed and leaves that field as it is.
    EXPECT_EQ(s.Events()[1].clip, "Creak");
    EXPECT_EQ(s.Events()[2].kind, SoundEvent::OneShot);
    EXPECT_EQ(s.Events()[2].clip, "KeySound");
    EXPECT_FLOAT_EQ(s.Events()[2].volume, 2.5f);  // above 1, passed on as it is
}

TEST_F(DevicesTest, OneShotOfAnUnsetClipStopsTheHandlerNamingTheField) {
    GameObject& o = Make("Shouter");
    auto& shouter = Add<Shouter>(o);
    auto& source = o.Add<SoundSource>();
    // The source is set and the clip is not, so the warning can only be about the clip.
    shouter.source = source;
    GameObject& panel = MakePanel("Panel");
    panel.SetActive(true);
    ButtonOf(panel).AddHandler(shouter, &Shouter::Shout);
    Frame();
    // The handler has run by the time this returns; the checks below need no frame in between.
    PressNow(panel);
    EXPECT_FALSE(shouter.after);
    EXPECT_TRUE(source.Events().empty());
    EXPECT_EQ(Warnings("Shouter on 'Shouter': field 'shout' is not set"), 1);
}

TEST_F(DevicesTest, SwitchedOffMeshAndBoxColliderKeepTheirObject) {
    GameObject& hint = Make("Hint");
    auto& mesh = hint.Add<MeshDrawer>();
    GameObject& wall = Make("Wall");
    wall.SetPosition({0, 0, 5});
    auto& box = wall.Add<BoxCollider>();
    Frame();
    // Asks physics afresh on each call, so the same question can be put before and after the
    // collider is switched off.
    auto blocked = [&] {
        return world().physics().CapsuleOverlaps(0.3f, 1.8f, {0, 0, 5}, nullptr);
    };
    ASSERT_TRUE(mesh.IsLive());
    ASSERT_TRUE(blocked());

    hint.Find<MeshDrawer>()->SetEnabled(false);
    wall.Find<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(mesh.Enabled());
    EXPECT_FALSE(mesh.IsLive());
    EXPECT_FALSE(box.IsLive());
    // The collider stops blocking at once, without waiting for a frame. The same check after the
    // next frame shows that nothing switches it back on.
    EXPECT_FALSE(blocked());
    Frame();
    EXPECT_TRUE(hint.ActiveInScene());
    EXPECT_TRUE(wall.ActiveInScene());
    EXPECT_FALSE(blocked());
}

class Lid : public Script {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};
class Latch : public Script {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

TEST_F(DevicesTest, FindsAScriptByClassAndDestroysOnlyThatScript) {
    GameObject& chest = Make("Chest");
    auto& lid = Add<Lid>(chest);
    auto& latch = Add<Latch>(chest);
    Frame();
    EXPECT_EQ(chest.Find<Lid>().TryGet(), &lid);
    EXPECT_EQ(chest.Find<Script>().TryGet(), &lid);  // the first script on the object
    EXPECT_FALSE(Make("Empty").Find<Lid>().IsSet());

    // Taken before the destroy, because Find stops returning the script straight away and could
    // not show that it is still alive.
    Ref<Lid> lidRef = lid;
    Destroy(&lid);
    EXPECT_TRUE(lidRef.IsAlive());  // still there for the rest of the frame
    // Destroying has two stages: the script is no longer found from this moment, but the object
    // behind existing references lasts until the frame ends.
    EXPECT_FALSE(chest.Find<Lid>().IsSet());
    Frame();
    EXPECT_FALSE(lidRef.IsAlive());
    // Read after the frame in which the lid went, so the difference below covers exactly the two
    // frames that follow.
    int before = latch.frames;
    Frames(2);
    EXPECT_EQ(latch.frames, before + 2);
    EXPECT_TRUE(chest.ActiveInScene());
}

}  // namespace
}  // namespace gloam::testing
