// Loading a level: prefab instances with scripts, colliders, zones and clips,
// read, checked, built and ready (creation run).
#include <benchmark/benchmark.h>
#include <time.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/scene/loader.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace gloam {
namespace {

// The script that the prefab attaches to each gate. Its three references are of different types,
// so the loader has an object, a component on the gate itself and a component on a child to
// resolve for each instance.
class BenchGate : public Script {
public:
    Ref<GameObject> Panel;
    Ref<ClipPlayer> Door;
    Ref<Collider> Col;
    float speed = 1;
    bool open = false;
    void OnCreate() override { open = false; }
    void OnZoneEnter(Collider&) override { open = true; }
    void Press() {}
};

// The strings are the keys used in the JSON: the first four match the script's block in kPrefab,
// and "Press" matches the button's ".:BenchGate.Press". Rename a string here and in the JSON
// together.
GLOAM_SCRIPT(BenchGate) {
    c.Field("Panel", &BenchGate::Panel);
    c.Field("Door", &BenchGate::Door);
    c.Field("Col", &BenchGate::Col);
    c.Field("speed", &BenchGate::speed);
    c.Handler("Press", &BenchGate::Press);
}

// Scene() asks for this prefab as "gate", so it has to be written as prefabs/gate.json. The
// references cover several path forms: "." is the gate, which carries the clip_player,
// "Hinge/Leaf" is a grandchild with the box_collider, and "Panel" is a child that starts inactive.
constexpr const char* kPrefab = R"({"object": {"name": "Gate",
  "components": {
    "zone": {"halfExtents": [1, 1, 1]},
    "clip_player": {"clips": [{"name": "Scene", "length": 1, "tracks": [
      {"path": "Hinge", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, -90, 0]}]}]}]},
    "sound_source": {"clip": "creak"}},
  "scripts": {"BenchGate": {"Panel": "Panel", "Door": ".", "Col": "Hinge/Leaf", "speed": 2}},
  "children": [
    {"name": "Hinge", "children": [{"name": "Leaf", "position": [0.5, 1, 0], "components": {
      "mesh": {"size": [1, 2, 0.1], "pattern": "Wood"},
      "box_collider": {"halfExtents": [0.5, 1, 0.05]}}}]},
    {"name": "Panel", "active": false, "components": {
      "ui_element": {"size": [300, 80]}, "image": {}, "button": {"onPress": [".:BenchGate.Press"]}}}]}})";

// Builds a scene of n gates in rows of 25, spaced 3 apart. Gate 27 gets x = 27 % 25 * 3 = 6 and z
// = 27 / 25 * 3 = 3. Being odd, it also overrides the prefab's speed of 2 with 3, so half the
// gates exercise script overrides.
std::string Scene(int n) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < n; ++i) {
        if (i) s += ",";
        s += R"({"prefab": "gate", "name": "Gate)" + std::to_string(i) + R"(", "position": [)" +
             std::to_string(i % 25 * 3) + ", 0, " + std::to_string(i / 25 * 3) + "]";
        if (i % 2) s += R"(, "scripts": {"BenchGate": {"speed": 3}})";
        s += "}";
    }
    return s + "]}";
}

// The clock's starting point has no meaning here, so only the difference between two calls on the
// same thread is useful.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_SceneLoad(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "gloam-bench-scenes";
    fs::create_directories(dir / "prefabs");
    fs::create_directories(dir / "scenes");
    // The temporary stream closes at the end of this statement, so the prefab is fully written
    // before the loader is made.
    std::ofstream(dir / "prefabs" / "gate.json") << kPrefab;
    const std::string text = Scene(int(state.range(0)));
    WorldOptions o;
    o.dataDir = (fs::temp_directory_path() / "gloam-bench").string();
    o.echoLog = false;
    o.openPrefs = false;
    World world(o);
    SceneLoader loader(dir.string());
    double spent = 0;  // seconds of this thread's CPU inside the loads
    for (auto _ : state) {
        double start = ThreadSeconds();
        bool ok = loader.LoadText(world, "bench.json", text);
        spent += ThreadSeconds() - start;
        if (!ok) state.SkipWithError("the bench scene did not load");
        benchmark::DoNotOptimize(ok);
    }
    // Each iteration loads the same text, so the count after the last one serves for all of them.
    // With 1000 objects, 0.02 s spent over 2 loads gives 10 us per object.
    const double objects = double(world.Objects().size());
    state.counters["objects"] = objects;
    // One load (replacing the previous scene) over the objects it builds. CPU
    // time: a load is one thread, and a busy machine inflates wall time.
    if (state.iterations() > 0 && objects > 0)
        state.counters["us_per_object"] = spent * 1e6 / (double(state.iterations()) * objects);
}
BENCHMARK(BM_SceneLoad)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gloam
