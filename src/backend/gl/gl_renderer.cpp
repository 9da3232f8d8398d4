#include "backend/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backend/gl/gl_math.h"
#include "backend/gl/gl_meshes.h"
#include "backend/gl/gl_programs.h"
#include "backend/gl/gl_ui.h"
#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"
#include "platform/render.h"

namespace gloam::gl {
namespace {

struct TargetData {
    GLuint fbo = 0, colour = 0, depth = 0;
};

struct Draw {
    const MeshDrawer* mesh;
    Mat4 model;
    Vec3 scale;  // of the mesh, object scale included
    float depth;
    Vec3 centre;
    float radius;
};

struct LightSlot {
    float pos[4], colour[4], dir[4];
    float score;
};

// Flicker as a sum of unrelated waves, with short drop-outs for strong flicker.
float FlickerFactor(float flicker, double time, uint32_t seed) {
    if (flicker <= 0) return 1.0f;
    float t = float(std::fmod(time, 1000.0)) + float(seed % 97) * 1.37f;
    float n = 0.5f + 0.25f * std::sin(t * 7.3f) + 0.15f * std::sin(t * 17.9f + 1.3f) +
              0.1f * std::sin(t * 41.0f + 0.7f);
    float f = 1.0f - std::min(flicker, 1.0f) * 0.6f * n;
    if (flicker > 0.5f && std::sin(t * 3.1f) * std::sin(t * 5.3f) > 0.85f) f *= 0.25f;
    return std::max(f, 0.0f);
}

LightSlot Slot(Vec3 pos, float range, Vec3 colour, float intensity, bool spot, Vec3 dir,
               float fullAngle) {
    LightSlot s{};
    s.pos[0] = pos.x, s.pos[1] = pos.y, s.pos[2] = pos.z, s.pos[3] = std::max(range, 0.01f);
    s.colour[0] = colour.x * intensity, s.colour[1] = colour.y * intensity,
    s.colour[2] = colour.z * intensity;
    s.colour[3] = -2.0f;
    if (spot) {
        float half = std::clamp(fullAngle, 1.0f, 179.0f) * 0.5f * kDegToRad;
        s.colour[3] = std::cos(half);
        s.dir[3] = std::cos(half * 0.7f);
        Vec3 d = dir.Normalized();
        s.dir[0] = d.x, s.dir[1] = d.y, s.dir[2] = d.z;
    }
    return s;
}

void SetLights(const SceneProgram& sp, const std::vector<LightSlot>& lights, uint32_t mask) {
    float pos[kMaxLights * 4] = {}, col[kMaxLights * 4] = {}, dir[kMaxLights * 4] = {};
    int n = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
        if (!(mask & (1u << i))) continue;
        std::memcpy(pos + n * 4, lights[i].pos, sizeof lights[i].pos);
        std::memcpy(col + n * 4, lights[i].colour, sizeof lights[i].colour);
        std::memcpy(dir + n * 4, lights[i].dir, sizeof lights[i].dir);
        ++n;
    }
    glUniform1i(sp.lightCount, n);
    glUniform4fv(sp.lightPos, n > 0 ? n : 1, pos);
    glUniform4fv(sp.lightColour, n > 0 ? n : 1, col);
    glUniform4fv(sp.lightDir, n > 0 ? n : 1, dir);
}

}  // namespace

void InstallRenderer(World& world, GlRenderer& renderer) {
    world.renderer = &renderer;
}

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    for (RenderTarget* t : std::set<RenderTarget*>(targets_)) ReleaseTarget(*t);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->programs_ = std::make_unique<Programs>();
    if (!r->programs_->Build(error)) return nullptr;
    r->meshes_ = std::make_unique<MeshCache>();
    r->ui_ = std::make_unique<UiPainter>(r->programs_->ui, GLOAM_FONT_FILE);
    return r;
}

void GlRenderer::SetScreenSize(int width, int height) {
    screenW_ = std::max(1, width);
    screenH_ = std::max(1, height);
}

void GlRenderer::SetScreenTarget(RenderTarget* target) {
    screenTarget_ = target;
}
int GlRenderer::ScreenWidth() const {
    return screenTarget_ ? screenTarget_->Width() : screenW_;
}
int GlRenderer::ScreenHeight() const {
    return screenTarget_ ? screenTarget_->Height() : screenH_;
}

Camera* GlRenderer::MainCamera(World& world) {
    Camera* any = nullptr;
    for (GameObject* o : world.Objects()) {
        Camera* c = o->FindPtr<Camera>();
        if (!c || !c->IsLive() || c->target) continue;
        if (o->HasTag("MainCamera")) return c;
        if (!any || o->handle().index < any->Object().handle().index) any = c;
    }
    return any;
}

