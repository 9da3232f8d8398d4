// Ghost scares: each one's timeline from the zone entry to its end.
#include "game/scares/ghosts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/devices/audio_device.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

using namespace gloam::game;

// A silent audio device that hears every one-shot: the sources keep only
// their recent calls, and a ghost whispers every frame.
class HeardOneShots final : public AudioDevice {
public:
    void Play(SoundSource&) override {}
    void Stop(SoundSource&) override {}
    void PlayOneShot(SoundSource&, SoundClip& clip, float volumeScale) override {
        // Keeps the volume as the script passed it, so tests can compare it exactly.
        heard.push_back({SoundEvent::OneShot, clip.Name(), volumeScale});
    }
    void VolumeChanged(SoundSource&) override {}
    void SourceGone(SoundSource&) override {}
    void MixerChanged(Mixer&) override {}
    void Update() override {}

    std::vector<SoundEvent> heard;
};

// The stage shared by the ghost tests: a zone that starts the scare, the trigger object that a
// finished scare destroys, a player, a sound source and two clips. Derived fixtures add the ghost
// and its script to the zone and wire them to these members. Members are initialized from top to
// bottom, so `zone` must stay above `audio`, which is added to it.
class GhostTest : public WorldTest {
protected:
    GameObject& zone = Make("GhostZone");
    GameObject& trig = Make("TriggerObject");
    GameObject& player = MakePlayer();
    // Can still be asked after the scare has destroyed the object, when `trig` may no longer be
    // used.
    Ref<GameObject> trigRef = trig;
    SoundSource& audio = zone.Add<SoundSource>();
    // The two clips have different names so that Heard can tell the scream from the whisper.
    Ref<SoundClip> sound = Ref<SoundClip>(&world().assets().Clip("whisper"));
    Ref<SoundClip> sound2 = Ref<SoundClip>(&world().assets().Clip("scream"));

    GhostTest() {
        // Keeps the zone 20 units away from the origin, around which the ghosts and their targets
        // stand.
        zone.SetPosition({0, 0, 20});
        AddZone(zone);
        world().audio = &speakers;
    }
    // `speakers` is destroyed before the base class, so the world must let go of it here or it
    // would keep a pointer to a dead device.
    ~GhostTest() override { world().audio = nullptr; }
    // Counts on the source, while AllAt and Heard search the device's full list.
    int OneShots() const { return audio.CountOf(SoundEvent::OneShot); }
    // There were one-shots, and every one so far was played at `volume`.
    bool AllAt(float volume) const {
        for (const SoundEvent& e : speakers.heard)
            if (e.volume != volume) return false;
        // An empty list gives false, so a scare that made no sound can't pass as being at the
        // right volume.
        return !speakers.heard.empty();
    }
    bool Heard(std::string_view clip) const {
        for (const SoundEvent& e : speakers.heard)
            if (e.clip == clip) return true;
        return false;
    }

    HeardOneShots speakers;
};

// ---- GhostAnim --------------------------------------------------------------

class GhostAnimTest : public GhostTest {
protected:
    GameObject& ghostObject = Make("Ghost");
    // Outlives the ghost, which the script destroys at the end of the scare.
    Ref<GameObject> ghostRef = ghostObject;
    ClipPlayer& clip = ghostObject.Add<ClipPlayer>();
    GhostAnim& ghost = zone.Add<GhostAnim>();
    GhostAnimTest() {
        ghost.ghost = clip;
        ghost.Trigger = trig;
        ghost.GhostAudio = audio;
        ghost.ghostsound = sound;
        ghost.trigger = true;  // stored values have no effect
        // Lets the script start up, which clears the stored `trigger` before a test begins.
        Frame();
    }
};

TEST_F(GhostAnimTest, PlaysEveryFrameForFourSecondsWithoutRewindingThenDestroys) {
    // Longer than the four-second scare, so the clip can't run out and be started again.
    clip.AddClip("Ghost", 10.0f);
    EXPECT_FALSE(ghost.trigger);
    Enter(player, zone);
    EXPECT_TRUE(ghost.trigger);
    // Enter has already run one frame of 0.02 s, and that frame made the first sound.
    EXPECT_EQ(OneShots(), 1);
    // 3.9 s are 195 frames of 0.02 s. With the entry frame the scare is now 3.92 s old, just short
    // of its end.
    RunFor(3.9f);
    EXPECT_EQ(OneShots(), 1 + 195);  // a sequence per frame
    EXPECT_TRUE(AllAt(0.1f));
    EXPECT_EQ(clip.PlayRequests().size(), 196u);
    EXPECT_EQ(clip.StartCount("Ghost"), 1);  // asked every frame, never rewound
    EXPECT_FALSE(ghostObject.IsDestroyed());
    // Six more frames bring it to 4.04 s, past the four-second limit.
    RunFor(0.12f);
    EXPECT_EQ(ghostRef.TryGet(), nullptr);
    EXPECT_EQ(trigRef.TryGet(), nullptr);
    EXPECT_FALSE(ghost.trigger);
    // The ten frames that follow must add nothing to this count.
    int shots = OneShots();
    Frames(10);
    EXPECT_EQ(OneShots(), shots);
}

