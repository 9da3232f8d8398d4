#pragma once
// Draws the 3D view of a camera: the meshes in view, nearest first, each
// with the lights that reach it and the program variant its material and
// lights need.

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "backend/gl/gl_materials.h"
#include "backend/gl/gl_math.h"
#include "backend/gl/gl_programs.h"
#include "backend/gl/gl_shadows.h"

namespace gloam {
struct FrameView;
struct MeshItem;
struct ViewCamera;
}  // namespace gloam

namespace gloam::gl {

class MeshCache;
class ModelPainter;

class ScenePainter {
public:
    ScenePainter(Programs& programs, MeshCache& meshes);
    ~ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;
    // Clears the bound target to the camera's colour and draws the view's
    // meshes into a `width` x `height` viewport.
    void Draw(const FrameView& view, int width, int height);
    // Where the last view's glowing meshes (bulbs, flames, eyes) lie, in
    // pixels of its viewport with room for their glow: x, y, width, height.
    const std::vector<std::array<int, 4>>& GlowAreas() const { return glowAreas_; }
    // Builds the variants the view needs, without drawing (at a scene's
    // load, so the first frames do not stall on the compiler).
    void Prepare(const FrameView& view);

    struct LightSlot {
        float pos[4], colour[4], dir[4];
        float score;
        bool spot;
        bool flickers = false;
    };
    struct MeshDraw {
        const MeshItem* mesh;
        Mat4 model;
        Vec3 scale;  // of the mesh, object scale included
        float depth;
        Vec3 centre;
        float radius;
        const MaterialTextures* maps;  // a painted material's, when they loaded
    };
    struct View {
        Vec3 eye, forward, right, up;
        Quat rotation;
        Mat4 viewProj;
        float tanX, tanY, secX, secY;
    };

private:
    friend class ModelPainter;  // draws the models with this view's lights and shadows
    void Collect(const FrameView& frame, const View& view);
    // Settles what this view's quality draws beyond the plain lit scene.
    void ChooseExtras(const FrameView& frame);
    // Draws the torch's depth map from the meshes in view (Medium and up).
    void RenderShadows(const View& view);
    bool RenderShadow(ShadowMap& map, int size, int unit, const Mat4& lightViewProj, Vec3 from,
                      float range, const View& view);
    int KeyLight(const View& view) const;
    void FindGlowAreas(const View& view, int width, int height);
    Vec3 TorchAt(const View& v) const;
    void FinishLights(const ViewCamera& camera, const View& view);
    uint32_t LightMask(const MeshDraw& d) const;
    SceneKey KeyFor(const MeshDraw& d, uint32_t mask, bool fog) const;
    void Use(SceneProgram& sp, const ViewCamera& camera, const View& view);
    void DrawOne(const MeshDraw& d, const SceneProgram& sp);
    void BindMaps(const MaterialTextures* maps);

    Programs& programs_;
    MeshCache& meshes_;
    std::vector<MeshDraw> draws_;
    std::vector<LightSlot> lights_;
    std::vector<std::array<int, 4>> glowAreas_;
    long viewStamp_ = 0;
    bool torchShadow_ = false, toneMap_ = false, finish_ = false;
    float grainFrame_ = 0;
    int viewW_ = 1, viewH_ = 1;
    float exposure_ = 1.0f;
    ShadowMap torchMap_, keyMap_;
    std::unique_ptr<ModelPainter> models_;
    MaterialMaps materials_;
    const MaterialTextures* boundMaps_ = nullptr;
    bool normalMaps_ = false;  // above Low: painted materials' normal and roughness maps
    int keyLight_ = -1;        // in lights_, the lamp whose shadows the room shows (High)
};

// The masked lights into a program's slots, spots first, as its variant
// expects: the meshes' programs and the models' name their slots alike.
template <class Program>
void UploadLights(const Program& p, const std::vector<ScenePainter::LightSlot>& lights,
                  uint32_t mask) {
    float pos[kMaxLights * 4] = {}, col[kMaxLights * 4] = {}, dir[kMaxLights * 4] = {};
    size_t n = 0;
    for (bool spots : {true, false})
        for (size_t i = 0; i < lights.size(); ++i) {
            if (!(mask & (1u << i)) || lights[i].spot != spots) continue;
            std::memcpy(pos + n * 4, lights[i].pos, sizeof lights[i].pos);
            std::memcpy(col + n * 4, lights[i].colour, sizeof lights[i].colour);
            std::memcpy(dir + n * 4, lights[i].dir, sizeof lights[i].dir);
            ++n;
        }
    if (n == 0) return;  // the variant reads no light
    glUniform4fv(p.lightPos, GLsizei(n), pos);
    glUniform4fv(p.lightColour, GLsizei(n), col);
    glUniform4fv(p.lightDir, GLsizei(n), dir);
}

}  // namespace gloam::gl
