// What a screenshot costs the frame thread, and whether the writers keep up
// with the disk while "v" is held.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "capture_scene.h"
#include "engine/services/background_jobs.h"
#include "platform/files.h"
#include "platform/input.h"

namespace gloam::bench {
namespace {

using Format = game::ScreenShot::Format;
constexpr int kWidth = 1920, kHeight = 1080;

using Clock = std::chrono::steady_clock;

double MeanSeconds(const benchmark::State& state, std::chrono::duration<double> total) {
    return state.iterations() ? total.count() / double(state.iterations()) : 0;
}

// The off-screen render and read-back a capture needs, without the capture.
class Readback {
public:
    explicit Readback(Camera& camera)
        : camera_(camera), target_(kWidth, kHeight, 24), pixels_(kWidth, kHeight) {}
    void operator()() {
        camera_.target = &target_;
        camera_.Render();
        camera_.target = nullptr;
        Read();
    }
    // The read-back alone, of the target drawn last.
    void Read() {
        SetReadSource(&target_);
        pixels_.ReadPixels(0, 0, kWidth, kHeight, 0, 0);
        SetReadSource(nullptr);
        benchmark::DoNotOptimize(pixels_.RawData().data());
    }

private:
    Camera& camera_;
    RenderTarget target_;
    CaptureTexture pixels_;
};

void BM_CaptureFrameCostNone(benchmark::State& state) {
    CaptureScene scene(kWidth, kHeight);
    if (!scene.ready()) return state.SkipWithError("no renderer");
    scene.Frame();
    for (auto _ : state) scene.Frame();
}

void BM_CaptureFrameCostReadbackOnly(benchmark::State& state) {
    CaptureScene scene(kWidth, kHeight);
    if (!scene.ready()) return state.SkipWithError("no renderer");
    scene.Frame();  // the room's objects come alive
    Readback readback(scene.camera());
    readback();
    for (auto _ : state) readback();
}

// One frame with "k" pressed. The writers are drained outside the timing,
// so each measured frame starts with idle writers, as a single press does.
// A plain frame and a bare read-back are timed beside every capture (outside
// the benchmark's own timing), so `of_budget` = frame / (1.5 x plain +
// read-back) compares figures taken under the same load; it must stay <= 1.
// `of_shared_budget` = frame / (1.2 x plain + the read alone): a capture with
// nothing hidden reads the shown frame back instead of rendering it again.
void BM_CaptureFrameCost(benchmark::State& state, Format format) {
    CaptureScene scene(kWidth, kHeight);
    if (!scene.ready()) return state.SkipWithError("no renderer");
    scene.shot().format = format;
    scene.Frame();
    Readback readback(scene.camera());
    readback();
    std::chrono::duration<double> frame{}, plain{}, bare{}, read{};
    long files = 0;
    for (auto _ : state) {
        scene.world().input().KeyDown(Key::K);
        auto t = Clock::now();
        scene.Frame();
        frame += Clock::now() - t;
        state.PauseTiming();
        scene.world().input().KeyUp(Key::K);
        FinishBackgroundJobs();
        files += scene.RemoveShots();
        t = Clock::now();
        scene.Frame();
        plain += Clock::now() - t;
        t = Clock::now();
        readback();
        bare += Clock::now() - t;
        t = Clock::now();
        readback.Read();
        read += Clock::now() - t;
        state.ResumeTiming();
    }
    state.counters["files"] = double(files);
    state.counters["frame_ms"] = MeanSeconds(state, frame) * 1e3;
    state.counters["none_ms"] = MeanSeconds(state, plain) * 1e3;
    state.counters["readback_ms"] = MeanSeconds(state, bare) * 1e3;
    state.counters["read_ms"] = MeanSeconds(state, read) * 1e3;
    state.counters["of_budget"] = frame.count() / (1.5 * plain.count() + bare.count());
    state.counters["of_shared_budget"] = frame.count() / (1.2 * plain.count() + read.count());
}

// Single-stream write speed of the disk the captures go to, bytes a second.
// The bytes come from memory that has left the caches, as a frame read back
// a while ago has by the time a writer takes it.
double RawWriteSpeed(const std::string& dir, size_t bytes, int files) {
    constexpr int kBuffers = 8;  // more than the last-level cache holds
    static std::vector<std::vector<uint8_t>> buffers;
    if (buffers.size() != kBuffers || buffers[0].size() != bytes)
        buffers.assign(kBuffers, std::vector<uint8_t>(bytes, 0x5a));
    for (auto& b : buffers) std::fill(b.begin(), b.end(), uint8_t(b[0] + 1));
    auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < files; ++i)
        WriteWholeFile(dir + "/raw_" + std::to_string(i) + ".bin", {buffers[size_t(i % kBuffers)]},
                       nullptr, FileAccess::Shared, Durability::Unsynced);  // as captures are
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    for (int i = 0; i < files; ++i) RemoveFile(dir + "/raw_" + std::to_string(i) + ".bin");
    return double(bytes) * files / s;
}

// The same plain writes, made while the scene renders frames without
// capturing: the disk's speed under the load that the capture writers meet
// (the renderer's threads share the memory bus the writes go through).
double RawWriteSpeedWhileRendering(CaptureScene& scene, const std::string& dir, size_t bytes,
                                   int files) {
    std::atomic<bool> done{false};
    double speed = 0;
    std::thread writer([&] {
        speed = RawWriteSpeed(dir, bytes, files);
        done = true;
    });
    while (!done) scene.Frame();
    writer.join();
    return speed;
}

// 300 frames with "v" held, in blocks of 10. The disk's own speed is sampled
// before each block, with frames rendering, so load from elsewhere on the
// machine sways both sides of the ratio alike. The writers' speed is bytes
// over the time they spent running their jobs (disk_ratio); pipeline_ratio
// also counts the wait from hand-over until a writer wakes. Speeds are totals
// over totals (time-weighted): a few fast samples cannot lift the figure.
void BM_CaptureSustainedPPM(benchmark::State& state) {
    constexpr int kFrames = 300, kBlocks = 30, kRawFilesPerBlock = 2;
    const size_t fileBytes = 17 + size_t(kWidth) * kHeight * 3;
    for (auto _ : state) {
        CaptureScene scene(kWidth, kHeight);
        if (!scene.ready()) return state.SkipWithError("no renderer");
        scene.Frame();
        const std::string rawDir = scene.shotsDir() + "/../raw";
        CreateDirectories(rawDir);
        RawWriteSpeed(rawDir, fileBytes, 2);  // warm the path
        long baseline = ResidentKb();
        ResetPeakResident();
        BackgroundJobs& jobs = scene.world().backgroundJobs();
        const double rawBytes = double(fileBytes) * kRawFilesPerBlock * kBlocks;
        double rawSeconds = 0, busySeconds = 0, runSeconds = 0;
        size_t bytes = 0;
        long files = 0;
        for (int b = 0; b < kBlocks; ++b) {
            rawSeconds += double(fileBytes) * kRawFilesPerBlock /
                          RawWriteSpeedWhileRendering(scene, rawDir, fileBytes, kRawFilesPerBlock);
            jobs.ResetStats();
            scene.world().input().KeyDown(Key::V);
            for (int i = 0; i < kFrames / kBlocks; ++i) scene.Frame();
            scene.world().input().KeyUp(Key::V);
            scene.Frame();
            FinishBackgroundJobs();
            busySeconds += jobs.Stats().busySeconds;
            runSeconds += jobs.Stats().runSeconds;
            files += scene.RemoveShots(&bytes);
        }
        long peak = PeakResidentKb();
        double raw = rawBytes / rawSeconds;
        // The writers' speed: bytes over the time they spent writing, as the raw
        // speed is bytes over the time plain writes took.
        double speed = runSeconds > 0 ? double(bytes) / runSeconds : 0;
        // From hand-over to done, waiting for a writer to wake included.
        double pipeline = busySeconds > 0 ? double(bytes) / busySeconds : 0;
        state.counters["files"] = double(files);
        state.counters["disk_ratio"] = speed / raw;
        state.counters["pipeline_ratio"] = pipeline / raw;
        state.counters["peak_extra_mb"] = double(peak - baseline) / 1024.0;
        state.counters["raw_mb_s"] = raw / 1e6;
        state.counters["capture_mb_s"] = speed / 1e6;
        state.counters["busy_ms_per_file"] = busySeconds * 1e3 / double(files);
    }
}

// No run modifiers, so the names stay exactly as checked; every figure is in
// the counters and in the JSON's real_time.
BENCHMARK(BM_CaptureFrameCostNone)->Name("BM_CaptureFrameCost/None")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureFrameCostReadbackOnly)
    ->Name("BM_CaptureFrameCost/ReadbackOnly")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CaptureFrameCost, RAW, Format::RAW)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CaptureFrameCost, PPM, Format::PPM)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CaptureFrameCost, PNG, Format::PNG)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CaptureFrameCost, JPG, Format::JPG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureSustainedPPM)->Name("BM_CaptureSustained/PPM")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gloam::bench
