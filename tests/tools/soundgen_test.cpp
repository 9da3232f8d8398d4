// The clips that tools/soundgen writes into the build tree at build time.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/services/assets.h"
#include "engine/services/log.h"
#include "engine/services/sound_files.h"

namespace gloam::testing {
namespace {

const std::string kSounds = std::string(GLOAM_TEST_BINARY_DIR) + "/sounds";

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
    s.rms = std::sqrt(s.rms / double(std::max<size_t>(1, c.samples.size())));
    return s;
}

TEST(SoundGen, EveryClipIsThereMonoOfItsLengthAndAudible) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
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
    ASSERT_EQ(LoadSoundClips(store, kSounds, log), int(std::size(cases)));
    EXPECT_EQ(log.CountWarnings(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundClip* clip = store.FindClip(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels, 1) << "only mono clips are placed in 3D";
        EXPECT_GE(clip->Length(), c.minSeconds);
        EXPECT_LE(clip->Length(), c.maxSeconds);
        Stats s = StatsOf(*clip);
        EXPECT_GT(s.rms, 0.02) << "not silent";
        EXPECT_LT(s.peak, 0.99) << "no clipping";
    }
}

TEST(SoundGen, DroneLoopsWithoutAJump) {
    AssetStore store;
    LogSink log;
    log.SetEcho(false);
    LoadSoundClips(store, kSounds, log);
    const SoundClip* drone = store.FindClip("drone");
    ASSERT_NE(drone, nullptr);
    const auto& s = drone->samples;
    ASSERT_GT(s.size(), 2u);
    // The step from the last sample back to the first is no bigger than the
    // steps inside the clip.
    int largest = 0;
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largest);
}

TEST(SoundFiles, BrokenFileIsSkippedWithAWarningAndTheRestLoads) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gloam-sounds-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(kSounds + "/knock.wav", dir / "knock.wav", fs::copy_options::overwrite_existing);
    std::ofstream(dir / "broken.wav") << "RIFF, but not really";
    AssetStore store;
    LogSink log;
    log.SetEcho(false);
    EXPECT_EQ(LoadSoundClips(store, dir.string(), log), 1);
    EXPECT_NE(store.FindClip("knock"), nullptr);
    EXPECT_EQ(store.FindClip("broken"), nullptr);
    EXPECT_EQ(log.Count("broken.wav"), 1);
    EXPECT_EQ(LoadSoundClips(store, (dir / "missing").string(), log), 0);
    EXPECT_EQ(log.CountWarnings("cannot read the clip folder"), 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace gloam::testing
