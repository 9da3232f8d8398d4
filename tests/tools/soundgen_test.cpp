// The clips that tools/soundgen writes into the build tree at build time.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/services/assets.h"
#include "engine/services/log.h"
#include "engine/services/sound_files.h"
#include "loudness.h"

namespace gloam::testing {
namespace {

const std::string kSounds = std::string(GLOAM_TEST_BINARY_DIR) + "/sounds";

// Both values are fractions of full scale, where 1.0 stands for a sample of magnitude 32768.
struct Stats {
    double rms = 0, peak = 0;
};

Stats StatsOf(const SoundClip& c) {
    Stats s;
    for (short v : c.samples) {
        double x = v / 32768.0;
        s.rms += x * x;
        s.peak = std::max(s.peak, std::abs(x));
    }
    // The divisor is at least 1, so a clip without samples measures 0 and not NaN, and then fails
    // the audibility check.
    s.rms = std::sqrt(s.rms / double(std::max<size_t>(1, c.samples.size())));
    return s;
}

TEST(SoundGen, EveryClipIsThereMonoOfItsLengthAndAudible) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    // The bounds are lengths in seconds, wide enough for a sound to be retuned without touching
    // the test.
    const Case cases[] = {
        {"knock", 0.3f, 1.0f},        {"creak", 0.8f, 2.5f},         {"key_pickup", 0.2f, 1.0f},
        {"chest", 0.8f, 2.5f},        {"eye_take", 0.3f, 1.0f},      {"drawer", 0.5f, 1.5f},
        {"cabinet", 0.4f, 1.5f},      {"brick_hit", 0.2f, 1.0f},     {"wood_hit", 0.2f, 1.0f},
        {"lever", 0.4f, 1.5f},        {"statue_rumble", 1.5f, 4.0f}, {"ghost_whisper", 0.8f, 3.0f},
        {"ghost_scream", 0.6f, 2.5f}, {"footsteps", 1.0f, 3.0f},     {"drone", 4.0f, 20.0f},
    };
    AssetStore store;
    LogSink log;
    log.SetEcho(false);
    // The loader returns how many clips it loaded. With no warnings either, no file in the folder
    // was skipped as broken.
    ASSERT_GE(LoadSoundClips(store, kSounds, log), 60);
    EXPECT_EQ(log.CountWarnings(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundClip* clip = store.FindClip(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels, 1) << "only mono clips are placed in 3D";
        EXPECT_GE(clip->Length(), c.minSeconds);
        EXPECT_LE(clip->Length(), c.maxSeconds);
        Stats s = StatsOf(*clip);
        // An RMS of 0.02 is about -34 dB below full scale. The peak limit of 0.99 lets samples
        // reach a magnitude of 32440.
        EXPECT_GT(s.rms, 0.02) << "not silent";
        EXPECT_LT(s.peak, 0.99) << "no clipping";
    }
}

// Uses the same scale as StatsOf. The meter is given samples and a rate but no channel count, so
// the clip has to be mono for the result to hold; the tests check that separately.
double LoudnessOf(const SoundClip& c) {
    std::vector<float> f(c.samples.size());
    for (size_t i = 0; i < f.size(); ++i) f[i] = float(c.samples[i]) / 32768.0f;
    return soundgen::IntegratedLoudness(f, c.sampleRate);
}

// Every clip sits within 2 LU of its kind's level and none clips: effects
// -20 LUFS, the beds under a place -30, the themes -24.
TEST(SoundGen, EveryClipIsLevelledToItsKindAndNoneClips) {
    AssetStore store;
    LogSink log;
    log.SetEcho(false);
    int n = LoadSoundClips(store, kSounds, log);
    EXPECT_GE(n, 60);
    int beds = 0;
    for (const auto& [name, clip] : store.Clips()) {
        SCOPED_TRACE(name);
        // `rfind` with position 0 tests for a prefix. Being a bed is decided before being a theme,
        // so amb_chapel aims at -30, menu_theme at -24 and knock at -20.
        bool bed = name.rfind("amb_", 0) == 0 || name == "drone";
        bool theme = name.ends_with("_theme");
        double target = bed ? -30.0 : theme ? -24.0 : -20.0;
        EXPECT_NEAR(LoudnessOf(*clip), target, 2.0);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_LT(StatsOf(*clip).peak, 0.99) << "no clipping";
        // The drone shares the level of the beds but is left out here: its own length range, 4 to
        // 20 seconds, lies below this minimum.
        if (name.rfind("amb_", 0) == 0) {
            ++beds;
            EXPECT_GE(clip->Length(), 25.0f) << "long enough not to be heard looping";
        }
    }
    EXPECT_GE(beds, 8);
    // Five floors with four takes each make 20 clips, named from step_wood_1 to step_water_4.
    for (const char* floor : {"wood", "stone", "tiles", "carpet", "water"})
        for (int take = 1; take <= 4; ++take)
            EXPECT_NE(store.FindClip(std::string("step_") + floor + "_" + std::to_string(take)),
                      nullptr)
                << floor << " " << take;
}

// A loud tone and a quiet one measure 20 LU apart, and silence measures as nothing.
TEST(SoundGen, LoudnessFollowsLevel) {
    // One second each at 48000 samples per second, so the tone completes 1000 whole cycles of 48
    // samples.
    std::vector<float> loud(48000), quiet(48000), silent(48000, 0.0f);
    for (size_t i = 0; i < loud.size(); ++i) {
        loud[i] = 0.5f * std::sin(6.2831853f * 1000.0f * float(i) / 48000.0f);
        // A tenth of the amplitude is 20 * log10(0.1) = -20 dB, the difference expected below.
        quiet[i] = loud[i] * 0.1f;
    }
    // A full-scale 1 kHz sine reads about -3 LUFS under K-weighting.
    EXPECT_NEAR(soundgen::IntegratedLoudness(loud, 48000), -3.01 - 6.02, 0.3);
    // The tolerance is tighter than for the absolute reading, because a constant offset in the
    // meter cancels out in the difference.
    EXPECT_NEAR(
        soundgen::IntegratedLoudness(loud, 48000) - soundgen::IntegratedLoudness(quiet, 48000),
        20.0, 0.05);
    EXPECT_LT(soundgen::IntegratedLoudness(silent, 48000), -100.0);
}

TEST(SoundGen, LoopsJoinWithoutAJump) {
    AssetStore store;
    LogSink log;
    log.SetEcho(false);
    // The count is not checked here; a clip that failed to load is caught by the look-up in the
    // loop.
    LoadSoundClips(store, kSounds, log);
    for (const char* name : {"drone", "amb_wind_boards", "amb_chapel", "amb_boiler", "menu_theme",
                             "prop_boiler", "prop_music_box"}) {
        SCOPED_TRACE(name);
        const SoundClip* clip = store.FindClip(name);
        ASSERT_NE(clip, nullptr);
        const auto& s = clip->samples;
        ASSERT_GT(s.size(), 2u);
        // The step from the last sample back to the first is no bigger than
        // the steps inside the clip.
        int largest = 0;
        // The limit comes from the clip itself. If its largest inner step is 900, an end at 400
        // and a start at -300 pass with a step of 700. The subtraction is done in int, so even a
        // swing from -32768 to 32767 does not overflow.
        for (size_t i = 1; i < s.size(); ++i)
            largest = std::max(largest, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largest);
    }
}

TEST(SoundFiles, BrokenFileIsSkippedWithAWarningAndTheRestLoads) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at once apart. Should an earlier run have left
    // the same folder behind, the copy below overwrites its file.
    fs::path dir = fs::temp_directory_path() / ("gloam-sounds-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(kSounds + "/knock.wav", dir / "knock.wav", fs::copy_options::overwrite_existing);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // loader reads them.
    std::ofstream(dir / "broken.wav") << "RIFF, but not really";
    AssetStore store;
    LogSink log;
    log.SetEcho(false);
    EXPECT_EQ(LoadSoundClips(store, dir.string(), log), 1);
    EXPECT_NE(store.FindClip("knock"), nullptr);
    EXPECT_EQ(store.FindClip("broken"), nullptr);
    EXPECT_EQ(log.Count("broken.wav"), 1);
    // A folder that does not exist gives a count of 0 and a warning, not an exception.
    EXPECT_EQ(LoadSoundClips(store, (dir / "missing").string(), log), 0);
    EXPECT_EQ(log.CountWarnings("cannot read the clip folder"), 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace gloam::testing
