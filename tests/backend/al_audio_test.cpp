// The OpenAL device mixed through loopback: volumes, mixer decibels, panning
// toward the side a sound comes from, the voice cap, pause and looping.
#include <cmath>
#include <memory>

#include "backend/al/al_audio_device.h"
#include "engine/services/player_settings.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Shared by the clips and the loopback device, so the tones need no resampling. It is also the
// number of samples in a tone, which makes each one second long.
constexpr int kRate = 48000;

// No sound card on test machines: OpenAL reads this once, at its first call.
[[maybe_unused]] const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// The root mean square level of each output channel, on a scale where 1 is full.
struct Levels {
    double left = 0, right = 0;
    // Averages the power of the two channels. Equal channels of 0.05 give 0.05, while 0.1 on one
    // side and silence on the other give about 0.07.
    double Both() const { return std::sqrt((left * left + right * right) / 2); }
};

// The tests pull the sound out of the device themselves with Render and measure it, so nothing
// depends on a sound card or on the wall clock.
class AlAudioTest : public WorldTest {
protected:
    AlAudioTest() {
        device = AlAudioDevice::Open(world(), {.loopback = true, .sampleRate = kRate});
        // Without loopback mixing the clips and the camera are not made and their pointers stay
        // null, which is why the tests of this fixture begin with NEED_DEVICE.
        if (!device) return;
        // A steady quiet tone, so gains up to 2.5 stay far from full scale.
        tone = &Tone("tone", 440);
        fifth = &Tone("fifth", 660);
        listener = &Make("Camera");
        listener->Add<Camera>();
    }
    // Lets the device go while the world it was opened on still exists.
    ~AlAudioTest() override { device.reset(); }

    // Makes one second of a sine wave. A whole number of hertz fills that second with whole waves,
    // so a looping tone joins its own start without a jump. The peak of 3000 out of 32767 is about
    // 0.09 of full scale, and even five times that stays below 0.5.
    SoundClip& Tone(const std::string& name, double hz) {
        SoundClip& c = world().assets().Clip(name);
        c.sampleRate = kRate;
        for (int i = 0; i < kRate; ++i)
            c.samples.push_back(short(3000 * std::sin(2 * 3.14159265 * hz * i / kRate)));
        return c;
    }
    SoundSource& SourceAt(Vec3 p, bool spatial = true) {
        GameObject& o = Make("Source");
        o.SetPosition(p);
        SoundSource& s = o.Add<SoundSource>();
        s.spatial = spatial;
        // Gives the new object a frame in the world before the test plays anything on it.
        Frame();
        return s;
    }
    // Lets position changes settle, then measures the RMS of each channel.
    Levels Measure(int frames = kRate / 10) {
        // The frame carries changed positions and volumes to the device. The 1024 samples thrown
        // away after it, about 21 ms, keep the change itself out of the measurement.
        Frame();
        device->Render(1024);
        // The default of 4800 samples is a tenth of a second and holds exactly 44 waves at 440 Hz
        // or 66 at 660 Hz, so the result does not depend on where in a wave it starts. The mix is
        // interleaved, left sample first.
        std::vector<float> mix = device->Render(frames);
        Levels l;
        for (int i = 0; i < frames; ++i) {
            l.left += double(mix[size_t(2 * i)]) * mix[size_t(2 * i)];
            l.right += double(mix[size_t(2 * i + 1)]) * mix[size_t(2 * i + 1)];
        }
        l.left = std::sqrt(l.left / frames);
        l.right = std::sqrt(l.right / frames);
        return l;
    }
    // The level of one one-shot at `scale` from a fresh 2D source.
    double OneShotLevel(float scale, float volume = 1.0f, std::string group = "") {
        // Not spatial, so the place of the camera has no part in the level.
        SoundSource& s = SourceAt({}, false);
        s.SetVolume(volume);
        s.mixerGroup = std::move(group);
        s.PlayOneShot(tone, scale);
        double level = Measure().Both();
        // The tone lasts a second and the measurement takes far less, so without this it would
        // sound on into the next one.
        s.Stop();
        return level;
    }

    std::unique_ptr<AlAudioDevice> device;
    SoundClip* tone = nullptr;
    SoundClip* fifth = nullptr;
    GameObject* listener = nullptr;
};

// GTEST_SKIP returns from the function it stands in, so this has to be used in the test body
// itself and before anything touches the device or the clips.
#define NEED_DEVICE() \
    if (!device) GTEST_SKIP() << "this OpenAL has no loopback mixing"

