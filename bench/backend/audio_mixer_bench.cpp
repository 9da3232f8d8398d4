// The sound mixer's cost: level 1 through a real OpenAL device on the null
// output, which mixes on the library's own thread in real time. The frame
// thread only moves sources; the counter is the rest of the process's CPU
// per second of sound, in percent of one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "backend/al/al_audio_device.h"
#include "engine/core/world.h"
#include "engine/scene/loader.h"
#include "engine/services/sound_files.h"

namespace gloam {
namespace {

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_AudioMixer(benchmark::State& state, int buildIndex) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    WorldOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "gloam-bench").string();
    o.echoLog = false;
    o.openPrefs = false;
    World world(o);
    LoadSoundClips(world.assets(), GLOAM_SOUNDS_DIR, world.log());
    auto device = AlAudioDevice::Open(world);
    if (!device) {
        state.SkipWithError("no OpenAL device");
        return;
    }
    SceneLoader(GLOAM_DATA_DIR).Install(world);
    if (!world.LoadNow(buildIndex)) {
        state.SkipWithError("the level did not load");
        return;
    }
    double mixer = 0, wall = 0;
    for (auto _ : state) {
        // One second of play at 60 frames a second, paced as the window paces it.
        double wall0 = Seconds(CLOCK_MONOTONIC), all0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        double me0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        for (int f = 0; f < 60; ++f) {
            auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
            world.Frame(1.0f / 60.0f);
            std::this_thread::sleep_until(next);
        }
        double me = Seconds(CLOCK_THREAD_CPUTIME_ID) - me0;
        mixer += (Seconds(CLOCK_PROCESS_CPUTIME_ID) - all0) - me;
        wall += Seconds(CLOCK_MONOTONIC) - wall0;
    }
    state.counters["mixer_cpu_percent"] = wall > 0 ? 100.0 * mixer / wall : 0;
    state.counters["voices"] = device->PlayingVoices();
}
BENCHMARK_CAPTURE(BM_AudioMixer, level1, 1)
    ->Name("BM_AudioMixer/level1")
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_AudioMixer, level26, 26)
    ->Name("BM_AudioMixer/level26")
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
}  // namespace gloam
