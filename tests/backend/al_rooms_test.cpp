// Rooms that ring and walls that muffle, heard through the loopback mix.
#include <cmath>
#include <memory>

#include "backend/al/al_audio_device.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "support/player_rig.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Clips and mix share this rate, so frame counts read as times: kRate / 10 is 100 ms.
constexpr int kRate = 48000;

// Runs during static initialisation, before a test opens a device. The last argument, 0, leaves a
// value already set in the environment alone.
[[maybe_unused]] const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

class AlRoomsTest : public WorldTest {
protected:
    AlRoomsTest() {
        device = AlAudioDevice::Open(world(), {.loopback = true, .sampleRate = kRate});
        listener = &Make("Camera");
        listener->Add<Camera>();
        // Broadband noise, so a low-pass shows as a loss of level.
        SoundClip& c = world().assets().Clip("noise");
        c.sampleRate = kRate;
        // A fixed seed gives the same noise in every run. The top 16 bits, shifted to be signed
        // and divided by 8, stay within -4096 to 4095. The first step gives x = 1015568748, whose
        // top half is 15496, so the sample is (15496 - 32768) / 8 = -2159.
        uint32_t x = 1;
        for (int i = 0; i < kRate; ++i) {
            x = x * 1664525u + 1013904223u;
            c.samples.push_back(short(int(x >> 16) - 32768) / 8);
        }
        noise = &c;
        SoundClip& k = world().assets().Clip("click");
        k.sampleRate = kRate;
        // 960 samples, or 20 ms, that flip sign each time and fade in a straight line from 12000
        // to almost nothing. The 960.0 in the fade must stay equal to kRate / 50.
        for (int i = 0; i < kRate / 50; ++i)
            k.samples.push_back(short((i % 2 ? 1 : -1) * 12000 * (1.0 - i / 960.0)));
        click = &k;
    }
    // The device was opened on the world, so it goes first, while the base class still holds that
    // world.
    ~AlRoomsTest() override { device.reset(); }

    // A room as the room prefab makes one: its scale is its inner size, the
    // floor and a wall carry the surfaces.
    GameObject& Room(const std::string& name, Vec3 at, Vec3 size, Pattern walls, Pattern floor) {
        GameObject& room = Make(name);
        room.SetPosition(at);
        room.SetLocalScale(size);
        GameObject& f = Make("Floor", &room);
        // Children are placed in fractions of the room's size. Centred at -0.02 with a thickness
        // of 0.04, the floor has its top at the room's zero height whatever the scale.
        f.SetLocalPosition({0, -0.02f, 0});
        f.SetLocalScale({1.08f, 0.04f, 1.08f});
        f.Add<MeshDrawer>().material.pattern = floor;
        GameObject& w = Make("WallWest", &room);
        w.SetLocalPosition({-0.52f, 0.5f, 0});
        w.Add<MeshDrawer>().material.pattern = walls;
        return room;
    }
    // Rendering moves the mix forward, so each call measures the next stretch of sound and never
    // the same one twice.
    double Rms(int frames) {
        std::vector<float> mix = device->Render(frames);
        double sum = 0;
        for (float v : mix) sum += double(v) * v;
        return std::sqrt(sum / double(mix.size()));
    }

    // Null when loopback mixing is not available, so a test has to pass NEED_EFFECTS before using
    // it.
    std::unique_ptr<AlAudioDevice> device;
    GameObject* listener = nullptr;
    SoundClip* noise = nullptr;
    SoundClip* click = nullptr;
};

// A macro because GTEST_SKIP returns from the function it stands in, which must be the test
// itself. The null check has to come before the call through device.
#define NEED_EFFECTS()                                                 \
    if (!device) GTEST_SKIP() << "this OpenAL has no loopback mixing"; \
    if (!device->rooms().Active()) GTEST_SKIP() << "this OpenAL has no effects"

