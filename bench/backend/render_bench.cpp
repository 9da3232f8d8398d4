// Frame cost of a scene drawn off-screen at 1280x720 on this machine's GL:
// wall time, and the whole process's CPU time (llvmpipe draws on its own
// threads, so this thread's share says little).
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

#include "backend/ads/local_ads.h"
#include "backend/al/al_audio_device.h"
#include "backend/bench_models.h"
#include "backend/gl/egl_context.h"
#include "backend/gl/gl_renderer.h"
#include "backend/sample_room.h"
#include "engine/core/world.h"
#include "engine/scene/loader.h"
#include "engine/services/player_settings.h"
#include "engine/services/sound_files.h"
#include "platform/render.h"

namespace gloam {
namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// `quality` -1 draws as a first run does before its level is measured (Low).
// With `sound` the level also plays through a real OpenAL device on the null
// output, as the game does: its mixing must stay off the frame. With `models`,
// props drawn from model files stand in front of the camera.
void BM_RenderFrame(benchmark::State& state, int buildIndex, int quality, bool sound = false,
                    bool models = false) {
    if (sound) setenv("ALSOFT_DRIVERS", "null", 0);
    std::string error;
    auto context = gl::HeadlessContext::Create(&error);
    auto renderer = context ? gl::GlRenderer::Create(&error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    WorldOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "gloam-bench").string();
    o.echoLog = false;
    o.openPrefs = false;
    {
        World world(o);
        if (quality >= 0) world.prefs().SetFloat(SettingKeys::kQuality.key, float(quality));
        world.SetAds(std::make_unique<LocalAds>(world));  // as the game runs the level
        RenderTarget screen(1280, 720);
        renderer->SetScreenTarget(&screen);
        gl::InstallRenderer(world, *renderer);
        std::unique_ptr<AlAudioDevice> audio;
        if (sound) {
            LoadSoundClips(world.assets(), GLOAM_SOUNDS_DIR, world.log());
            audio = AlAudioDevice::Open(world);
            if (!audio) {
                state.SkipWithError("no OpenAL device");
                return;
            }
        }
        // The scene from the scene files; the built-in room while there is none.
        SceneLoader(GLOAM_DATA_DIR).Install(world);
        if (!world.LoadNow(buildIndex)) {
            world.ClearScene();
            BuildSampleRoom(world);
        }
        if (models && !AddBenchModels(world, o.dataDir + "/content")) {
            state.SkipWithError("the model props could not be written");
            return;
        }
        for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60.0f);
        glFinish();
        double cpu = 0;
        for (auto _ : state) {
            double start = ProcessCpuSeconds();
            world.Frame(1.0f / 60.0f);
            glFinish();  // the software renderer draws when asked to finish
            cpu += ProcessCpuSeconds() - start;
        }
        state.counters["cpu_ms"] = state.iterations() ? cpu * 1e3 / double(state.iterations()) : 0;
        renderer->ReleaseTarget(screen);
    }
}
// "Time" is the wall-clock frame time; `cpu_ms` the whole process's CPU time per
// frame, read from the same clock as the library's process-CPU measurement. That
// modifier would append "/process_time" to the names, which stay exactly as checked.
BENCHMARK_CAPTURE(BM_RenderFrame, level1_1280x720, 1, -1)
    ->Name("BM_RenderFrame/level1_1280x720")
    ->Unit(benchmark::kMillisecond);
// The quality levels in one run, for their ratios: Medium at most 1.4 times Low, High 1.8.
BENCHMARK_CAPTURE(BM_RenderFrame, level1_1280x720_Low, 1, 0)
    ->Name("BM_RenderFrame/level1_1280x720/Low")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, level1_1280x720_Medium, 1, 1)
    ->Name("BM_RenderFrame/level1_1280x720/Medium")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, level1_1280x720_High, 1, 2)
    ->Name("BM_RenderFrame/level1_1280x720/High")
    ->Unit(benchmark::kMillisecond);
// The same frame with the level's sounds playing: against the first, the sound's cost.
BENCHMARK_CAPTURE(BM_RenderFrame, level1_1280x720_sound, 1, -1, true)
    ->Name("BM_RenderFrame/level1_1280x720/WithSound")
    ->Unit(benchmark::kMillisecond);
// The same room with nine model props in view (textured, normal-mapped, cut out).
BENCHMARK_CAPTURE(BM_RenderFrame, level1_models_1280x720_Low, 1, 0, false, true)
    ->Name("BM_RenderFrame/level1_models_1280x720/Low")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, level1_models_1280x720_Medium, 1, 1, false, true)
    ->Name("BM_RenderFrame/level1_models_1280x720/Medium")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, level1_models_1280x720_High, 1, 2, false, true)
    ->Name("BM_RenderFrame/level1_models_1280x720/High")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderFrame, menu_1280x720, 0, -1)
    ->Name("BM_RenderFrame/menu_1280x720")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gloam
