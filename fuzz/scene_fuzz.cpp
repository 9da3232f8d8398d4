// Any bytes as a scene file: the loader reports problems or builds a scene,
// and never crashes, hangs or leaks. Prefab names reach the game's prefabs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/loader.h"

namespace {

gloam::World& FuzzWorld() {
    static gloam::World* world = [] {
        gloam::WorldOptions o;
        o.dataDir =
            "/dev/null/gloam-fuzz";  // no log file: a minute of failed loads would fill the disk
        o.echoLog = false;
        o.openPrefs = false;
        return new gloam::World(o);
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const gloam::SceneLoader loader(GLOAM_DATA_DIR);
    gloam::World& world = FuzzWorld();
    std::string text(reinterpret_cast<const char*>(data), size);
    if (loader.LoadText(world, "fuzz.json", text)) world.Frame(0.02f);
    world.ClearScene();
    world.log().ClearHistory();
    return 0;
}