bool GlRenderer::Bind(RenderTarget* target, int& w, int& h) {
    if (!target) target = screenTarget_;
    if (!target) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        w = screenW_;
        h = screenH_;
        return true;
    }
    w = target->Width();
    h = target->Height();
    if (!target->impl) {
        auto* d = new TargetData();
        glGenFramebuffers(1, &d->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, d->fbo);
        glGenRenderbuffers(1, &d->colour);
        glBindRenderbuffer(GL_RENDERBUFFER, d->colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, d->colour);
        if (target->DepthBits() > 0) {
            glGenRenderbuffers(1, &d->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, d->depth);
            glRenderbufferStorage(
                GL_RENDERBUFFER,
                target->DepthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      d->depth);
        }
        target->impl = d;
        targets_.insert(target);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            ReleaseTarget(*target);
            return false;
        }
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<TargetData*>(target->impl)->fbo);
    return true;
}

void GlRenderer::ReleaseTarget(RenderTarget& target) {
    auto* d = static_cast<TargetData*>(target.impl);
    targets_.erase(&target);
    if (screenTarget_ == &target) screenTarget_ = nullptr;
    if (!d) return;
    glDeleteFramebuffers(1, &d->fbo);
    glDeleteRenderbuffers(1, &d->colour);
    if (d->depth) glDeleteRenderbuffers(1, &d->depth);
    delete d;
    target.impl = nullptr;
}

void GlRenderer::DrawFrame(World& world) {
    ++framesDrawn;
    int w = ScreenWidth(), h = ScreenHeight();
    LayoutCanvases(world, w, h);
    if (Camera* cam = MainCamera(world)) {
        RenderCamera(world, *cam, nullptr);
        return;
    }
    if (!Bind(nullptr, w, h)) return;
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawUi(world, w, h);
}

bool GlRenderer::RenderCamera(World& world, Camera& camera, RenderTarget* target) {
    int w, h;
    if (!Bind(target, w, h)) return false;
    glViewport(0, 0, w, h);
    DrawScene(world, camera, w, h);
    // The camera the player looks through carries the on-screen elements.
    if (!camera.target && MainCamera(world) == &camera) {
        bool otherSize = w != ScreenWidth() || h != ScreenHeight();
        if (otherSize) LayoutCanvases(world, w, h);
        DrawUi(world, w, h);
        if (otherSize) LayoutCanvases(world, ScreenWidth(), ScreenHeight());
    }
    return true;
}

void GlRenderer::DrawUi(World& world, int w, int h) {
    ui_->Draw(world, w, h);
}

