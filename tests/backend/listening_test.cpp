// Listens to the shipped levels through the OpenAL loopback mix, as a player
// would hear them: the place's air is there, footsteps come at the walking
// pace and stop with the player, a prop is louder up close, nothing clips.
#include <gmock/gmock.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "backend/al/al_audio_device.h"
#include "engine/services/player_settings.h"
#include "engine/services/sound_files.h"
#include "engine/ui/captions.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "support/shipped_game.h"

namespace gloam::testing {
namespace {

constexpr int kRate = 48000;
constexpr float kDt = 0.02f;
constexpr int kFramesPerTick = int(kRate * kDt);

[[maybe_unused]] const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

class ListeningTest : public ShippedGameTest {
protected:
    ListeningTest() {
        LoadSoundClips(world().assets(), std::string(GLOAM_TEST_BINARY_DIR) + "/sounds",
                       world().log());
        device = AlAudioDevice::Open(world(), {.loopback = true, .sampleRate = kRate});
    }
    ~ListeningTest() override { device.reset(); }

    // Plays `seconds` of game, mixing the sound of every frame into `mix`.
    void Play(float seconds) {
        for (int i = 0; i < int(seconds / kDt); ++i) {
            Frame(kDt);
            std::vector<float> part = device->Render(kFramesPerTick);
            mix.insert(mix.end(), part.begin(), part.end());
        }
    }
    // RMS and peak of the recording from `from` seconds on, `seconds` long.
    std::pair<double, double> Level(float from, float seconds) const {
        size_t a = size_t(from * kRate) * 2,
               b = std::min(mix.size(), a + size_t(seconds * kRate) * 2);
        double sum = 0, peak = 0;
        for (size_t i = a; i < b; ++i) {
            sum += double(mix[i]) * mix[i];
            peak = std::max(peak, double(std::abs(mix[i])));
        }
        return {std::sqrt(sum / double(std::max<size_t>(1, b - a))), peak};
    }
    // Sudden rises a listener hears as a hit: 10 ms windows at least four
    // times as strong as the 200 ms before them, at most one per 150 ms.
    int Onsets(float from, float seconds) const {
        const size_t w = kRate / 100;
        std::vector<double> e;
        for (size_t a = size_t(from * kRate);
             a + w <= size_t((from + seconds) * kRate) && 2 * (a + w) <= mix.size(); a += w) {
            double sum = 0;
            for (size_t i = a; i < a + w; ++i)
                sum += double(mix[2 * i]) * mix[2 * i] + double(mix[2 * i + 1]) * mix[2 * i + 1];
            e.push_back(sum / double(w));
        }
        int n = 0;
        size_t last = 0;
        for (size_t i = 20; i < e.size(); ++i) {
            double before = 0;
            for (size_t j = i - 20; j < i; ++j) before += e[j];
            before /= 20;
            if (e[i] > 4 * before && e[i] > 1e-6 && (n == 0 || i - last >= 15)) {
                ++n;
                last = i;
            }
        }
        return n;
    }
    float Recorded() const { return float(mix.size() / 2) / kRate; }
    // Kept beside the build for a person to listen to.
    void Save(const std::string& name) const {
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        std::string path = std::string(GLOAM_TEST_BINARY_DIR) + "/listening_" + name + ".wav";
        if (SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info)) {
            sf_writef_float(f, mix.data(), sf_count_t(mix.size() / 2));
            sf_close(f);
        }
    }
    GameObject& PlayerObject() { return Find("Player"); }