// A phone vibrates with the scare: the jolt is asked for when the player enters, not before.
TEST_F(GhostAnimTest, TheScareAsksForAJolt) {
    clip.AddClip("Ghost", 10.0f);
    // Empties any pending request, so the zero below shows that idle frames ask for none.
    world().input().TakeRumble();
    Frames(3);
    EXPECT_EQ(world().input().TakeRumble().strength, 0.0f);
    Enter(player, zone);
    InputState::RumbleRequest felt = world().input().TakeRumble();
    // Lower limits only, which leaves room to tune the strength and length of the jolt.
    EXPECT_GT(felt.strength, 0.5f);
    EXPECT_GT(felt.seconds, 0.1f);
}

TEST_F(GhostAnimTest, AShortClipStartsAgainAfterItEnds) {
    clip.AddClip("Ghost", 1.0f);
    Enter(player, zone);
    // With the entry frame this makes 3.97 s. A one-second clip starts at about 0, 1, 2 and 3 s,
    // and a fifth start would not fit in before the end.
    RunFor(3.95f);
    EXPECT_EQ(clip.StartCount("Ghost"), 4);
}

TEST_F(GhostAnimTest, OtherCollidersDoNothing) {
    GameObject& box = MakeBody("Crate");
    Enter(box, zone);
    RunFor(1.0f);
    EXPECT_FALSE(ghost.trigger);
    EXPECT_EQ(OneShots(), 0);
    EXPECT_TRUE(clip.PlayRequests().empty());
}

// ---- GhostMoveX and GhostMoveZ ----------------------------------------------

template <class G>
class GlideTest : public GhostTest {
protected:
    GameObject& ghostObject = Make("Ghost");
    Ref<GameObject> ghostRef = ghostObject;
    G& ghost = zone.Add<G>();
    GlideTest() {
        ghostObject.SetActive(false);
        // Three different coordinates, so a glide along the wrong axis shows up.
        ghostObject.SetPosition({1, 2, 3});
        ghost.ghost = ghostObject;
        ghost.Trigger = trig;
        ghost.GhostAudio = audio;
        ghost.ghostsound = sound;
        // Leaves 10 units to cover along x, from 1, and 8 along z, from 3.
        Target() = 11;
        Frame();
    }
    // These three have no general definition. The specializations below choose the axis for each
    // script, and another script type would not link without its own.
    float& Target();
    float Along() const;  // the ghost's coordinate on the glide's axis
    Vec3 Across() const;  // the other two coordinates
};
// Has to stand before the suite is instantiated, because the fixture's constructor already calls
// it.
template <>
float& GlideTest<GhostMoveX>::Target() {
    return ghost.x;
}
template <>
float& GlideTest<GhostMoveZ>::Target() {
    return ghost.z;
}
template <>
float GlideTest<GhostMoveX>::Along() const {
    return ghostObject.Position().x;
}
template <>
float GlideTest<GhostMoveZ>::Along() const {
    return ghostObject.Position().z;
}
template <>
Vec3 GlideTest<GhostMoveX>::Across() const {
    Vec3 p = ghostObject.Position();
    // Zeroes the axis of the glide, so that comparing the whole vector tests only the two
    // coordinates that must not change.
    p.x = 0;
    return p;
}
template <>
Vec3 GlideTest<GhostMoveZ>::Across() const {
    Vec3 p = ghostObject.Position();
    // For this script z is the moving axis, so x and y are what remains to compare.
    p.z = 0;
    return p;
}

using Gliders = ::testing::Types<GhostMoveX, GhostMoveZ>;
// Runs each TYPED_TEST below once per script type.
TYPED_TEST_SUITE(GlideTest, Gliders);

