#pragma once
// A model read from a glTF binary file (.glb), as the renderer draws it: the
// nodes' transforms applied, every primitive one part of one vertex and one
// index array, textures decoded to RGBA at power-of-two sizes. Read once per
// file and shared by every object that shows it; never changed after reading.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace gloam {

struct ModelVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float tangent[4];  // xyz along +u, w the handedness of the bitangent
};

struct ModelTexture {
    int width = 0, height = 0;  // powers of two
    std::vector<uint8_t> rgba;
    bool srgb = false;  // holds colours (base colour, emissive), not data
};

struct ModelMaterial {
    std::string name;
    Vec3 colour{1, 1, 1};  // base colour factor, linear
    float alpha = 1.0f;
    float roughness = 1.0f;
    Vec3 emissive{};
    // Textures by index into ModelData::textures; -1 none. Base colour and
    // emissive hold sRGB colours; the roughness map is glTF's metallic-roughness
    // map (roughness in green); the normal map is in tangent space.
    int colourTexture = -1, normalTexture = -1, roughnessTexture = -1, emissiveTexture = -1;
    float normalScale = 1.0f;
    bool cutout = false;  // alpha below `cutoff` is not drawn (cobwebs, leaves)
    float cutoff = 0.5f;
    bool doubleSided = false;
};

// One primitive's triangles: `count` indices from `first`.
struct ModelPart {
    uint32_t first = 0, count = 0;
    int material = 0;  // into ModelData::materials (a default one is added when the file has none)
};

struct ModelData {
    std::string file;  // as the scene names it, for messages
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<ModelPart> parts;
    std::vector<ModelMaterial> materials;
    std::vector<ModelTexture> textures;
    Vec3 boundsMin{}, boundsMax{};  // of every vertex, in the model's own space

    Vec3 Centre() const { return (boundsMin + boundsMax) * 0.5f; }
    float Radius() const { return (boundsMax - boundsMin).Length() * 0.5f; }
    // The material of that name; -1 when the file has none.
    int FindMaterial(std::string_view name) const;
};

// What a file may hold at most, so that a hostile one cannot exhaust memory.
inline constexpr size_t kModelMaxVertices = 1u << 20;
inline constexpr size_t kModelMaxIndices = 3u << 20;
inline constexpr int kModelMaxTextureSide = 2048;
inline constexpr size_t kModelMaxTextures = 32;

// Reads a .glb held in `bytes`. False with the reason in `why` when the file
// is not a model the game can draw; `out` is then left empty.
bool ReadModel(std::string_view bytes, ModelData& out, std::string& why);
// Reads the file at `path` (a bounded read: a model file holds at most 64 MB).
bool ReadModelFile(const std::string& path, ModelData& out, std::string& why);

// Why `file`, as a scene names it, is no model path: it is a relative path
// under models/ ending in .glb, with no "..", no backslash and no control
// characters. Empty when it is one.
std::string ModelPathProblem(std::string_view file);

}  // namespace gloam
