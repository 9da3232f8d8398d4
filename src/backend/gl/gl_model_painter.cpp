/*
 * Turns the frame's model items into GL draw calls, first for depth in the shadow maps and then
 * for colour. Collect drops buffers whose data has gone, uploads what is new and fills draws_,
 * which DrawDepth and DrawColour read, so it has to run before them. In the colour pass a part's
 * material, the lights reaching its model and the scene's state make a key, the key picks a
 * program, and view, light and part uniforms follow. The draw list points into the frame and the
 * model map, so the frame must outlive its use.
 */
#include "backend/gl/gl_model_painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "backend/gl/gl_programs.h"
#include "backend/gl/gl_scene.h"
#include "engine/devices/frame_view.h"
#include "engine/devices/model_data.h"

namespace gloam::gl {
namespace {

// As for the primitive meshes: what glows casts no shadow and gets a bloom,
// and what the player carries casts none.
constexpr float kGlowingAbove = 0.3f;
constexpr float kCarriedRadius = 0.6f, kCarriedReach = 0.9f;
// Rougher than this everywhere, a part gets no highlight at all.
constexpr float kShinyBelow = 0.9f;

// The Rec. 709 weights add up to 1, so a grey keeps its own value, while pure red at 1 gives
// 0.2126 and pure blue 0.0722, both under kGlowingAbove.
float Luminance(Vec3 c) {
    return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

GLuint MakeTexture(const ModelTexture& t) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, t.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, t.width, t.height, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    // The minifying filter set below reads mipmaps; without the full chain the texture would be
    // incomplete and sample as black.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

void Bind(int unit, GLuint texture) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

// An item's own material index, when not negative, replaces that of every part. Indices are
// clamped, so with 3 materials index 7 gives the last and a negative part index the first; the
// list must not be empty.
const ModelMaterial& MaterialOf(const ModelItem& item, const ModelPart& part) {
    const ModelData& d = *item.model;
    int m = item.material >= 0 ? item.material : part.material;
    return d.materials[size_t(std::clamp(m, 0, int(d.materials.size()) - 1))];
}

}  // namespace

ModelPainter::~ModelPainter() {
    for (auto& [key, g] : models_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
        if (!g.textures.empty()) glDeleteTextures(GLsizei(g.textures.size()), g.textures.data());
    }
}

bool ModelPainter::Glows(const ModelItem& item) {
    for (const ModelPart& p : item.model->parts)
        if (Luminance(MaterialOf(item, p).emissive) >= kGlowingAbove) return true;
    return false;
}

// Finds the model by its data's address or sends it to the driver. The weak pointer doesn't keep
// the data alive, but it tells a living entry from one whose address has been reused. Map nodes
// stay put, so the reference lasts until its entry is erased and a Draw can point to it.
const GpuModel& ModelPainter::Upload(const std::shared_ptr<const ModelData>& data) {
    auto found = models_.find(data.get());
    // The same address with its data gone is a new file's data.
    if (found != models_.end() && !found->second.data.expired()) return found->second;
    if (found != models_.end()) {
        GpuModel& g = found->second;
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
        if (!g.textures.empty()) glDeleteTextures(GLsizei(g.textures.size()), g.textures.data());
        models_.erase(found);
    }
    GpuModel g;
    g.data = data;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data->vertices.size() * sizeof(ModelVertex)),
                 data->vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    // The index buffer binding is part of the vertex array's state: it has to be made while the
    // array is bound, and the array is unbound below so that later bindings can't change it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data->indices.size() * sizeof(uint32_t)),
                 data->indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(ModelVertex);
    auto attrib = [&](GLuint at, GLint n, size_t offset) {
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, n, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(ModelVertex, position));
    attrib(1, 3, offsetof(ModelVertex, normal));
    attrib(2, 2, offsetof(ModelVertex, uv));
    attrib(3, 4, offsetof(ModelVertex, tangent));
    glBindVertexArray(0);
    for (const ModelTexture& t : data->textures) g.textures.push_back(MakeTexture(t));
    return models_.emplace(data.get(), std::move(g)).first->second;
}

void ModelPainter::Collect(const FrameView& frame) {
    // Files no object holds any more leave the driver too.
    for (auto it = models_.begin(); it != models_.end();) {
        if (!it->second.data.expired()) {
            ++it;
            continue;
        }
        GpuModel& g = it->second;
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
        if (!g.textures.empty()) glDeleteTextures(GLsizei(g.textures.size()), g.textures.data());
        it = models_.erase(it);
    }
    draws_.clear();
    for (const ModelItem& m : frame.models) {
        if (!m.model || m.model->parts.empty()) continue;
        Draw d{&m, &Upload(m.model), Mat4::Compose(m.position, m.rotation, m.scale), {}};
        // The normal matrix is the inverse transpose of the model's upper 3x3. For rotation times
        // scale that is each column divided by its squared scale: at scale 2, a column of length 2
        // times 1/4 has length 1/2. A scale near zero gives a zero column instead of a division by
        // zero.
        for (int c = 0; c < 3; ++c) {
            float sc = c == 0 ? m.scale.x : c == 1 ? m.scale.y : m.scale.z;
            float inv2 = std::abs(sc) > 1e-8f ? 1.0f / (sc * sc) : 0.0f;
            for (int r = 0; r < 3; ++r) d.nm[size_t(c * 3 + r)] = d.model.at(r, c) * inv2;
        }
        draws_.push_back(d);
    }
}

namespace {

// What a part's depth needs: nothing (it glows, or is all holes), the plain
// program, or the cut-out one.
enum class DepthKind { None, Plain, Cutout };

// A cut-out with no colour map has one alpha throughout, so it is wholly hole or wholly solid:
// with a cutoff of 0.5, alpha 0.4 casts nothing and 0.6 takes the plain program.
DepthKind DepthOf(const ModelMaterial& mat) {
    if (Luminance(mat.emissive) >= kGlowingAbove) return DepthKind::None;
    if (mat.cutout && mat.colourTexture >= 0) return DepthKind::Cutout;
    if (mat.cutout && mat.alpha < mat.cutoff) return DepthKind::None;
    return DepthKind::Plain;
}

// The offset is in bytes into the index buffer of the bound vertex array: a first index of 300
// starts at byte 1200.
void DrawPart(const ModelPart& p) {
    glDrawElements(GL_TRIANGLES, GLsizei(p.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(size_t(p.first) * sizeof(uint32_t)));
}

}  // namespace

void ModelPainter::DrawDepth(const Mat4& lightViewProj, Vec3 from, float range, Vec3 eye,
                             GLint depthMvp) {
    DepthPass pass{nullptr, scene_.programs_.depth.id, scene_.programs_.depth.id, depthMvp};
    for (const Draw& d : draws_) {
        const ModelItem& m = *d.item;
        // Measured to the near side of the bounding sphere: with a range of 10, a model 11 away
        // with radius 1.5 is still drawn.
        if (Distance(m.centre, from) - m.radius > range) continue;
        if (m.radius < kCarriedRadius && Distance(m.centre, eye) < kCarriedReach) continue;
        Mat4 mvp = lightViewProj * d.model;
        glBindVertexArray(d.gpu->vao);
        for (const ModelPart& p : m.model->parts)
            if (DepthPart(pass, d, MaterialOf(m, p), mvp)) DrawPart(p);
    }
    // Puts back the program the caller had bound; Bind may also have left another texture unit
    // active.
    if (pass.bound != pass.plain) glUseProgram(pass.plain);
    glActiveTexture(GL_TEXTURE0);
}

bool ModelPainter::DepthPart(DepthPass& pass, const Draw& d, const ModelMaterial& mat,
                             const Mat4& mvp) {
    DepthKind kind = DepthOf(mat);
    if (kind == DepthKind::Cutout && !pass.cut) pass.cut = programs_.CutoutDepth();
    // Without the cut-out program the part casts no shadow at all, rather than a solid one.
    if (kind == DepthKind::None || (kind == DepthKind::Cutout && !pass.cut)) return false;
    GLuint want = kind == DepthKind::Cutout ? pass.cut->id : pass.plain;
    if (want != pass.bound) glUseProgram(pass.bound = want);
    if (kind == DepthKind::Plain) {
        glUniformMatrix4fv(pass.plainMvp, 1, GL_FALSE, mvp.m);
        return true;
    }
    glUniformMatrix4fv(pass.cut->mvp, 1, GL_FALSE, mvp.m);
    glUniform1f(pass.cut->cutoff, mat.cutoff);
    glUniform1f(pass.cut->alpha, mat.alpha);
    Bind(kColourUnit, d.gpu->textures[size_t(mat.colourTexture)]);
    return true;
}

// Each model gets only the lights that reach it, as the meshes do.
uint32_t ModelPainter::MaskFor(const ModelItem& m) const {
    const auto& lights = scene_.lights_;
    uint32_t mask = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
        Vec3 lp{lights[i].pos[0], lights[i].pos[1], lights[i].pos[2]};
        // pos[3] is the light's reach, where the shader's falloff comes to zero, so a light
        // farther off would add nothing. Bit i stands for light i: lights 0 and 2 give a mask of
        // 5.
        if (Distance(lp, m.centre) < lights[i].pos[3] + m.radius) mask |= 1u << i;
    }
    return mask;
}

ModelKey ModelPainter::KeyFor(const ModelMaterial& mat, uint32_t mask, bool fog) const {
    const auto& lights = scene_.lights_;
    ModelKey key;
    for (size_t i = 0; i < lights.size(); ++i)
        if (mask & (1u << i)) ++(lights[i].spot ? key.spots : key.points);
    key.fog = fog;
    key.torchShadow = scene_.torchShadow_ && (mask & 1u) != 0;
    int keyLight = scene_.keyLight_;
    if (keyLight >= 0 && (mask & (1u << keyLight))) {
        // In the shader the spots take the first slots and the points follow in list order. With
        // light 0 a spot and lights 1 and 2 points, all reaching the model, a key light of 2 gets
        // slot 1 + 1 = 2 and so keySlot 3; 0 is kept for no key shadow.
        int slot = key.spots;
        for (int i = 0; i < keyLight; ++i)
            if ((mask & (1u << i)) && !lights[size_t(i)].spot) ++slot;
        key.keySlot = slot + 1;
    }
    key.toneMap = scene_.toneMap_;
    key.finish = scene_.finish_;
    key.colourMap = mat.colourTexture >= 0;
    key.normalMap = mat.normalTexture >= 0;
    key.roughnessMap = mat.roughnessTexture >= 0;
    key.emissiveMap = mat.emissiveTexture >= 0;
    key.cutout = mat.cutout;
    key.specular = mat.roughness < kShinyBelow;
    return key;
}

void ModelPainter::Use(ModelProgram& p, const FrameView& frame, const Mat4& viewProj, Vec3 eye,
                       long stamp) {
    glUseProgram(p.id);
    // A program keeps its uniforms between uses, so the view's values go in once per stamp. Each
    // view needs a stamp of its own, and none may be -1, the value a new program starts with.
    if (p.viewStamp == stamp) return;
    p.viewStamp = stamp;
    const ViewCamera& camera = frame.camera;
    Vec3 cc = camera.clearColour;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(p.eye, eye.x, eye.y, eye.z);
    glUniform1f(p.ambient, camera.ambient);
    glUniform1f(p.fogDensity, camera.fogDensity);
    glUniform3f(p.fogColour, cc.x, cc.y, cc.z);
    glUniform1f(p.exposure, scene_.exposure_);
    if (scene_.finish_) {
        glUniform2f(p.viewSize, float(scene_.viewW_), float(scene_.viewH_));
        glUniform1f(p.frame, scene_.grainFrame_);
    }
    if (scene_.torchShadow_ && p.shadowMat >= 0)
        glUniformMatrix4fv(p.shadowMat, 1, GL_FALSE, scene_.torchMap_.Lookup().m);
    if (scene_.keyLight_ >= 0 && p.keyMat >= 0)
        glUniformMatrix4fv(p.keyMat, 1, GL_FALSE, scene_.keyMap_.Lookup().m);
}

void ModelPainter::SetPart(const ModelProgram& p, const Draw& d, const ModelMaterial& mat) {
    const ModelItem& m = *d.item;
    mat.doubleSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, d.model.m);
    glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, d.nm);
    // The tint leaves alpha alone, so the cut-out test here agrees with the depth pass, which uses
    // no tint.
    glUniform4f(p.colour, mat.colour.x * m.tint.x, mat.colour.y * m.tint.y, mat.colour.z * m.tint.z,
                mat.alpha);
    glUniform3f(p.emissive, mat.emissive.x, mat.emissive.y, mat.emissive.z);
    glUniform1f(p.roughness, mat.roughness);
    if (p.normalScale >= 0) glUniform1f(p.normalScale, mat.normalScale);
    if (p.cutoff >= 0) glUniform1f(p.cutoff, mat.cutoff);
    const auto& tex = d.gpu->textures;
    if (mat.colourTexture >= 0) Bind(kColourUnit, tex[size_t(mat.colourTexture)]);
    if (mat.normalTexture >= 0) Bind(kNormalUnit, tex[size_t(mat.normalTexture)]);
    if (mat.roughnessTexture >= 0) Bind(kRoughnessUnit, tex[size_t(mat.roughnessTexture)]);
    if (mat.emissiveTexture >= 0) Bind(kEmissiveUnit, tex[size_t(mat.emissiveTexture)]);
}

