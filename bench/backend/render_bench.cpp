// Frame time of a level drawn off-screen at 1280x720 on this machine's GL.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "backend/ads/local_ads.h"
#include "backend/gl/egl_context.h"
#include "backend/gl/gl_renderer.h"
#include "backend/sample_room.h"
#include "engine/core/world.h"
#include "engine/scene/loader.h"
#include "platform/render.h"

namespace gloam {
namespace {

void BM_RenderFrame(benchmark::State& state) {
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
        world.SetAds(std::make_unique<LocalAds>(world));  // as the game runs the level
        RenderTarget screen(1280, 720);
        renderer->SetScreenTarget(&screen);
        gl::InstallRenderer(world, *renderer);
        // Level 1 from the scene files; the built-in room while there are none.
        SceneLoader(GLOAM_DATA_DIR).Install(world);
        if (!world.LoadNow(1)) {
            world.ClearScene();
            BuildSampleRoom(world);
        }
        for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60.0f);
        glFinish();
        for (auto _ : state) {
            world.Frame(1.0f / 60.0f);
            glFinish();  // the software renderer draws when asked to finish
        }
        renderer->ReleaseTarget(screen);
    }
}
// "Time" is the wall-clock frame time; the CPU column is only this thread's
// share (llvmpipe draws on its own threads). No modifiers, so the name stays
// exactly as checked.
BENCHMARK(BM_RenderFrame)->Name("BM_RenderFrame/level1_1280x720")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gloam