// The share covered is three times the frame time: 0.02 s gives 0.06 and 1/60 s gives 0.05. Along
// x the ghost goes from 1 to 1.6 in the entry frame, then to 1.6 + 9.4 * 0.05 = 2.07. Members are
// reached through `this->` because the base class depends on the type parameter.
TYPED_TEST(GlideTest, CoversAFractionOfTheRestEachFrameForTwoSeconds) {
    const float start = this->Along();
    const Vec3 across = this->Across();
    this->Enter(this->player, this->zone);  // a frame of 0.02 s: 6 percent
    EXPECT_TRUE(this->ghostObject.ActiveSelf());
    float expected = start + (11 - start) * 0.06f;
    EXPECT_NEAR(this->Along(), expected, 1e-4f);
    // At 60 frames per second a frame covers 5 percent.
    int frames = 1;
    // 118 frames of 1/60 s after the entry frame make about 1.987 s, so the ghost still exists
    // when it is measured.
    for (; frames < 119; ++frames) {
        this->Frame(1.0f / 60);
        expected += (11 - expected) * 0.05f;
    }
    EXPECT_NEAR(this->Along(), expected, 1e-3f);
    // What remains is 0.94 * 0.95^118, about 0.0022 of the way, so the ghost gets close but does
    // not arrive.
    EXPECT_GT((this->Along() - start) / (11 - start), 0.997f);
    EXPECT_LT(this->Along(), 11.0f);
    EXPECT_EQ(this->Across(), across);
    // One sound per frame, with the entry frame counted: 119.
    EXPECT_EQ(this->OneShots(), frames);
    EXPECT_TRUE(this->AllAt(0.2f));

    // Three more frames reach about 2.04 s, past the two-second end.
    this->Frames(3, 1.0f / 60);
    EXPECT_EQ(this->ghostRef.TryGet(), nullptr);
    EXPECT_EQ(this->trigRef.TryGet(), nullptr);
    EXPECT_FALSE(this->ghost.trigger);
}

TYPED_TEST(GlideTest, ALongFrameLandsOnTheTarget) {
    // Puts the player in by hand, since Enter would first run a short frame of its own.
    this->player.SetPosition(this->zone.Position());
    // Three times 0.5 s would be 1.5 of the distance. The share is limited to the whole of it, so
    // the ghost stops exactly on the target.
    this->Frame(0.5f);
    EXPECT_EQ(this->Along(), 11.0f);
}

// ---- GhostTowards -----------------------------------------------------------

class GhostTowardsTest : public GhostTest {
protected:
    GameObject& ghostObject = Make("Ghost");
    GameObject& target = Make("Target");
    GameObject& face = Make("Face");
    GhostTowards& ghost = zone.Add<GhostTowards>();
    GhostTowardsTest() {
        ghostObject.SetActive(false);
        face.SetActive(false);
        // Two and a half steps of 0.02, so the last step has to be cut short to land on the
        // target.
        target.SetPosition({0.05f, 0, 0});
        ghost.ghost = ghostObject;
        ghost.target = target;
        ghost.Trigger = trig;
        ghost.ghostface = face;
        ghost.GhostAudio = audio;
        ghost.ghostsound = sound;
        ghost.ghostsound2 = sound2;
        // A stored value that start-up clears, as the first check of the next test shows.
        ghost.active = true;
        Frame();
    }
};

// Follows the two flags through the scare. During the approach both are set, on arrival `active`
// falls, and one frame later the vanish clears `trigger`. The waits for the face and for the end
// are counted from there.
TEST_F(GhostTowardsTest, ApproachesVanishesShowsTheFaceThenEnds) {
    ghost.speed = 1;  // 0.02 per frame
    EXPECT_FALSE(ghost.active);
    Enter(player, zone);
    EXPECT_TRUE(ghostObject.ActiveSelf());
    EXPECT_NEAR(ghostObject.Position().x, 0.02f, 1e-6f);
    Frames(2);  // the step that would pass the target lands on it
    // Must be exactly equal, because arrival is recognized by equal x.
    ASSERT_EQ(ghostObject.Position(), target.Position());
    EXPECT_TRUE(ghost.active);
    Frame();  // equal x: arrived
    EXPECT_FALSE(ghost.active);
    EXPECT_TRUE(ghost.trigger);
    EXPECT_TRUE(ghostObject.ActiveSelf());
    int approachSounds = OneShots();
    // Arrival and vanish are separate frames, and the vanish frame itself makes no sound.
    Frame();  // the vanish
    EXPECT_FALSE(ghostObject.ActiveSelf());
    EXPECT_FALSE(ghost.trigger);
    EXPECT_EQ(OneShots(), approachSounds);
    EXPECT_TRUE(AllAt(0.2f));

    // 99 frames after the vanish, one short of the two seconds at which the face appears.
    RunFor(1.98f);
    EXPECT_FALSE(face.ActiveSelf());
    Frame();
    EXPECT_TRUE(face.ActiveSelf());
    ASSERT_EQ(OneShots(), approachSounds + 1);
    // The source's latest event is enough here, as the scream was only just played.
    EXPECT_EQ(audio.Events().back().clip, "scream");
    EXPECT_EQ(audio.Events().back().volume, 0.4f);

    // 149 frames with the face up; the next one completes three seconds and ends the scare.
    RunFor(2.98f);
    EXPECT_TRUE(face.ActiveSelf());
    EXPECT_TRUE(trigRef.IsAlive());
    Frame();
    EXPECT_FALSE(face.ActiveSelf());
    EXPECT_FALSE(trigRef.IsAlive());
}