void ModelPainter::BeginColour(const FrameView& frame, const Mat4& viewProj, Vec3 eye,
                               long viewStamp) {
    frame_ = &frame;
    viewProj_ = viewProj;
    eye_ = eye;
    viewStamp_ = viewStamp;
}

void ModelPainter::DrawColour(size_t index) {
    const Draw& d = draws_[index];
    bool fog = frame_->camera.fogDensity > 0;
    // The meshes drawn between models bind programs of their own.
    const ModelProgram* current = nullptr;
    uint32_t mask = MaskFor(*d.item);
    glBindVertexArray(d.gpu->vao);
    for (const ModelPart& part : d.item->model->parts) {
        const ModelMaterial& mat = MaterialOf(*d.item, part);
        ModelProgram* p = programs_.Get(KeyFor(mat, mask, fog));
        if (!p) continue;  // a variant that would not build: the part stays undrawn
        if (p != current) {
            current = p;
            Use(*p, *frame_, viewProj_, eye_, viewStamp_);
            // The lights differ per model, so unlike the view's values they are sent at every
            // change of program: parts using variants A, B, A send them three times.
            UploadLights(*p, scene_.lights_, mask);
        }
        SetPart(*p, d, mat);
        DrawPart(part);
    }
    glActiveTexture(GL_TEXTURE0);
}

void ModelPainter::EndColour() {
    glEnable(GL_CULL_FACE);
    frame_ = nullptr;
}

// Makes its keys the way DrawColour does, so the scene's lights, shadow and tone map state must
// already be set for the view, or the variants built here may not be the ones drawn. It doesn't
// depend on Collect.
void ModelPainter::Prepare(const FrameView& frame) {
    bool fog = frame.camera.fogDensity > 0;
    for (const ModelItem& m : frame.models) {
        if (!m.model) continue;
        uint32_t mask = MaskFor(m);
        for (const ModelPart& part : m.model->parts)
            programs_.Get(KeyFor(MaterialOf(m, part), mask, fog));
    }
}

}  // namespace gloam::gl