TEST_F(AlAudioTest, OneShotPlaysAtItsVolumeScaleAlsoAboveOne) {
    NEED_DEVICE();
    // Levels are compared as ratios to this one, so the device's own overall gain cancels out. The
    // check that it is above 0.01 keeps the ratios from being taken against silence.
    double unit = OneShotLevel(1.0f);
    ASSERT_GT(unit, 0.01);
    for (float scale : {0.1f, 0.4f, 2.0f, 2.5f}) {
        SCOPED_TRACE(scale);
        // The tolerance is 3 percent of the expected value: 0.003 at scale 0.1 and 0.075 at 2.5.
        EXPECT_NEAR(OneShotLevel(scale) / unit, scale, 0.03 * scale);
    }
    // The source's volume multiplies the one-shot's scale.
    EXPECT_NEAR(OneShotLevel(2.5f, 2.0f) / unit, 5.0, 0.15);
}

TEST_F(AlAudioTest, MixerParameterInDecibelsScalesTheSourcesRoutedToIt) {
    NEED_DEVICE();
    Mixer& mixer = world().assets().GetMixer("Master");
    mixer.Expose("VolumeDefault", 0.0f);
    double unit = OneShotLevel(1.0f, 1.0f, "VolumeDefault");
    struct Case {
        float decibels, gain;
    };
    // The gain is 10 to the power of decibels / 20: -20 gives 0.1 and 6.0206 gives 2. At -80 it is
    // 0.0001, which counts as 0 within the tolerance.
    for (Case c :
         {Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{6.0206f, 2.0f}, Case{-80.0f, 0.0f}}) {
        SCOPED_TRACE(c.decibels);
        ASSERT_TRUE(mixer.SetFloat("VolumeDefault", c.decibels));
        EXPECT_NEAR(OneShotLevel(1.0f, 1.0f, "VolumeDefault") / unit, c.gain, 0.03);
        EXPECT_NEAR(OneShotLevel(1.0f) / unit, 1.0, 0.03) << "a source routed nowhere";
    }
}

// The player's volumes: master over every sound, effects over the sounds
// that no mixer group (the music's) holds.
TEST_F(AlAudioTest, MasterAndEffectsVolumeSettingsScaleWhatTheyCover) {
    NEED_DEVICE();
    Mixer& mixer = world().assets().GetMixer("Master");
    mixer.Expose("VolumeDefault", 0.0f);
    // With no group the sound counts as an effect, and routed to the group as music. Each has its
    // own reference level, taken before the settings are changed.
    double effect = OneShotLevel(1.0f);
    double music = OneShotLevel(1.0f, 1.0f, "VolumeDefault");
    struct Case {
        float master, effects, effectGain, musicGain;
    };
    // An effect is scaled by master times effects and music by master alone, so 0.5 and 0.5 give
    // 0.25 for the effect and 0.5 for the music.
    for (Case c : {Case{0.5f, 1.0f, 0.5f, 0.5f}, Case{1.0f, 0.25f, 0.25f, 1.0f},
                   Case{0.5f, 0.5f, 0.25f, 0.5f}, Case{0.0f, 1.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.master << " " << c.effects);
        world().prefs().SetFloat(SettingKeys::kMasterVolume.key, c.master);
        world().prefs().SetFloat(SettingKeys::kEffectsVolume.key, c.effects);
        EXPECT_NEAR(OneShotLevel(1.0f) / effect, c.effectGain, 0.03);
        EXPECT_NEAR(OneShotLevel(1.0f, 1.0f, "VolumeDefault") / music, c.musicGain, 0.03);
    }
}

TEST_F(AlAudioTest, MovingTheMixerParameterChangesASoundAlreadyPlaying) {
    NEED_DEVICE();
    Mixer& mixer = world().assets().GetMixer("Master");
    mixer.Expose("VolumeDefault", 0.0f);
    SoundSource& s = SourceAt({}, false);
    s.mixerGroup = "VolumeDefault";
    s.clip = tone;
    // Looping keeps one and the same voice sounding through both measurements, so the drop can
    // come only from the mixer.
    s.loop = true;
    s.Play();
    double before = Measure().Both();
    mixer.SetFloat("VolumeDefault", -6.0206f);
    EXPECT_NEAR(Measure().Both() / before, 0.5, 0.03);
}

TEST_F(AlAudioTest, OneShotPansToTheSideItComesFrom) {
    NEED_DEVICE();
    struct Case {
        Vec3 at;
        float cameraYaw;
        bool rightLouder;
    };
    // The camera looks along +z: +x is its right until it turns; a yaw of
    // +90 degrees turns it right, to face +x, with +z on its left.
    for (Case c :
         {Case{{3, 0, 0}, 0, true}, Case{{-3, 0, 0}, 0, false}, Case{{3, 0, 0}, 180, false},
          Case{{0, 0, 3}, 90, false}, Case{{0, 0, 3}, -90, true}}) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.z << " yaw " << c.cameraYaw);
        listener->SetEulerAngles({0, c.cameraYaw, 0});
        SoundSource& s = SourceAt(c.at);
        s.PlayOneShot(tone, 1.0f);
        Levels l = Measure();
        double loud = c.rightLouder ? l.right : l.left, quiet = c.rightLouder ? l.left : l.right;
        EXPECT_GT(loud, 0.01);
        // The near side must have more than twice the level of the far one, about 6 decibels.
        EXPECT_GT(loud, 2 * quiet);
        s.Stop();
    }
}