void GlRenderer::DrawScene(World& world, Camera& camera, int w, int h) {
    const GameObject& co = camera.Object();
    Vec3 eye = co.Position();
    Quat rot = co.Rotation().Normalized();
    Vec3 forward = rot * Vec3{0, 0, 1};
    Mat4 view = Mat4::View(eye, rot);
    float aspect = float(w) / float(std::max(h, 1));
    Mat4 proj = Mat4::Perspective(camera.fieldOfView, aspect, camera.nearPlane, camera.farPlane);
    Mat4 viewProj = proj * view;

    Vec3 cc = camera.clearColour;
    glClearColor(cc.x, cc.y, cc.z, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);

    // Meshes in view, nearest first so hidden pixels fail the depth test early.
    float tanY = std::tan(camera.fieldOfView * kDegToRad * 0.5f), tanX = tanY * aspect;
    float secY = std::sqrt(1 + tanY * tanY), secX = std::sqrt(1 + tanX * tanX);
    Vec3 right = rot * Vec3{1, 0, 0}, up = rot * Vec3{0, 1, 0};
    std::vector<Draw> draws;
    std::vector<LightSlot> lights;
    for (GameObject* o : world.Objects()) {
        for (auto& comp : o->Components()) {
            if (!comp->IsLive()) continue;
            if (auto* m = dynamic_cast<MeshDrawer*>(comp.get())) {
                Vec3 meshScale;
                meshes_->Get(m->primitive, m->size, meshScale);
                Vec3 s = Scale(meshScale, o->WorldScale());
                Vec3 p = o->Position();
                Vec3 d = p - eye;
                float z = Dot(d, forward);
                float radius = 0.5f * Scale(m->size, o->WorldScale()).Length();
                if (z + radius < camera.nearPlane || z - radius > camera.farPlane) continue;
                if (std::abs(Dot(d, right)) > z * tanX + radius * secX) continue;
                if (std::abs(Dot(d, up)) > z * tanY + radius * secY) continue;
                draws.push_back({m, Mat4::Compose(p, o->Rotation(), s), s, z, p, radius});
            } else if (auto* l = dynamic_cast<Light*>(comp.get())) {
                Vec3 p = o->Position();
                float dist = Distance(p, eye);
                if (dist - l->range > camera.farPlane) continue;
                float k =
                    l->intensity * FlickerFactor(l->flicker, world.gameTime(), l->handle().index);
                LightSlot s = Slot(p, l->range, l->colour, k, l->type == Light::Type::Spot,
                                   o->Rotation() * Vec3{0, 0, 1}, l->spotAngle);
                s.score = dist / std::max(l->range, 0.01f);
                lights.push_back(s);
            }
        }
    }
    std::sort(draws.begin(), draws.end(),
              [](const Draw& a, const Draw& b) { return a.depth < b.depth; });
    std::sort(lights.begin(), lights.end(), [](auto& a, auto& b) { return a.score < b.score; });
    if (camera.flashlight) {
        LightSlot f =
            Slot(eye - up * 0.1f, 14.0f, {1.0f, 0.95f, 0.85f}, 1.6f, true, forward, 56.0f);
        lights.insert(lights.begin(), f);
    }
    if (lights.size() > size_t(kMaxLights)) lights.resize(size_t(kMaxLights));

    const SceneProgram& sp = programs_->scene;
    glUseProgram(sp.id);
    glUniformMatrix4fv(sp.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(sp.eye, eye.x, eye.y, eye.z);
    glUniform1f(sp.ambient, camera.ambient);
    glUniform1f(sp.fogDensity, camera.fogDensity);
    glUniform3f(sp.fogColour, cc.x, cc.y, cc.z);

    uint32_t lastMask = UINT32_MAX;
    bool culling = true;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors z (see Mat4::View)
    for (const Draw& d : draws) {
        Vec3 unused;
        const Mesh& mesh = meshes_->Get(d.mesh->primitive, d.mesh->size, unused);
        if (mesh.twoSided == culling) {
            culling = !mesh.twoSided;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        // Normals go through the inverse transpose; with no shear that is the
        // rotation with each axis divided by its scale.
        float nm[9];
        for (int c = 0; c < 3; ++c) {
            float sc = c == 0 ? d.scale.x : c == 1 ? d.scale.y : d.scale.z;
            float inv2 = std::abs(sc) > 1e-8f ? 1.0f / (sc * sc) : 0.0f;
            for (int r = 0; r < 3; ++r) nm[c * 3 + r] = d.model.at(r, c) * inv2;
        }
        // Each mesh gets only the lights that reach it: the fragment shader's
        // cost grows with every light it loops over.
        uint32_t mask = 0;
        for (size_t i = 0; i < lights.size(); ++i) {
            Vec3 lp{lights[i].pos[0], lights[i].pos[1], lights[i].pos[2]};
            if (Distance(lp, d.centre) < lights[i].pos[3] + d.radius) mask |= 1u << i;
        }
        if (mask != lastMask) {
            lastMask = mask;
            SetLights(sp, lights, mask);
        }
        const Material& mat = d.mesh->material;
        glUniformMatrix4fv(sp.model, 1, GL_FALSE, d.model.m);
        glUniformMatrix3fv(sp.normalMat, 1, GL_FALSE, nm);
        glUniform3f(sp.objScale, d.scale.x, d.scale.y, d.scale.z);
        glUniform3f(sp.colour, mat.colour.x, mat.colour.y, mat.colour.z);
        glUniform3f(sp.emissive, mat.emissive.x, mat.emissive.y, mat.emissive.z);
        glUniform1f(sp.roughness, Clamp01(mat.roughness));
        glUniform1i(sp.pattern, int(mat.pattern));
        glUniform1f(sp.patternScale, mat.patternScale);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

bool GlRenderer::ReadBound(int x, int y, int w, int h, int fullW, int fullH,
                           std::vector<uint8_t>& out) {
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > fullW || y + h > fullH) return false;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Mesa refuses GL_RGB here; RGBA is the one format every driver reads.
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    out.resize(size_t(w) * size_t(h) * 3);
    for (int r = 0; r < h; ++r) {
        const uint8_t* src = &rgba[size_t(h - 1 - r) * size_t(w) * 4];
        uint8_t* dst = &out[size_t(r) * size_t(w) * 3];
        for (int c = 0; c < w; ++c) {
            dst[c * 3 + 0] = src[c * 4 + 0];
            dst[c * 3 + 1] = src[c * 4 + 1];
            dst[c * 3 + 2] = src[c * 4 + 2];
        }
    }
    return true;
}

bool GlRenderer::ReadPixels(RenderTarget& source, int x, int y, int w, int h,
                            std::vector<uint8_t>& out) {
    if (!source.impl) return false;  // never drawn into
    int fw, fh;
    if (!Bind(&source, fw, fh)) return false;
    return ReadBound(x, y, w, h, fw, fh, out);
}

bool GlRenderer::ReadScreen(int x, int y, int w, int h, std::vector<uint8_t>& out) {
    int fw, fh;
    if (!Bind(nullptr, fw, fh)) return false;
    return ReadBound(x, y, w, h, fw, fh, out);
}

}  // namespace gloam::gl
