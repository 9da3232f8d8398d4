#pragma once
// Draws the frame's models: their buffers and textures sent to the driver
// once per file (kept while the file's data lives), each part with the
// scene's lights and shadows, and their depth into the shadow maps.

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <vector>

#include "backend/gl/gl_math.h"
#include "backend/gl/gl_model_programs.h"

namespace gloam {
struct FrameView;
struct ModelData;
struct ModelItem;
struct ModelMaterial;
}  // namespace gloam

namespace gloam::gl {

class ProgramCache;
class ScenePainter;

struct GpuModel {
    std::weak_ptr<const ModelData> data;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<GLuint> textures;
};

class ModelPainter {
public:
    ModelPainter(ProgramCache& cache, const ScenePainter& scene)
        : programs_(cache), scene_(scene) {}
    ~ModelPainter();
    ModelPainter(const ModelPainter&) = delete;
    ModelPainter& operator=(const ModelPainter&) = delete;

    struct Draw {
        const ModelItem* item;
        const GpuModel* gpu;
        Mat4 model;
        float nm[9];  // the normal matrix
    };
    // The view's models, sent to the driver when new; files no longer held are let go.
    void Collect(const FrameView& frame);
    // Their depth through `lightViewProj` (the depth program bound), those
    // within `range` of `from`, but for what glows or is carried by the eye;
    // both faces, as the meshes' depth is drawn.
    void DrawDepth(const Mat4& lightViewProj, Vec3 from, float range, Vec3 eye, GLint depthMvp);
    // Their colour, with the scene painter's lights and shadows of this view:
    // between BeginColour and EndColour, each of Draws() by its index, in among
    // the meshes.
    void BeginColour(const FrameView& frame, const Mat4& viewProj, Vec3 eye, long viewStamp);
    void DrawColour(size_t index);
    void EndColour();
    // Builds the variants the view's models need.
    void Prepare(const FrameView& frame);
    const std::vector<Draw>& Draws() const { return draws_; }
    // Whether a part of the model glows (for the bloom).
    static bool Glows(const ModelItem& item);

private:
    const GpuModel& Upload(const std::shared_ptr<const ModelData>& data);
    // The depth pass's programs: the cut-out one built at its first use.
    struct DepthPass {
        const CutoutDepthProgram* cut;
        GLuint plain, bound;
        GLint plainMvp;
    };
    // Binds what the part's depth needs; false when it casts nothing.
    bool DepthPart(DepthPass& pass, const Draw& d, const ModelMaterial& mat, const Mat4& mvp);
    uint32_t MaskFor(const ModelItem& m) const;
    ModelKey KeyFor(const ModelMaterial& mat, uint32_t mask, bool fog) const;
    static void SetPart(const ModelProgram& p, const Draw& d, const ModelMaterial& mat);
    void Use(ModelProgram& p, const FrameView& frame, const Mat4& viewProj, Vec3 eye, long stamp);

    ModelPrograms programs_;
    const ScenePainter& scene_;
    std::map<const ModelData*, GpuModel> models_;
    std::vector<Draw> draws_;
    const FrameView* frame_ = nullptr;  // the view being drawn, and its values
    Mat4 viewProj_;
    Vec3 eye_;
    long viewStamp_ = 0;
};

}  // namespace gloam::gl