TEST_F(AlAudioTest, PlayingSourceFollowsItsObject) {
    NEED_DEVICE();
    SoundSource& s = SourceAt({3, 0, 0});
    s.clip = tone;
    s.loop = true;
    s.Play();
    Levels right = Measure();
    EXPECT_GT(right.right, 2 * right.left);
    s.Object().SetPosition({-3, 0, 0});
    Levels left = Measure();
    EXPECT_GT(left.left, 2 * left.right);
    // Further away is quieter.
    s.Object().SetPosition({-12, 0, 0});
    // The distance goes from 3 to 12 on the same side, and the level must more than halve.
    EXPECT_LT(Measure().left, 0.5 * left.left);
}

TEST_F(AlAudioTest, DeviceHoldsTheVoiceCapOfASoundStartedEveryFrame) {
    NEED_DEVICE();
    SoundSource& s = SourceAt({1, 0, 0});
    // The 30 renders of 64 samples make only 40 ms, far less than the one second clip, so no voice
    // ends by itself and the count shows the cap at work.
    for (int i = 0; i < 30; ++i) {
        s.PlayOneShot(tone, 0.2f);
        Frame();
        device->Render(64);
    }
    EXPECT_EQ(device->PlayingVoices(), SoundSource::kVoicesPerClip);
    s.stealOldest = true;
    // Nothing is rendered between these starts, so the voices they replace must be given up at
    // once for the count to hold.
    for (int i = 0; i < 10; ++i) s.PlayOneShot(tone, 0.2f);
    EXPECT_EQ(device->PlayingVoices(), SoundSource::kVoicesPerClip);
}

TEST_F(AlAudioTest, PauseHoldsEverySoundAndResumeLetsItGoOn) {
    NEED_DEVICE();
    SoundSource& a = SourceAt({}, false);
    a.PlayOneShot(tone, 1.0f);
    double playing = Measure().Both();
    device->Pause();
    // A paused device still renders, but what it gives is silence.
    EXPECT_LT(Measure().Both(), 1e-4);
    a.PlayOneShot(fifth, 1.0f);  // started while away: waits too
    EXPECT_LT(Measure().Both(), 1e-4);
    device->Resume();
    // Two tones of equal level and different pitch: the square root of 2 louder.
    EXPECT_NEAR(Measure().Both() / playing, std::sqrt(2.0), 0.1)
        << "both voices sound after the return";
}

TEST_F(AlAudioTest, LoopingAmbienceStartsWithItsObjectAndKeepsGoing) {
    NEED_DEVICE();
    // Made inactive so that the clip and the flags are in place before the object first becomes
    // active, which is the moment playOnCreate acts.
    GameObject& o = MakeInactive("Ambience");
    SoundSource& s = o.Add<SoundSource>();
    s.clip = tone;
    s.loop = true;
    s.spatial = false;
    s.playOnCreate = true;
    Frame();
    EXPECT_LT(Measure().Both(), 1e-4);
    o.SetActive(true);
    device->Render(kRate * 2);  // twice the clip's length
    EXPECT_GT(Measure().Both(), 0.01);
    o.SetActive(false);
    EXPECT_LT(Measure().Both(), 1e-4);
}

TEST_F(AlAudioTest, DestroyedSourceFallsSilent) {
    NEED_DEVICE();
    SoundSource& s = SourceAt({}, false);
    s.PlayOneShot(tone, 1.0f);
    EXPECT_GT(Measure().Both(), 0.01);
    Destroy(&s.Object());
    Frame();
    EXPECT_LT(Measure().Both(), 1e-4);
}

// Has no device of its own, so the test can watch world().audio being set and cleared by the one
// it opens.
class AlSoundCardTest : public WorldTest {};

TEST_F(AlSoundCardTest, NullDriverOpensInstallsAndUninstalls) {
    auto device = AlAudioDevice::Open(world());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(world().audio, device.get());
    SoundClip& c = world().assets().Clip("click");
    c.samples.assign(4410, 1000);
    SoundSource& s = Make("Source").Add<SoundSource>();
    Frame();
    s.PlayOneShot(c, 1.0f);
    Frames(3);
    device.reset();
    EXPECT_EQ(world().audio, nullptr);
    s.PlayOneShot(c, 1.0f);  // the world goes on silent
    // The source counts the second one-shot as well, although no device was there to play it.
    EXPECT_EQ(s.CountOf(SoundEvent::OneShot), 2);
}

}  // namespace
}  // namespace gloam::testing
