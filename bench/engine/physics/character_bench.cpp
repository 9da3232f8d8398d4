// One physics step of the player walking through a level of boxes: the
// character controller's sweeps against the static geometry.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/world.h"
#include "platform/character.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/time.h"

namespace gloam {
namespace {

void BM_CharacterStep(benchmark::State& state) {
    WorldOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "gloam-bench").string();
    o.echoLog = false;
    o.openPrefs = false;
    World w(o);
    GameObject& floor = w.CreateObject("Floor");
    floor.SetPosition({0, -0.5f, 0});
    floor.Add<BoxCollider>().halfExtents = {200, 0.5f, 200};
    // A grid of pillars the player slides along.
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& b = w.CreateObject("Pillar");
        b.SetPosition({float(i % 40) * 4 - 80, 1, float(i / 40) * 4 - 80});
        b.Add<BoxCollider>().halfExtents = {0.5f, 1, 0.5f};
    }
    GameObject& player = w.CreateObject("Player");
    player.SetPosition({0.2f, 0.91f, 0});
    auto& capsule = player.Add<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.isBody = true;
    auto& controller = player.Add<CharacterController>();
    w.input().KeyDown(Key::W);
    w.input().KeyDown(Key::D);
    w.Frame(kPhysicsStep);
    for (auto _ : state) {
        controller.Step(kPhysicsStep);
        if (player.Position().z > 70) player.SetPosition({0.2f, 0.91f, 0});
    }
}
BENCHMARK(BM_CharacterStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gloam