    std::unique_ptr<AlAudioDevice> device;
    std::vector<float> mix;
};

// Level 1 and two later ones (the pump house, the chapel), ten seconds each:
// standing, walking back and forth, standing again.
TEST_F(ListeningTest, TheAirFootstepsAndPropsOfThreeLevels) {
    ASSERT_TRUE(device);
    for (int level : {1, 6, 26}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(world().LoadNow(level));
        mix.clear();
        Play(3.0f);  // standing
        int stepsBefore = device->soundscape().StepsPlayed();
        world().input().KeyDown(Key::W);
        Play(1.5f);
        world().input().KeyUp(Key::W);
        world().input().KeyDown(Key::S);
        Play(1.5f);
        world().input().KeyUp(Key::S);
        int walkedSteps = device->soundscape().StepsPlayed() - stepsBefore;
        Play(0.5f);  // the last step rings out
        int stepsStanding = device->soundscape().StepsPlayed();
        Play(3.0f);
        EXPECT_EQ(device->soundscape().StepsPlayed(), stepsStanding) << "no steps while standing";
        // Three metres a second for three seconds at 1.4 m a stride: about six steps.
        EXPECT_GE(walkedSteps, 4);
        EXPECT_LE(walkedSteps, 8);
        EXPECT_EQ(device->soundscape().LastStep().rfind("step_", 0), 0u);

        auto [standRms, standPeak] = Level(0.5f, 2.5f);
        auto [walkRms, walkPeak] = Level(3.0f, 3.0f);
        auto [endRms, endPeak] = Level(7.5f, 2.5f);
        EXPECT_GT(standRms, 0.002) << "the ambience is heard";
        EXPECT_GT(endRms, 0.002) << "and still after walking";
        (void)walkRms;
        // The air has hits of its own (drips, knocks): the steps come on top.
        int airHits = Onsets(0.0f, 3.0f), walkingHits = Onsets(3.0f, 3.0f),
            standingHits = Onsets(6.5f, 3.0f);
        std::printf("level %d: rms %.4f/%.4f/%.4f, hits air %d walking %d standing %d, steps %d\n",
                    level, standRms, walkRms, endRms, airHits, walkingHits, standingHits,
                    walkedSteps);
        EXPECT_GE(walkingHits, airHits + walkedSteps / 2) << "the steps are heard over the air";
        EXPECT_LE(standingHits, airHits + 1) << "and stop when the player stands";
        EXPECT_LT(std::max({standPeak, walkPeak, endPeak}), 1.0) << "nothing clips";
        EXPECT_NEAR(Recorded(), 9.5f, 0.1f);
        Save("level" + std::to_string(level));
    }
}

// A prop's sound: walk up to it and it grows, walk away and it fades.
TEST_F(ListeningTest, APropIsLouderUpClose) {
    ASSERT_TRUE(device);
    ASSERT_TRUE(world().LoadNow(6));
    GameObject* prop = nullptr;
    for (GameObject* o : world().Objects())
        if (o->Name().rfind("Sound1_", 0) == 0) prop = o;
    ASSERT_NE(prop, nullptr);
    Vec3 at = prop->Position();
    auto levelAt = [&](float away) {
        PlayerObject().SetPosition({at.x + away, PlayerObject().Position().y, at.z});
        mix.clear();
        Play(0.5f);
        mix.clear();
        Play(2.0f);
        return Level(0, 2.0f).first;
    };
    double near = levelAt(0.5f), mid = levelAt(3.0f), far = levelAt(8.0f);
    EXPECT_GT(near, mid * 1.3);
    EXPECT_GT(mid, far * 1.1);
}

// Walking on: every step is a take of the floor's material, never the one
// just heard.
TEST_F(ListeningTest, StepsFollowTheFloorAndNeverRepeatATake) {
    ASSERT_TRUE(device);
    ASSERT_TRUE(world().LoadNow(1));
    std::string last;
    int changes = 0;
    for (int turn = 0; turn < 8; ++turn) {
        Key k = turn % 2 ? Key::S : Key::W;
        world().input().KeyDown(k);
        for (int i = 0; i < 40; ++i) {
            int before = device->soundscape().StepsPlayed();
            Play(kDt);
            if (device->soundscape().StepsPlayed() == before) continue;
            const std::string& now = device->soundscape().LastStep();
            EXPECT_NE(now, last);
            std::string floor =
                Soundscape::FloorAt(world(), PlayerObject().Position() - Vec3{0, 0.9f, 0});
            EXPECT_EQ(now.substr(0, now.rfind('_')), "step_" + floor);
            last = now;
            ++changes;
        }
        world().input().KeyUp(k);
    }
    EXPECT_GE(changes, 10);
}

// A ghost far off leaves the heart alone; as it comes near, it beats faster.
TEST_F(ListeningTest, TheHeartQuickensAsAGhostComesNear) {
    ASSERT_TRUE(device);
    ASSERT_TRUE(world().LoadNow(1));
    Vec3 me = PlayerObject().Position();
    GameObject& ghost = world().CreateObject("Ghost");
    ghost.Add<MeshDrawer>();
    ghost.Add<SoundSource>();
    auto beatsAt = [&](float away) {
        ghost.SetPosition(me + Vec3{away, 0, 0});
        int before = device->soundscape().BeatsPlayed();
        Play(6.0f);
        return device->soundscape().BeatsPlayed() - before;
    };
    int far = beatsAt(30), edge = beatsAt(8), close = beatsAt(1);
    EXPECT_EQ(far, 0);
    EXPECT_GE(edge, 4);
    EXPECT_GE(close, edge * 3 / 2) << "about 140 beats a minute up close, 65 at the edge";
}

// The sounds no script plays are captioned too: a ghost to the right with its
// side, the heart as it quickens, and the player's steps once for the floor
// they walk on, not once a step.
TEST_F(ListeningTest, AGhostTheHeartAndTheStepsAreCaptioned) {
    ASSERT_TRUE(device);
    LoadCaptions(world().assets(), DefaultCaptionsFile(), world().log());
    world().prefs().SetFloat(SettingKeys::kCaptions.key, 1);
    ASSERT_TRUE(world().LoadNow(1));
    GameObject* ear = world().FindObject("Camera");
    ASSERT_NE(ear, nullptr);
    Play(0.5f);
    GameObject& ghost = world().CreateObject("Ghost");
    ghost.Add<MeshDrawer>();
    ghost.Add<SoundSource>();
    ghost.SetPosition(ear->Position() + ear->Rotation() * Vec3{4, 0, 0});
    Play(1.0f);
    std::vector<std::string> shown;
    for (GameObject* c : world().FindObject("SoundCaptions")->Children())
        if (c->ActiveInScene()) shown.push_back(c->FindPtr<TextLabel>()->Text());
    EXPECT_THAT(shown, ::testing::Contains("[ghost wails] >"));
    EXPECT_THAT(shown, ::testing::Contains("[your heart pounds]"));
    Destroy(&ghost);

    // Each run of steps on one floor shows its caption once.
    int steps = 0, runs = 0;
    std::string floor;
    world().input().KeyDown(Key::W);
    for (int i = 0; i < 150; ++i) {
        int before = device->soundscape().StepsPlayed();
        Play(kDt);
        if (device->soundscape().StepsPlayed() == before) continue;
        ++steps;
        const std::string& step = device->soundscape().LastStep();
        std::string now = step.substr(0, step.rfind('_'));
        if (now != floor) ++runs;
        floor = now;
    }
    world().input().KeyUp(Key::W);
    EXPECT_GE(steps, 3);
    EXPECT_LT(runs, steps) << "the walk should stay on one floor for a while";
    EXPECT_EQ(LogCount("AUDIO: caption [footsteps on"), runs);
}

}  // namespace
}  // namespace gloam::testing
