// What a screenshot costs the frame thread, and whether the writers keep up
// with the disk while "v" is held.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "capture_scene.h"
#include "engine/background_jobs.h"
#include "platform/files.h"
#include "platform/input.h"

namespace gloam::bench {
namespace {

using Format = game::ScreenShot::Format;
constexpr int kWidth = 1920, kHeight = 1080;

// Filled by the baselines, so the capture runs can report their share of
// the frame budget: 1.5 times the plain frame plus the read-back.
double gNoneSeconds = 0, gReadbackSeconds = 0;

double MeanSeconds(const benchmark::State& state, std::chrono::duration<double> total) {
    return state.iterations() ? total.count() / double(state.iterations()) : 0;
}

void BM_CaptureFrameCostNone(benchmark::State& state) {
    CaptureScene scene(kWidth, kHeight);
    if (!scene.ready()) return state.SkipWithError("no renderer");
    scene.Frame();
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        scene.Frame();
        total += std::chrono::steady_clock::now() - t;
    }
    gNoneSeconds = MeanSeconds(state, total);
}

void BM_CaptureFrameCostReadbackOnly(benchmark::State& state) {
    CaptureScene scene(kWidth, kHeight);
    if (!scene.ready()) return state.SkipWithError("no renderer");
    scene.Frame();  // the room's objects come alive
    RenderTarget target(kWidth, kHeight, 24);
    CaptureTexture pixels(kWidth, kHeight);
    Camera& camera = scene.camera();
    auto readback = [&] {
        camera.target = &target;
        camera.Render();
        SetReadSource(&target);
        pixels.ReadPixels(0, 0, kWidth, kHeight, 0, 0);
        camera.target = nullptr;
        SetReadSource(nullptr);
    };
    readback();
    std::chrono::duration<double> total{};
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        readback();
        total += std::chrono::steady_clock::now() - t;
        benchmark::DoNotOptimize(pixels.RawData().data());
    }
    gReadbackSeconds = MeanSeconds(state, total);
}

// One frame with "k" pressed. The writers are drained outside the timing,
// so each measured frame starts with idle writers, as a single press does.
void BM_CaptureFrameCost(benchmark::State& state, Format format) {
    CaptureScene scene(kWidth, kHeight);
    if (!scene.ready()) return state.SkipWithError("no renderer");
    scene.shot().format = format;
    scene.Frame();
    std::chrono::duration<double> total{};
    long files = 0;
    for (auto _ : state) {
        scene.world().input().KeyDown(Key::K);
        auto t = std::chrono::steady_clock::now();
        scene.Frame();
        total += std::chrono::steady_clock::now() - t;
        state.PauseTiming();
        scene.world().input().KeyUp(Key::K);
        scene.Frame();
        FinishBackgroundJobs();
        files += scene.RemoveShots();
        state.ResumeTiming();
    }
    double frame = MeanSeconds(state, total);
    state.counters["files"] = double(files);
    state.counters["frame_ms"] = frame * 1e3;
    if (gNoneSeconds > 0 && gReadbackSeconds > 0)
        state.counters["of_budget"] = frame / (1.5 * gNoneSeconds + gReadbackSeconds);
}

// Single-stream write speed of the disk the captures go to, bytes a second.
double RawWriteSpeed(const std::string& dir, size_t bytes, int files) {
    std::vector<uint8_t> data(bytes, 0x5a);
    auto t = std::chrono::steady_clock::now();
    for (int i = 0; i < files; ++i)
        WriteWholeFile(dir + "/raw_" + std::to_string(i) + ".bin", {data});
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    for (int i = 0; i < files; ++i) RemoveFile(dir + "/raw_" + std::to_string(i) + ".bin");
    return double(bytes) * files / s;
}

// 300 frames with "v" held, in blocks of 10. The disk's own speed is sampled
// before each block, so load from elsewhere on the machine sways both sides
// of the ratio alike. Speeds are totals over totals (time-weighted): a few
// fast samples cannot lift the figure.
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
        double rawSeconds = 0, busySeconds = 0;
        size_t bytes = 0;
        long files = 0;
        for (int b = 0; b < kBlocks; ++b) {
            rawSeconds += double(fileBytes) * kRawFilesPerBlock / RawWriteSpeed(rawDir, fileBytes, kRawFilesPerBlock);
            jobs.ResetStats();
            scene.world().input().KeyDown(Key::V);
            for (int i = 0; i < kFrames / kBlocks; ++i) scene.Frame();
            scene.world().input().KeyUp(Key::V);
            scene.Frame();
            FinishBackgroundJobs();
            busySeconds += jobs.Stats().busySeconds;
            files += scene.RemoveShots(&bytes);
        }
        long peak = PeakResidentKb();
        double raw = rawBytes / rawSeconds;
        double speed = busySeconds > 0 ? double(bytes) / busySeconds : 0;
        state.counters["files"] = double(files);
        state.counters["disk_ratio"] = speed / raw;
        state.counters["peak_extra_mb"] = double(peak - baseline) / 1024.0;
        state.counters["raw_mb_s"] = raw / 1e6;
        state.counters["capture_mb_s"] = speed / 1e6;
        state.counters["busy_ms_per_file"] = busySeconds * 1e3 / double(files);
    }
}

BENCHMARK(BM_CaptureFrameCostNone)->Name("BM_CaptureFrameCost/None")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CaptureFrameCostReadbackOnly)
    ->Name("BM_CaptureFrameCost/ReadbackOnly")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_CaptureFrameCost, RAW, Format::RAW)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_CaptureFrameCost, PPM, Format::PPM)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(BM_CaptureFrameCost, PNG, Format::PNG)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_CaptureFrameCost, JPG, Format::JPG)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CaptureSustainedPPM)->Name("BM_CaptureSustained/PPM")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace gloam::bench