TEST_F(GhostTowardsTest, MovesAtItsDefaultSpeed) {
    target.SetPosition({10, 0, 0});
    Enter(player, zone);
    // With the entry frame this is one second, so a distance of 0.02 means a default speed of 0.02
    // units per second.
    RunFor(0.98f);
    EXPECT_NEAR(ghostObject.Position().x, 0.02f, 1e-4f);
}

TEST_F(GhostTowardsTest, AlreadyAtTheTargetsXItArrivesAtOnce) {
    // Only x agrees with the target. Y and z are 7 units off, yet the ghost counts as arrived and
    // isn't moved.
    ghostObject.SetPosition({0.05f, 7, 7});
    Enter(player, zone);
    EXPECT_EQ(ghostObject.Position(), (Vec3{0.05f, 7, 7}));
    EXPECT_FALSE(ghost.active);
    EXPECT_TRUE(ghostObject.ActiveSelf());
    Frame();
    EXPECT_FALSE(ghostObject.ActiveSelf());
}

TEST_F(GhostTowardsTest, UnderAnInactiveParentItStaysWhereItIs) {
    GameObject& parent = MakeInactive("Hidden");
    // The ghost can be switched on itself but stays inactive through its parent. The approach then
    // makes no headway and doesn't end, while its sound goes on.
    ghostObject.SetParent(parent);
    Enter(player, zone);
    RunFor(1.0f);
    EXPECT_TRUE(ghost.active);
    EXPECT_EQ(ghostObject.Position(), (Vec3{0, 0, 0}));
    // About 51 frames have run; the limit is loose because only the continuing sound matters.
    EXPECT_GT(OneShots(), 40);
}

TEST_F(GhostTowardsTest, OtherCollidersDoNothing) {
    Enter(MakeBody("Crate"), zone);
    Frames(5);
    EXPECT_FALSE(ghost.trigger);
    EXPECT_FALSE(ghost.active);
    EXPECT_FALSE(ghostObject.ActiveSelf());
}

// ---- a missing reference stops the step there -------------------------------

enum class Kind { Anim, MoveX, MoveZ, Towards };

// One reference to leave out and the state expected once the scare has had time to finish.
// `ghostShown` is the ghost's own active flag, `trigger` the script's, and `screamed` tells
// whether the second sound was heard.
struct StopCase {
    Kind kind;
    const char* unset;  // the one reference left out
    bool ghostShown, trigAlive, trigger, anySound, screamed;
};

class GhostStopTest : public GhostTest, public ::testing::WithParamInterface<StopCase> {
protected:
    GameObject& ghostObject = Make("Ghost");
    GameObject& face = Make("Face");
    Ref<GameObject> faceRef = face;

    // Sets every reference but `unset` on the ghost's script.
    template <class G>
    void Wire(G& g, std::string_view unset) {
        // Skips the one field whose name equals `unset`. The names must match the script's own,
        // because the test looks for the same name in the warning.
        auto set = [&](std::string_view name, auto& field, auto value) {
            if (name != unset) field = value;
        };
        set("Trigger", g.Trigger, trigRef);
        set("GhostAudio", g.GhostAudio, Ref<SoundSource>(&audio));
        set("ghostsound", g.ghostsound, sound);
        // GhostAnim refers to a clip player, the other scripts to the object. The player is added
        // even when "ghost" is the name left out, since the argument is evaluated before the
        // comparison.
        if constexpr (std::is_same_v<G, GhostAnim>)
            set("ghost", g.ghost, Ref<ClipPlayer>(&ghostObject.Add<ClipPlayer>()));
        else
            set("ghost", g.ghost, Ref<GameObject>(&ghostObject));
        if constexpr (std::is_same_v<G, GhostTowards>) {
            set("target", g.target, Ref<GameObject>(&ghostObject));  // already there: no approach
            set("ghostface", g.ghostface, faceRef);
            set("ghostsound2", g.ghostsound2, sound2);
        }
    }
};

