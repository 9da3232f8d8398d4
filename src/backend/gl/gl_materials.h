#pragma once
// The painted materials' maps as GL textures, read from the content's
// textures/ folder at first use and kept: per material an albedo texture
// with the roughness map in its alpha, and a normal map; both mipmapped and
// repeating.

#include <GLES3/gl3.h>

#include <array>
#include <string>

#include "platform/render.h"

namespace gloam::gl {

struct MaterialTextures {
    GLuint albedo = 0;    // rgb albedo, a roughness
    GLuint normal = 0;    // tangent space, +z out of the surface
    float repeat = 1;     // tiles per world unit at a patternScale of 1
    bool shines = false;  // its roughness map has smooth parts worth a highlight
};

class MaterialMaps {
public:
    // Reads maps from `dir` (empty: the content folder's textures/).
    explicit MaterialMaps(std::string dir = {}) : dir_(std::move(dir)) {}
    ~MaterialMaps();
    MaterialMaps(const MaterialMaps&) = delete;
    MaterialMaps& operator=(const MaterialMaps&) = delete;
    // The maps of `p`, loaded now if need be; null when they cannot be read
    // (said once on stderr), and then the mesh keeps its pattern.
    const MaterialTextures* Get(Painted p);

private:
    struct Slot {
        bool tried = false;
        MaterialTextures tex;
    };
    bool Load(Painted p, MaterialTextures& out);
    std::string dir_;
    std::array<Slot, kPaintedCount> slots_{};
};

}  // namespace gloam::gl