TEST_F(AlRoomsTest, ASourceBehindAWallIsMuffledAndClearAgainWhenTheWallGoes) {
    NEED_EFFECTS();
    GameObject& src = Make("Tap");
    src.SetPosition({0, 0, 5});
    SoundSource& s = src.Add<SoundSource>();
    s.clip = Ref<SoundClip>(noise);
    s.loop = true;
    s.spatial = true;
    s.Play();
    Frames(8);
    // About 43 ms are thrown away so that the change settles before the level is measured.
    device->Render(2048);
    double open = Rms(kRate / 10);
    EXPECT_FALSE(device->Occluded(s));

    // Halfway along the line to the source, which stands at z = 5.
    GameObject& wall = MakeSolid(world(), "Wall", {0, 0, 2.5f}, {3, 3, 0.1f});
    Frames(8);
    device->Render(2048);
    double behind = Rms(kRate / 10);
    EXPECT_TRUE(device->Occluded(s));
    EXPECT_LT(behind, open * 0.6) << "the wall takes the sound's edge";
    EXPECT_GT(behind, open * 0.05) << "but it is still heard";

    wall.SetActive(false);
    Frames(8);
    device->Render(2048);
    EXPECT_FALSE(device->Occluded(s));
    EXPECT_NEAR(Rms(kRate / 10) / open, 1.0, 0.15);
}

TEST_F(AlRoomsTest, EachRoomRingsByItsSizeAndSurfacesAndTheyCrossFade) {
    NEED_EFFECTS();
    // The rooms stand 30 m apart and do not overlap, so each x in the loop below is the middle of
    // exactly one.
    Room("Closet", {0, 0, 0}, {3, 2.5f, 3}, Pattern::Wood, Pattern::Wood);
    Room("Hall", {30, 0, 0}, {14, 6, 14}, Pattern::Stone, Pattern::Stone);
    Room("Parlour", {60, 0, 0}, {6, 3, 6}, Pattern::Plaster, Pattern::None);
    struct Case {
        float x;
        const char* preset;
    };
    // The tail a click leaves in each room: the stone hall's is the longest.
    double tails[3] = {};
    int i = 0;
    for (Case c : {Case{0, "wooden_small"}, Case{30, "stone_large"}, Case{60, "carpet_medium"}}) {
        SCOPED_TRACE(c.preset);
        listener->SetPosition({c.x, 1.6f, 0});
        Frame();
        EXPECT_EQ(device->rooms().Room(), c.preset);
        EXPECT_LT(device->rooms().Fade(), 0.1f) << "the new room comes in gradually";
        // Together with the 0.5 s further down this is 0.8 s, by which time the fade must be
        // complete. The checks here catch it partway.
        RunFor(0.3f);
        EXPECT_GT(device->rooms().Fade(), 0.3f);
        EXPECT_LT(device->rooms().Fade(), 0.9f);
        RunFor(0.5f);
        EXPECT_FLOAT_EQ(device->rooms().Fade(), 1.0f);
        device->Render(kRate);  // what came before dies away

        GameObject& src = Make("Clap");
        src.SetPosition({c.x, 1.6f, 2});
        SoundSource& s = src.Add<SoundSource>();
        s.spatial = true;
        Frame();
        s.PlayOneShot(Ref<SoundClip>(click), 1.0f);
        Frame();
        // The click lasts 20 ms, so after these 200 ms its direct sound is over and the next half
        // second holds the room's tail.
        device->Render(kRate / 5);    // the click and its first reflections
        tails[i++] = Rms(kRate / 2);  // then only the room
        // The source is removed before the next room, so only one clap source exists at a time.
        Destroy(&src);
        Frame();
    }
    EXPECT_GT(tails[1], tails[0] * 1.5) << "a stone hall rings longer than a wooden closet";
    EXPECT_GT(tails[1], tails[2] * 1.5) << "and longer than a carpeted parlour";
    EXPECT_GT(tails[0], 0.0);
}

}  // namespace
}  // namespace gloam::testing
