// Any bytes as a model file: a reason, or a model whose every index, part,
// material and texture the renderer can use as it is; never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/devices/model_data.h"

namespace {

// Feeds arbitrary bytes to ReadModel and aborts, which the fuzzer records as a crash, when the
// outcome breaks the contract. A success must yield a model that passes Sound, and a failure must
// leave a reason in why.
bool Sound(const gloam::ModelData& m) {
    for (uint32_t i : m.indices)
        if (i >= m.vertices.size()) return false;
    if (m.parts.empty() || m.materials.empty()) return false;
    // The sum is widened to 64 bits: 4294967295 + 3 would wrap to 2 in 32 bits and pass. Counts
    // must be whole triangles.
    for (const gloam::ModelPart& p : m.parts)
        if (uint64_t(p.first) + p.count > m.indices.size() || p.count % 3 || p.material < 0 ||
            size_t(p.material) >= m.materials.size())
            return false;
    for (const gloam::ModelMaterial& mat : m.materials)
        for (int t :
             {mat.colourTexture, mat.normalTexture, mat.roughnessTexture, mat.emissiveTexture})
            if (t < -1 || t >= int(m.textures.size())) return false;
    // Sides must be powers of two: 256 & 255 is 0, while 300 & 299 is 296. Pixels take four bytes
    // each.
    for (const gloam::ModelTexture& t : m.textures)
        if (t.width <= 0 || t.height <= 0 || (t.width & (t.width - 1)) ||
            (t.height & (t.height - 1)) || t.rgba.size() != size_t(t.width) * size_t(t.height) * 4)
            return false;
    for (float v :
         {m.boundsMin.x, m.boundsMin.y, m.boundsMin.z, m.boundsMax.x, m.boundsMax.y, m.boundsMax.z})
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gloam::ModelData model;
    std::string why;
    bool ok =
        gloam::ReadModel(std::string_view(reinterpret_cast<const char*>(data), size), model, why);
    if (ok ? !Sound(model) : why.empty()) std::abort();
    return 0;
}
