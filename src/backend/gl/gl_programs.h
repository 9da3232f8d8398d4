#pragma once
// The renderer's shader programs and their uniform locations. The scene
// program comes in variants, one per combination of lights, pattern,
// highlight and fog a draw needs: the software rasteriser runs every branch
// of a shader, so each variant holds only the code its draws use.

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace gloam::gl {

class ProgramCache;

constexpr int kMaxLights = 8;  // the flashlight and the nearest scene lights

// What a scene program variant computes. Spot lights take the first slots,
// point lights the rest.
struct SceneKey {
    int spots = 0, points = 0;  // together at most kMaxLights
    int pattern = 0;            // Pattern as a number; 0 plain colour
    bool specular = false;      // highlights (smooth materials)
    bool fog = false;
    bool torchShadow = false;  // the first spot (the torch) is shadowed
    bool toneMap = false;      // exposure and a soft shoulder instead of a hard clip
    bool finish = false;       // a vignette and film grain
    int keySlot = 0;           // 1 + the slot of the room's lamp casting shadows; 0 none
    uint32_t Code() const {
        return uint32_t(spots) | uint32_t(points) << 4 | uint32_t(pattern) << 8 |
               uint32_t(specular) << 12 | uint32_t(fog) << 13 | uint32_t(torchShadow) << 14 |
               uint32_t(toneMap) << 15 | uint32_t(finish) << 16 | uint32_t(keySlot) << 17;
    }
};

struct SceneProgram {
    GLuint id = 0;
    GLint model, viewProj, normalMat, objScale;
    GLint colour, emissive, roughness, patternScale, patternOffset;
    GLint eye, ambient, fogDensity, fogColour;
    GLint lightPos, lightColour, lightDir;
    GLint exposure, shadowMap, shadowMat, keyMap, keyMat, viewSize, frame;
    long viewStamp = -1;   // the view whose uniforms it holds
    uint64_t lastUse = 0;  // when Programs last handed it out
};

// Depth alone, for shadow maps.
struct DepthProgram {
    GLuint id = 0;
    GLint mvp;
};

// Scene variants kept at once: a level's draws ask for 50 to 80, each about
// 1 MB in a software rasteriser; the one unused longest goes first.
constexpr size_t kMaxSceneVariants = 96;

struct UiProgram {
    GLuint id = 0;
    GLint screen, colour, mode, halfSize, radius, atlas;
};

class Programs {
public:
    Programs();
    ~Programs();
    // Builds the UI program and the simplest scene variant; false, with the
    // compiler's message in `error`, when a shader fails.
    bool Build(std::string* error);
    // Keeps program binaries under `dir` from now on (empty: none kept).
    void SetCacheDir(const std::string& dir);
    // The variant for `key`, built at first use (or again once dropped for
    // newer ones); null when it fails to build.
    SceneProgram* Scene(const SceneKey& key, std::string* error = nullptr);
    size_t SceneVariants() const { return scenes_.size(); }
    ProgramCache& cache() { return *cache_; }
    const ProgramCache& cache() const { return *cache_; }

    UiProgram ui;
    DepthProgram depth;

private:
    std::unordered_map<uint32_t, SceneProgram> scenes_;
    std::unique_ptr<ProgramCache> cache_;
    uint64_t uses_ = 0;
    void DropLeastUsed();
};

// The scene shaders' sources for a variant (for tests and the cache).
std::string SceneVertexSource(const SceneKey& key);
std::string SceneFragmentSource(const SceneKey& key);

}  // namespace gloam::gl
