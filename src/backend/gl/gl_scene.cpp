#include "backend/gl/gl_scene.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backend/gl/gl_meshes.h"
#include "backend/gl/gl_model_painter.h"
#include "backend/gl/gl_shadows.h"
#include "engine/devices/frame_view.h"

namespace gloam::gl {
namespace {

using LightSlot = ScenePainter::LightSlot;

constexpr float kShinyBelow = 0.7f;  // rougher materials get no highlight

// The torch: a spot a little below the eye, along the view. With its shadow it
// is held in the right hand, so that what it lights casts shadows the eye sees.
constexpr float kTorchDrop = 0.1f, kTorchRange = 14.0f, kTorchAngle = 56.0f;
constexpr float kHandRight = 0.22f, kHandDrop = 0.22f;
constexpr float kCarriedRadius = 0.6f, kCarriedReach = 0.9f;
// Meshes glowing brighter than this get a bloom around them, this many pixels wide.
constexpr float kGlowingAbove = 0.3f;
constexpr int kGlowReach = 40;
constexpr int kShadowSize = 512, kKeyShadowSize = 256;
// Texture units of a painted material's maps (the shadow maps take 1 and 3).
// Apart from the models' units (4 to 7): a model drawn between two painted meshes
// leaves the painted maps bound.
constexpr GLint kPaintedAlbedoUnit = 8, kPaintedNormalUnit = 9;
// A lamp's depth map looks straight down over this full angle.
constexpr float kKeyAngle = 150.0f;

// Packs a light into three four-part vectors: range beside the position, cosine of the outer half
// angle beside the colour, cosine of the inner one beside the direction. A 56 degree spot has half
// angles of 28 and 19.6 degrees, stored as 0.883 and 0.942.
LightSlot Slot(Vec3 pos, float range, Vec3 colour, float intensity, bool spot, Vec3 dir,
               float fullAngle) {
    LightSlot s{};
    s.pos[0] = pos.x, s.pos[1] = pos.y, s.pos[2] = pos.z, s.pos[3] = std::max(range, 0.01f);
    s.colour[0] = colour.x * intensity, s.colour[1] = colour.y * intensity,
    s.colour[2] = colour.z * intensity;
    // Below any cosine, which marks a point light as having no cone.
    s.colour[3] = -2.0f;
    s.spot = spot;
    if (spot) {
        float half = std::clamp(fullAngle, 1.0f, 179.0f) * 0.5f * kDegToRad;
        s.colour[3] = std::cos(half);
        s.dir[3] = std::cos(half * 0.7f);
        Vec3 d = dir.Normalized();
        s.dir[0] = d.x, s.dir[1] = d.y, s.dir[2] = d.z;
    }
    return s;
}

ScenePainter::View MakeView(const ViewCamera& camera, int w, int h) {
    ScenePainter::View v;
    v.eye = camera.position;
    Quat rot = camera.rotation.Normalized();
    v.rotation = rot;
    v.forward = rot * Vec3{0, 0, 1};
    v.right = rot * Vec3{1, 0, 0};
    v.up = rot * Vec3{0, 1, 0};
    float aspect = float(w) / float(std::max(h, 1));
    Mat4 proj = Mat4::Perspective(camera.fieldOfView, aspect, camera.nearPlane, camera.farPlane);
    v.viewProj = proj * Mat4::View(v.eye, rot);
    v.tanY = std::tan(camera.fieldOfView * kDegToRad * 0.5f);
    v.tanX = v.tanY * aspect;
    v.secY = std::sqrt(1 + v.tanY * v.tanY);
    v.secX = std::sqrt(1 + v.tanX * v.tanX);
    return v;
}

void BeginScene(const ViewCamera& camera) {
    Vec3 cc = camera.clearColour;
    glClearColor(cc.x, cc.y, cc.z, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors z (see Mat4::View)
}

void EndScene() {
    // Unbound so that later buffer bindings cannot alter the last mesh's vertex array. The states
    // below are put back for what is drawn after the scene, such as the on-screen elements.
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace

void ScenePainter::Collect(const FrameView& frame, const View& v) {
    draws_.clear();
    for (const MeshItem& m : frame.meshes) {
        Vec3 meshScale;
        meshes_.Get(m.primitive, m.size, meshScale);
        Vec3 s = Scale(meshScale, m.scale);
        const MaterialTextures* maps =
            m.material.painted != Painted::None ? materials_.Get(m.material.painted) : nullptr;
        draws_.push_back(
            {&m, Mat4::Compose(m.position, m.rotation, s), s, m.depth, m.position, m.radius, maps});
    }
    lights_.clear();
    for (const LightItem& l : frame.lights) {
        LightSlot s =
            Slot(l.position, l.range, l.colour, l.intensity, l.spot, l.direction, l.spotAngle);
        s.score = Distance(l.position, v.eye) / std::max(l.range, 0.01f);
        s.flickers = l.flickers;
        lights_.push_back(s);
    }
    FinishLights(frame.camera, v);
    models_->Collect(frame);
}

Vec3 ScenePainter::TorchAt(const View& v) const {
    if (torchShadow_) return v.eye + v.right * kHandRight - v.up * kHandDrop;
    return v.eye - v.up * kTorchDrop;
}

void ScenePainter::FinishLights(const ViewCamera& camera, const View& v) {
    std::stable_sort(lights_.begin(), lights_.end(),
                     [](auto& a, auto& b) { return a.score < b.score; });
    if (camera.flashlight) {
        LightSlot f =
            Slot(TorchAt(v), kTorchRange, {1.0f, 0.95f, 0.85f}, 1.6f, true, v.forward, kTorchAngle);
        lights_.insert(lights_.begin(), f);
    }
    if (lights_.size() > size_t(kMaxLights)) lights_.resize(size_t(kMaxLights));
}

// Each mesh gets only the lights that reach it: the fragment shader's cost
// grows with every light it computes.
uint32_t ScenePainter::LightMask(const MeshDraw& d) const {
    // Bit `i` stands for `lights_[i]`. The test is sphere against sphere and ignores a spot's
    // cone, so a spot facing away from the mesh still counts.
    uint32_t mask = 0;
    for (size_t i = 0; i < lights_.size(); ++i) {
        Vec3 lp{lights_[i].pos[0], lights_[i].pos[1], lights_[i].pos[2]};
        if (Distance(lp, d.centre) < lights_[i].pos[3] + d.radius) mask |= 1u << i;
    }
    return mask;
}

SceneKey ScenePainter::KeyFor(const MeshDraw& d, uint32_t mask, bool fog) const {
    SceneKey key;
    for (size_t i = 0; i < lights_.size(); ++i)
        if (mask & (1u << i)) ++(lights_[i].spot ? key.spots : key.points);
    const Material& mat = d.mesh->material;
    key.pattern = int(mat.pattern);
    key.specular = Clamp01(mat.roughness) < kShinyBelow;
    if (d.maps) {
        key.pattern = kPaintedPattern;
        // With its roughness map a painted surface shines where the map says (wet stone, glaze).
        key.maps = normalMaps_;
        key.specular = normalMaps_ ? d.maps->shines : key.specular;
    }
    key.fog = fog;
    // The torch is the first light when the camera carries one.
    key.torchShadow = torchShadow_ && (mask & 1u) != 0;
    // The key lamp's slot among the masked lights: spots first, then points in order.
    if (keyLight_ >= 0 && (mask & (1u << keyLight_))) {
        int slot = key.spots;
        for (int i = 0; i < keyLight_; ++i)
            if ((mask & (1u << i)) && !lights_[size_t(i)].spot) ++slot;
        key.keySlot = slot + 1;
    }
    key.toneMap = toneMap_;
    key.finish = finish_;
    return key;
}

void ScenePainter::Use(SceneProgram& sp, const ViewCamera& camera, const View& v) {
    glUseProgram(sp.id);
    if (sp.viewStamp == viewStamp_) return;
    sp.viewStamp = viewStamp_;
    Vec3 cc = camera.clearColour;
    glUniformMatrix4fv(sp.viewProj, 1, GL_FALSE, v.viewProj.m);
    glUniform3f(sp.eye, v.eye.x, v.eye.y, v.eye.z);
    glUniform1f(sp.ambient, camera.ambient);
    glUniform1f(sp.fogDensity, camera.fogDensity);
    glUniform3f(sp.fogColour, cc.x, cc.y, cc.z);
    glUniform1f(sp.exposure, exposure_);
    if (finish_) {
        glUniform2f(sp.viewSize, float(viewW_), float(viewH_));
        glUniform1f(sp.frame, grainFrame_);
    }
    if (torchShadow_ && sp.shadowMap >= 0) {
        glUniform1i(sp.shadowMap, 1);
        glUniformMatrix4fv(sp.shadowMat, 1, GL_FALSE, torchMap_.Lookup().m);
    }
    if (sp.albedoMap >= 0) glUniform1i(sp.albedoMap, kPaintedAlbedoUnit);
    if (sp.normalMap >= 0) glUniform1i(sp.normalMap, kPaintedNormalUnit);
    if (keyLight_ >= 0 && sp.keyMap >= 0) {
        glUniform1i(sp.keyMap, 3);
        glUniformMatrix4fv(sp.keyMat, 1, GL_FALSE, keyMap_.Lookup().m);
    }
}

ScenePainter::ScenePainter(Programs& programs, MeshCache& meshes)
    : programs_(programs),
      meshes_(meshes),
      models_(std::make_unique<ModelPainter>(programs.cache(), *this)) {}

ScenePainter::~ScenePainter() = default;

void ScenePainter::ChooseExtras(const FrameView& frame) {
    bool above = frame.quality != Quality::Low;
    torchShadow_ = above && frame.camera.flashlight;
    toneMap_ = above;
    finish_ = frame.quality == Quality::High;
    normalMaps_ = above;
    grainFrame_ = float(std::fmod(std::floor(frame.time * 60.0), 100000.0));
    exposure_ = above ? frame.brightness : 1.0f;
}

// The room's key light: the flickering lamp whose light reaches the eye,
// the nearest when there are several.
int ScenePainter::KeyLight(const View& v) const {
    int best = -1;
    float bestDist = 0;
    for (size_t i = 0; i < lights_.size(); ++i) {
        const LightSlot& l = lights_[i];
        if (l.spot || !l.flickers) continue;
        float d = Distance(Vec3{l.pos[0], l.pos[1], l.pos[2]}, v.eye);
        if (d > l.pos[3] || (best >= 0 && d >= bestDist)) continue;
        best = int(i);
        bestDist = d;
    }
    return best;
}

// Depth from a light of the meshes in view that it reaches: the torch sits
// by the eye, so what it lights is what the view sees; a lamp's map looks
// down from it, which is where a hanging lamp's shadows fall.
bool ScenePainter::RenderShadow(ShadowMap& map, int size, int unit, const Mat4& lightViewProj,
                                Vec3 from, float range, const View& v) {
    GLint fbo = 0, viewport[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!map.Begin(size, lightViewProj)) {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(fbo));
        return false;
    }
    glUseProgram(programs_.depth.id);
    Vec3 unused;
    for (const MeshDraw& d : draws_) {
        if (Distance(d.centre, from) - d.radius > range) continue;
        // What glows (a lamp's own bulb) and what the player carries (the arm,
        // the torch's own hand) do not block light.
        Vec3 e = d.mesh->material.emissive;
        if (0.2126f * e.x + 0.7152f * e.y + 0.0722f * e.z >= kGlowingAbove) continue;
        if (d.radius < kCarriedRadius && Distance(d.centre, v.eye) < kCarriedReach) continue;
        const Mesh& mesh = meshes_.Get(d.mesh->primitive, d.mesh->size, unused);
        Mat4 mvp = lightViewProj * d.model;
        glUniformMatrix4fv(programs_.depth.mvp, 1, GL_FALSE, mvp.m);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
    models_->DrawDepth(lightViewProj, from, range, v.eye, programs_.depth.mvp);
    map.End(GLuint(fbo), viewport, unit);
    return true;
}

void ScenePainter::RenderShadows(const View& v) {
    if (torchShadow_) {
        Vec3 at = TorchAt(v);
        Mat4 vp = Mat4::Perspective(kTorchAngle + 4.0f, 1.0f, 0.1f, kTorchRange) *
                  Mat4::View(at, v.rotation);
        torchShadow_ = RenderShadow(torchMap_, kShadowSize, 1, vp, at, kTorchRange, v);
    }
    keyLight_ = finish_ ? KeyLight(v) : -1;
    if (keyLight_ >= 0) {
        const LightSlot& l = lights_[size_t(keyLight_)];
        Vec3 at{l.pos[0], l.pos[1], l.pos[2]};
        Mat4 vp = Mat4::Perspective(kKeyAngle, 1.0f, 0.05f, l.pos[3]) *
                  Mat4::View(at, Quat::Euler(90, 0, 0));
        if (!RenderShadow(keyMap_, kKeyShadowSize, 3, vp, at, l.pos[3], v)) keyLight_ = -1;
    }
}

void ScenePainter::DrawOne(const MeshDraw& d, const SceneProgram& sp) {
    Vec3 unused;
    const Mesh& mesh = meshes_.Get(d.mesh->primitive, d.mesh->size, unused);
    mesh.twoSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    // Normals go through the inverse transpose; with no shear that is the
    // rotation with each axis divided by its scale.
    float nm[9];
    for (int c = 0; c < 3; ++c) {
        float sc = c == 0 ? d.scale.x : c == 1 ? d.scale.y : d.scale.z;
        float inv2 = std::abs(sc) > 1e-8f ? 1.0f / (sc * sc) : 0.0f;
        for (int r = 0; r < 3; ++r) nm[c * 3 + r] = d.model.at(r, c) * inv2;
    }
    const Material& mat = d.mesh->material;
    glUniformMatrix4fv(sp.model, 1, GL_FALSE, d.model.m);
    glUniformMatrix3fv(sp.normalMat, 1, GL_FALSE, nm);
    glUniform3f(sp.objScale, d.scale.x, d.scale.y, d.scale.z);
    glUniform3f(sp.colour, mat.colour.x, mat.colour.y, mat.colour.z);
    glUniform3f(sp.emissive, mat.emissive.x, mat.emissive.y, mat.emissive.z);
    glUniform1f(sp.roughness, Clamp01(mat.roughness));
    glUniform1f(sp.patternScale, d.maps ? mat.patternScale * d.maps->repeat : mat.patternScale);
    glUniform3f(sp.patternOffset, mat.patternOffset.x, mat.patternOffset.y, mat.patternOffset.z);
    if (d.maps) BindMaps(d.maps);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
}

void ScenePainter::BindMaps(const MaterialTextures* maps) {
    if (maps == boundMaps_) return;
    boundMaps_ = maps;
    glActiveTexture(GLenum(GL_TEXTURE0 + kPaintedAlbedoUnit));
    glBindTexture(GL_TEXTURE_2D, maps->albedo);
    glActiveTexture(GLenum(GL_TEXTURE0 + kPaintedNormalUnit));
    glBindTexture(GL_TEXTURE_2D, normalMaps_ ? maps->normal : 0);
    glActiveTexture(GL_TEXTURE0);
}

void ScenePainter::Draw(const FrameView& frame, int width, int height) {
    const ViewCamera& camera = frame.camera;
    viewW_ = width;
    viewH_ = height;
    View view = MakeView(camera, width, height);
    ChooseExtras(frame);
    Collect(frame, view);
    RenderShadows(view);
    BeginScene(camera);
    ++viewStamp_;
    boundMaps_ = nullptr;  // other passes may have bound other textures since
    bool fog = camera.fogDensity > 0;
    const SceneProgram* current = nullptr;
    uint32_t lastMask = UINT32_MAX;
    // Models go in among the meshes, nearest first, so what they hide is not shaded.
    size_t model = 0, models = models_->Draws().size();
    models_->BeginColour(frame, view.viewProj, view.eye, viewStamp_);
    for (const MeshDraw& d : draws_) {
        for (; model < models && models_->Draws()[model].item->depth < d.depth; ++model) {
            models_->DrawColour(model);
            current = nullptr;  // its programs were bound
        }
        uint32_t mask = LightMask(d);
        SceneProgram* sp = programs_.Scene(KeyFor(d, mask, fog));
        if (!sp) continue;  // a variant that would not build: the mesh stays undrawn
        if (sp != current) {
            current = sp;
            Use(*sp, camera, view);
            lastMask = UINT32_MAX;  // light uniforms are per program
        }
        if (mask != lastMask) {
            lastMask = mask;
            UploadLights(*sp, lights_, mask);
        }
        DrawOne(d, *sp);
    }
    for (; model < models; ++model) models_->DrawColour(model);
    models_->EndColour();
    EndScene();
    if (finish_) FindGlowAreas(view, width, height);
}

void ScenePainter::FindGlowAreas(const View& v, int width, int height) {
    glowAreas_.clear();
    auto add = [&](Vec3 c, float depth, float radius) {
        if (depth <= 0.05f) return;
        const float* m = v.viewProj.m;
        float cx = m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12];
        float cy = m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13];
        float cw = m[3] * c.x + m[7] * c.y + m[11] * c.z + m[15];
        if (cw <= 0.05f) return;
        float px = (cx / cw * 0.5f + 0.5f) * float(width);
        float py = (cy / cw * 0.5f + 0.5f) * float(height);
        float r = radius / (depth * v.tanY) * float(height) * 0.5f + float(kGlowReach);
        int x0 = std::max(0, int(px - r)), y0 = std::max(0, int(py - r));
        int x1 = std::min(width, int(px + r) + 1), y1 = std::min(height, int(py + r) + 1);
        if (x1 > x0 && y1 > y0) glowAreas_.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    for (const MeshDraw& d : draws_) {
        Vec3 e = d.mesh->material.emissive;
        if (0.2126f * e.x + 0.7152f * e.y + 0.0722f * e.z < kGlowingAbove) continue;
        add(d.centre, d.depth, d.radius);
    }
    for (const ModelPainter::Draw& d : models_->Draws())
        if (ModelPainter::Glows(*d.item)) add(d.item->centre, d.item->depth, d.item->radius);
}

void ScenePainter::Prepare(const FrameView& frame) {
    View view = MakeView(frame.camera, frame.width, frame.height);
    ChooseExtras(frame);
    Collect(frame, view);
    keyLight_ = finish_ ? KeyLight(view) : -1;
    bool fog = frame.camera.fogDensity > 0;
    for (const MeshDraw& d : draws_) programs_.Scene(KeyFor(d, LightMask(d), fog));
    models_->Prepare(frame);
}

}  // namespace gloam::gl
