#pragma once
// Writes small glTF binary files for tests: meshes, materials and PNG images
// laid out as a tool would, and the file's JSON and binary chunk apart so a
// test can spoil either.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gloam::testing {

struct GlbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

struct GlbMaterial {
    std::string name;
    float colour[4] = {1, 1, 1, 1};
    float roughness = 1;
    float emissive[3] = {0, 0, 0};
    int colourImage = -1, normalImage = -1;
    std::string alphaMode;  // empty: opaque
    float cutoff = 0.5f;
    bool doubleSided = false;
};

struct GlbMesh {
    std::vector<float> positions;  // x, y, z
    std::vector<float> normals;    // may be empty
    std::vector<float> uvs;        // may be empty
    std::vector<uint32_t> indices;
    int material = -1;
    float translation[3] = {0, 0, 0};  // of its node
};

struct Glb {
    std::vector<GlbMesh> meshes;
    std::vector<GlbMaterial> materials;
    std::vector<GlbImage> images;
};

struct GlbParts {
    nlohmann::json json;
    std::string bin;
};

GlbParts BuildGlb(const Glb& glb);
// The file's bytes: header, JSON chunk, binary chunk.
std::string PackGlb(const GlbParts& parts);
inline std::string WriteGlb(const Glb& glb) {
    return PackGlb(BuildGlb(glb));
}

// A quad of `w` x `h` facing +z in the file's space (towards a viewer
// at +z), centred on the origin, with texture coordinates.
GlbMesh QuadMesh(float w, float h, int material = -1);
// A solid image of one colour.
GlbImage SolidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

}  // namespace gloam::testing
