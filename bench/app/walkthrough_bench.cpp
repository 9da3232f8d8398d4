// How much faster than real time the bot plays level 1, drawing nothing.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "stage.h"
#include "walkthrough/session.h"

namespace {

void BM_WalkthroughLevel1(benchmark::State& state) {
    double simulated = 0;
    for (auto _ : state) {
        gloam::StageOptions o;
        gloam::Stage stage(o);
        if (!stage.world().LoadNow(1)) {
            state.SkipWithError("level 1 did not load");
            return;
        }
        double start = stage.world().realTime();
        auto failed = gloam::walkthrough::PlayOn(
            stage, gloam::walkthrough::WalkthroughPath("", "level1.json"), "level1");
        if (failed) {
            state.SkipWithError(failed->c_str());
            return;
        }
        simulated += stage.world().realTime() - start;
    }
    // Seconds of game time per second of the machine's: the floor is 100.
    state.counters["simulated_per_real"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WalkthroughLevel1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