TEST_P(GhostStopTest, StopsThatStepAtTheMissingReference) {
    const StopCase& c = GetParam();
    // GhostAnim's ghost is visible from the start. The others begin hidden, so `ghostShown`
    // reveals whether their show step ran.
    ghostObject.SetActive(c.kind == Kind::Anim);
    ghostObject.SetPosition({1, 2, 3});
    face.SetActive(false);
    bool trigger = false;
    switch (c.kind) {
        case Kind::Anim:
            Wire(zone.Add<GhostAnim>(), c.unset);
            break;
        case Kind::MoveX:
            Wire(zone.Add<GhostMoveX>(), c.unset);
            break;
        case Kind::MoveZ:
            Wire(zone.Add<GhostMoveZ>(), c.unset);
            break;
        case Kind::Towards:
            Wire(zone.Add<GhostTowards>(), c.unset);
            break;
    }
    Frame();
    Enter(player, zone);
    // Outlasts the longest timeline, about five seconds for GhostTowards, so a step that had not
    // stopped would have destroyed the trigger object by now.
    RunFor(6.0f);
    // The zone has just one of the four scripts, so one of these lookups succeeds and sets the
    // value.
    if (auto* g = zone.FindPtr<GhostAnim>()) trigger = g->trigger;
    if (auto* g = zone.FindPtr<GhostMoveX>()) trigger = g->trigger;
    if (auto* g = zone.FindPtr<GhostMoveZ>()) trigger = g->trigger;
    if (auto* g = zone.FindPtr<GhostTowards>()) trigger = g->trigger;

    // The step fails again in later frames, but the warning is given once.
    EXPECT_EQ(Warnings("field '" + std::string(c.unset) + "' is not set"), 1);
    EXPECT_EQ(ghostObject.ActiveSelf(), c.ghostShown);
    // Holds in each case: the glides stop before moving, and GhostTowards has either no target or
    // one at its own place.
    EXPECT_EQ(ghostObject.Position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(trigRef.IsAlive(), c.trigAlive);
    EXPECT_EQ(trigger, c.trigger);
    EXPECT_EQ(OneShots() > 0, c.anySound);
    EXPECT_EQ(Heard("scream"), c.screamed);
    // Also true when "ghostface" is unset, because the script then has no way to reach the face.
    EXPECT_FALSE(face.ActiveSelf());
}

// The flags in each row are ghostShown, trigAlive, trigger, anySound and screamed. The trigger
// object survives in all rows, as no stopped scare gets to its end. In the last row the scream is
// heard because it comes just before the missing face.
INSTANTIATE_TEST_SUITE_P(
    MissingReferences, GhostStopTest,
    ::testing::Values(
        // The sound comes before the clip, and the clip before the wait.
        StopCase{Kind::Anim, "ghost", true, true, true, true, false},
        StopCase{Kind::Anim, "GhostAudio", true, true, true, false, false},
        // Sound, then show, then the glide: without the source nothing shows or moves.
        StopCase{Kind::MoveX, "GhostAudio", false, true, true, false, false},
        StopCase{Kind::MoveZ, "ghostsound", false, true, true, false, false},
        StopCase{Kind::MoveZ, "ghost", false, true, true, true, false},
        // Show, then sound, then the step.
        StopCase{Kind::Towards, "GhostAudio", true, true, true, false, false},
        StopCase{Kind::Towards, "target", true, true, true, true, false},
        // The vanish: hidden and cleared, then the scream stops before the face.
        StopCase{Kind::Towards, "ghostsound2", false, true, false, true, false},
        StopCase{Kind::Towards, "ghostface", false, true, false, true, true}));

// ---- GhostTrigger -----------------------------------------------------------

TEST_F(GhostTest, GhostTriggerRaisesTheClassFlagAndANewOneClearsIt) {
    zone.Add<GhostTrigger>();
    // Start-up clears the flag, which is static and may still be set from earlier use.
    Frame();
    EXPECT_FALSE(GhostTrigger::active);
    Enter(MakeBody("Crate"), zone);
    EXPECT_FALSE(GhostTrigger::active);
    Enter(player, zone);
    EXPECT_TRUE(GhostTrigger::active);
    // Leaving the zone doesn't lower the flag again.
    Leave(player);
    EXPECT_TRUE(GhostTrigger::active);
    // The flag belongs to the class, so a script starting up in another zone clears it for the
    // first one as well.
    Make("NextLevelZone").Add<GhostTrigger>();
    Frame();
    EXPECT_FALSE(GhostTrigger::active);
}

}  // namespace
}  // namespace gloam::testing
