#pragma once
// The programs that draw models: the scene's lights, fog, shadows and tone
// map, with texture maps, normal mapping and roughness-aware highlights. One
// variant per combination a part needs, as for the primitive meshes: the
// software rasteriser runs every branch of a shader.

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace gloam::gl {

class ProgramCache;

struct ModelKey {
    int spots = 0, points = 0;  // together at most kMaxLights
    bool fog = false;
    bool torchShadow = false, toneMap = false, finish = false;
    int keySlot = 0;  // 1 + the slot of the room's lamp casting shadows; 0 none
    bool colourMap = false, normalMap = false, roughnessMap = false, emissiveMap = false;
    bool cutout = false;
    bool specular = false;  // smooth enough somewhere for a highlight
    uint32_t Code() const {
        return uint32_t(spots) | uint32_t(points) << 4 | uint32_t(fog) << 8 |
               uint32_t(torchShadow) << 9 | uint32_t(toneMap) << 10 | uint32_t(finish) << 11 |
               uint32_t(keySlot) << 12 | uint32_t(colourMap) << 16 | uint32_t(normalMap) << 17 |
               uint32_t(roughnessMap) << 18 | uint32_t(emissiveMap) << 19 | uint32_t(cutout) << 20 |
               uint32_t(specular) << 21;
    }
};

// Texture units of a model's maps (the scene's shadow maps take 1 and 3).
constexpr int kColourUnit = 4, kNormalUnit = 5, kRoughnessUnit = 6, kEmissiveUnit = 7;

struct ModelProgram {
    GLuint id = 0;
    GLint model, viewProj, normalMat;
    GLint colour, emissive, roughness, normalScale, cutoff;
    GLint eye, ambient, fogDensity, fogColour;
    GLint lightPos, lightColour, lightDir;
    GLint exposure, shadowMap, shadowMat, keyMap, keyMat, viewSize, frame;
    long viewStamp = -1;  // the view whose uniforms it holds
};

// Depth alone with a cut-out: a cobweb's holes let the light through.
struct CutoutDepthProgram {
    GLuint id = 0;
    GLint mvp, colourMap, cutoff, alpha;
};

class ModelPrograms {
public:
    explicit ModelPrograms(ProgramCache& cache) : cache_(cache) {}
    ~ModelPrograms();
    ModelPrograms(const ModelPrograms&) = delete;
    ModelPrograms& operator=(const ModelPrograms&) = delete;
    // The variant for `key`, built at first use; null when it fails to build.
    ModelProgram* Get(const ModelKey& key, std::string* error = nullptr);
    const CutoutDepthProgram* CutoutDepth();
    size_t Variants() const { return programs_.size(); }

private:
    ProgramCache& cache_;
    std::unordered_map<uint32_t, ModelProgram> programs_;
    CutoutDepthProgram cutoutDepth_;
    bool cutoutTried_ = false;
};

std::string ModelVertexSource(const ModelKey& key);
std::string ModelFragmentSource(const ModelKey& key);

}  // namespace gloam::gl
