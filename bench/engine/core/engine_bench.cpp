// Frame dispatch, zone steps, sequences and memory of the world.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>

#include "engine/core/entity_pool.h"
#include "engine/core/world.h"
#include "platform/physics.h"
#include "platform/script.h"
#include "platform/time.h"

namespace gloam {
namespace {

// Times script dispatch, zone events and sequences, and measures heap use per object. Each
// benchmark builds its own World from these options and fills it with objects. All but
// BM_WorldMemory do that setup before the timed loop, so it stays out of the figures. The sequence
// benchmarks call the scheduler directly and pass the frame number themselves instead of running
// World::Frame.
WorldOptions BenchOptions() {
    WorldOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "gloam-bench").string();
    o.echoLog = false;
    o.openPrefs = false;
    return o;
}

class Ticker : public Script {
public:
    void OnFrame() override { ++ticks; }
    int ticks = 0;
};

class Idle : public Script {};

void BM_FrameDispatch(benchmark::State& state) {
    World w(BenchOptions());
    for (int i = 0; i < state.range(0); ++i) w.CreateObject("o").Add<Ticker>();
    // One untimed frame first, so one-off work on the new objects does not land in the
    // measurement.
    w.Frame(0.016f);
    for (auto _ : state) w.Frame(0.016f);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

class ZoneCounter : public Script {
public:
    void OnZoneEnter(Collider&) override { ++n; }
    void OnZoneStay(Collider&) override { ++n; }
    void OnZoneExit(Collider&) override { ++n; }
    int n = 0;
};

void BM_ZoneStep(benchmark::State& state) {
    World w(BenchOptions());
    const int zones = int(state.range(0));
    for (int i = 0; i < zones; ++i) {
        GameObject& z = w.CreateObject("zone");
        // Rows of 40, spaced 3 apart: zone 41 sits at (3, 0, 3). The boxes are 2 wide, which
        // leaves gaps of 1.
        z.SetPosition({float(i % 40) * 3.0f, 0, float(i / 40) * 3.0f});
        auto& c = z.Add<BoxCollider>();
        c.halfExtents = {1, 1, 1};
        c.isZone = true;
        z.Add<ZoneCounter>();
    }
    GameObject& player = w.CreateObject("Player");
    player.SetTag("Player");
    auto& cap = player.Add<CapsuleCollider>();
    cap.radius = 0.3f;
    cap.height = 1.8f;
    cap.isBody = true;
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 50; ++i) {
        GameObject& b = w.CreateObject("body");
        auto& c = b.Add<BoxCollider>();
        c.halfExtents = {0.25f, 0.25f, 0.25f};
        c.isBody = true;
        bodies.push_back(&b);
    }
    w.FlushPending();
    float t = 0;
    for (auto _ : state) {
        t += kPhysicsStep;
        // x sweeps from 0 to 120, then jumps back. At z = 10 the 0.3 radius reaches into the row
        // centred on z = 9, so zones are entered and left along the way.
        player.SetPosition({std::fmod(t, 30.0f) * 4.0f, 0, 10});
        // Each body drifts 3 units, one zone spacing, before snapping back; i % 25 puts it on a
        // row's centre line.
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->SetPosition({float(i) * 2.4f + std::fmod(t, 3.0f), 0, float(i % 25) * 3.0f});
        w.DeliverZoneEvents(w.physics().Step());
    }
}
BENCHMARK(BM_ZoneStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

class OneFrame : public Script {
public:
    Sequence Run() { co_await WaitFrame(); }
};

void BM_SequenceStartFinish(benchmark::State& state) {
    World w(BenchOptions());
    auto& s = w.CreateObject("s").Add<OneFrame>();
    w.FlushPending();
    long frame = 0;
    for (auto _ : state) {
        s.StartSequence(s.Run());
        w.scheduler().RunDue(w.gameTime(), ++frame);  // the next frame resumes and finishes it
    }
    // Leftover sequences would mean the loop had timed a growing backlog instead of one start and
    // finish.
    if (w.scheduler().Running() != 0) state.SkipWithError("sequences did not finish");
}
BENCHMARK(BM_SequenceStartFinish)->Unit(benchmark::kNanosecond);

class Waiter : public Script {
public:
    Sequence Long() { co_await WaitSeconds(1000); }
    Sequence Loop() {
        for (;;) co_await WaitFrame();
    }
};

void BM_PendingWaits(benchmark::State& state) {
    World w(BenchOptions());
    auto& s = w.CreateObject("s").Add<Waiter>();
    w.FlushPending();
    for (int i = 0; i < state.range(0); ++i) s.StartSequence(s.Long());
    // The frame number stays 1 and no frame runs in between, so the 1000-second waits stay pending
    // and this times a pass with nothing due.
    for (auto _ : state) w.scheduler().RunDue(w.gameTime(), 1);
}
BENCHMARK(BM_PendingWaits)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWaiters(benchmark::State& state) {
    World w(BenchOptions());
    auto& s = w.CreateObject("s").Add<Waiter>();
    w.FlushPending();
    for (int i = 0; i < state.range(0); ++i) s.StartSequence(s.Loop());
    long frame = 0;
    for (auto _ : state) {
        w.scheduler().RunDue(w.gameTime(), ++frame);  // every waiter is due in each new frame
    }
}
BENCHMARK(BM_FrameWaiters)->Arg(10000)->Unit(benchmark::kMicrosecond);

size_t HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    // Large blocks are mapped outside the arenas and counted only in hblkhd, so both fields are
    // needed.
    return m.uordblks + m.hblkhd;
}

// What the objects hold: the heap's growth less the pool's new chunks, plus the
// pool blocks they took, so a block reused from an earlier round still counts.
double HeldBytes() {
    EntityPoolStats pool = EntityPoolStatsOnThisThread();
    // If 40 KB of blocks come from a new 64 KB chunk, this adds 64 - 64 + 40 = 40; from an old
    // chunk, 0 - 0 + 40.
    return double(HeapInUse()) - double(pool.chunkBytes) + double(pool.blockBytes);
}

void BM_WorldMemory(benchmark::State& state) {
    for (auto _ : state) {
        World w(BenchOptions());
        w.FlushPending();
        double before = HeldBytes();
        for (int i = 0; i < state.range(0); ++i) w.CreateObject("object").Add<Idle>();
        w.FlushPending();
        w.Frame(0.016f);
        double held = HeldBytes() - before;
        // Overwritten each iteration, so the last round's value is reported.
        state.counters["bytes"] = held;
        state.counters["bytes_per_object"] = held / double(state.range(0));
    }
}
BENCHMARK(BM_WorldMemory)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gloam

BENCHMARK_MAIN();
