/*
 * Draws the 3D view of a camera: finds the meshes in sight and the strongest candidates among the
 * lights, then draws each mesh with the shader variant that fits it. Draw, AddView and Prepare all
 * start with MakeView and Collect, which refill the shared lists `draws_` and `lights_`, so the
 * fingerprint is taken from the same data that drawing uses. A light is known by its index in
 * `lights_`; a mask of those indices picks both the variant and the values sent to it. The lists
 * hold pointers into the world and serve only until the next Collect.
 */
#include "backend/gl/gl_scene.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backend/gl/gl_frame_signature.h"
#include "backend/gl/gl_meshes.h"
#include "engine/core/world.h"
#include "platform/render.h"

namespace gloam::gl {
namespace {

using LightSlot = ScenePainter::LightSlot;

constexpr float kShinyBelow = 0.7f;  // rougher materials get no highlight

// Flicker moves in steps of 1/20 s, which the eye takes for smooth (its
// fastest wave is under 7 Hz): a screen lit only by a candle, such as the
// idle menu, is drawn again 20 times a second instead of every frame.
constexpr double kFlickerStepsPerSecond = 20;

// Flicker as a sum of unrelated waves, with short drop-outs for strong flicker.
float FlickerFactor(float flicker, double time, uint32_t seed) {
    // A steady light returns a constant, so it never makes the fingerprint change.
    if (flicker <= 0) return 1.0f;
    time = std::floor(time * kFlickerStepsPerSecond) / kFlickerStepsPerSecond;
    // The wrap at 1000 s keeps enough float precision for the sines in long sessions. The seed
    // shifts the phase, so that neighbouring lights do not flicker together.
    float t = float(std::fmod(time, 1000.0)) + float(seed % 97) * 1.37f;
    float n = 0.5f + 0.25f * std::sin(t * 7.3f) + 0.15f * std::sin(t * 17.9f + 1.3f) +
              0.1f * std::sin(t * 41.0f + 0.7f);
    // The weights keep `n` between 0 and 1, so full flicker gives 0.4 to 1; a drop-out cuts that
    // to a quarter, 0.1 at the lowest.
    float f = 1.0f - std::min(flicker, 1.0f) * 0.6f * n;
    if (flicker > 0.5f && std::sin(t * 3.1f) * std::sin(t * 5.3f) > 0.85f) f *= 0.25f;
    return std::max(f, 0.0f);
}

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

// The masked lights into the program's slots: spots first, as the variant expects.
void SetLights(const SceneProgram& sp, const std::vector<LightSlot>& lights, uint32_t mask) {
    float pos[kMaxLights * 4] = {}, col[kMaxLights * 4] = {}, dir[kMaxLights * 4] = {};
    int n = 0;
    // Two passes put spots before points while keeping their order otherwise. Spot, point, spot
    // with all three bits set go to slots 0, 2 and 1. FinishLights caps the list at kMaxLights, so
    // the arrays cannot overflow.
    for (bool spots : {true, false})
        for (size_t i = 0; i < lights.size(); ++i) {
            if (!(mask & (1u << i)) || lights[i].spot != spots) continue;
            std::memcpy(pos + n * 4, lights[i].pos, sizeof lights[i].pos);
            std::memcpy(col + n * 4, lights[i].colour, sizeof lights[i].colour);
            std::memcpy(dir + n * 4, lights[i].dir, sizeof lights[i].dir);
            ++n;
        }
    if (n == 0) return;  // the variant reads no light
    glUniform4fv(sp.lightPos, n, pos);
    glUniform4fv(sp.lightColour, n, col);
    glUniform4fv(sp.lightDir, n, dir);
}

ScenePainter::View MakeView(const Camera& camera, int w, int h) {
    const GameObject& co = camera.Object();
    ScenePainter::View v;
    v.eye = co.Position();
    Quat rot = co.Rotation().Normalized();
    v.forward = rot * Vec3{0, 0, 1};
    v.right = rot * Vec3{1, 0, 0};
    v.up = rot * Vec3{0, 1, 0};
    float aspect = float(w) / float(std::max(h, 1));
    Mat4 proj = Mat4::Perspective(camera.fieldOfView, aspect, camera.nearPlane, camera.farPlane);
    v.viewProj = proj * Mat4::View(v.eye, rot);
    // Half-view tangents give the view's edges at depth 1; the secants below widen those edges by
    // a sphere's radius in Cull.
    v.tanY = std::tan(camera.fieldOfView * kDegToRad * 0.5f);
    v.tanX = v.tanY * aspect;
    v.secY = std::sqrt(1 + v.tanY * v.tanY);
    v.secX = std::sqrt(1 + v.tanX * v.tanX);
    return v;
}

void BeginScene(const Camera& camera) {
    Vec3 cc = camera.clearColour;
    glClearColor(cc.x, cc.y, cc.z, 1);
    glClearDepthf(1);
    // Depth writes must be on before the clear, or glClear leaves the old depth values in place.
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

// Tests a sphere around the mesh against the view and queues the mesh if any of it may show. The
// test is generous near the corners, so it may keep a hidden mesh.
void ScenePainter::Cull(const MeshDrawer& m, const Camera& camera, const View& v) {
    const GameObject& o = m.Object();
    Vec3 meshScale;
    meshes_.Get(m.primitive, m.size, meshScale);
    Vec3 s = Scale(meshScale, o.WorldScale());
    Vec3 p = o.Position();
    Vec3 d = p - v.eye;
    float z = Dot(d, v.forward);
    // Half the diagonal of the scaled size, which holds the box in any rotation.
    float radius = 0.5f * Scale(m.size, o.WorldScale()).Length();
    if (z + radius < camera.nearPlane || z - radius > camera.farPlane) return;
    // The side planes slant, so the radius counts by the secant, not by itself. With a 90 degree
    // view the tangent is 1 and the secant 1.414: at depth 10 a sphere of radius 1 is kept up to
    // 11.41 off the axis.
    if (std::abs(Dot(d, v.right)) > z * v.tanX + radius * v.secX) return;
    if (std::abs(Dot(d, v.up)) > z * v.tanY + radius * v.secY) return;
    draws_.push_back({&m, Mat4::Compose(p, o.Rotation(), s), s, z, p, radius});
}

void ScenePainter::AddLight(World& world, const Light& l, const View& v, float farPlane) {
    const GameObject& o = l.Object();
    Vec3 p = o.Position();
    float dist = Distance(p, v.eye);
    // Only distance rules a light out, not direction: one behind the camera can still light meshes
    // in front of it.
    if (dist - l.range > farPlane) return;
    float k = l.intensity * FlickerFactor(l.flicker, world.gameTime(), l.handle().index);
    LightSlot s = Slot(p, l.range, l.colour, k, l.type == Light::Type::Spot,
                       o.Rotation() * Vec3{0, 0, 1}, l.spotAngle);
    // Lower is better: a light 10 away with range 20 scores 0.5 and beats one 4 away with range 5,
    // at 0.8.
    s.score = dist / std::max(l.range, 0.01f);
    lights_.push_back(s);
}

void ScenePainter::Collect(World& world, const Camera& camera, const View& view) {
    draws_.clear();
    lights_.clear();
    for (GameObject* o : world.Objects())
        for (auto& comp : o->Components()) {
            // Components that are not live neither draw nor give light.
            if (!comp->IsLive()) continue;
            if (auto* m = dynamic_cast<MeshDrawer*>(comp.get()))
                Cull(*m, camera, view);
            else if (auto* l = dynamic_cast<Light*>(comp.get()))
                AddLight(world, *l, view, camera.farPlane);
        }
    // Nearest first, so hidden pixels fail the depth test early.
    std::sort(draws_.begin(), draws_.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
    FinishLights(camera, view);
}

void ScenePainter::FinishLights(const Camera& camera, const View& v) {
    std::sort(lights_.begin(), lights_.end(), [](auto& a, auto& b) { return a.score < b.score; });
    if (camera.flashlight) {
        LightSlot f =
            Slot(v.eye - v.up * 0.1f, 14.0f, {1.0f, 0.95f, 0.85f}, 1.6f, true, v.forward, 56.0f);
        // Put in front after the sort, so that the cut below can never drop it. With ten scene
        // lights, the flashlight and the best seven remain.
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
    // Counts the same masked lights that SetLights uploads, so the variant's slots and the data
    // always match in number and order.
    for (size_t i = 0; i < lights_.size(); ++i)
        if (mask & (1u << i)) ++(lights_[i].spot ? key.spots : key.points);
    const Material& mat = d.mesh->material;
    key.pattern = int(mat.pattern);
    key.specular = Clamp01(mat.roughness) < kShinyBelow;
    key.fog = fog;
    return key;
}

void ScenePainter::Use(SceneProgram& sp, const Camera& camera, const View& v) {
    glUseProgram(sp.id);
    // GL keeps uniforms with their program, so the values of a view are sent once per program,
    // however often the draw order switches back to it.
    if (sp.viewStamp == viewStamp_) return;
    sp.viewStamp = viewStamp_;
    Vec3 cc = camera.clearColour;
    glUniformMatrix4fv(sp.viewProj, 1, GL_FALSE, v.viewProj.m);
    glUniform3f(sp.eye, v.eye.x, v.eye.y, v.eye.z);
    glUniform1f(sp.ambient, camera.ambient);
    glUniform1f(sp.fogDensity, camera.fogDensity);
    // Fog takes the clear colour, so distant meshes fade into the background.
    glUniform3f(sp.fogColour, cc.x, cc.y, cc.z);
}

void ScenePainter::DrawOne(const MeshDraw& d, const SceneProgram& sp) {
    Vec3 unused;
    const Mesh& mesh = meshes_.Get(d.mesh->primitive, d.mesh->size, unused);
    // Set for each mesh, as the one before may have left culling the other way.
    mesh.twoSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    // Normals go through the inverse transpose; with no shear that is the
    // rotation with each axis divided by its scale.
    float nm[9];
    for (int c = 0; c < 3; ++c) {
        float sc = c == 0 ? d.scale.x : c == 1 ? d.scale.y : d.scale.z;
        // A model column is a rotation axis times its scale; dividing by the scale squared leaves
        // the axis over its scale. For scale 2 the length goes from 2 to 0.5. A scale near zero
        // gives a zero column instead of an infinite one.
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
    glUniform1f(sp.patternScale, mat.patternScale);
    glBindVertexArray(mesh.vao);
    // The null pointer is an offset of zero into the index buffer held by the vertex array.
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
}

void ScenePainter::Draw(World& world, const Camera& camera, int width, int height) {
    View view = MakeView(camera, width, height);
    BeginScene(camera);
    Collect(world, camera, view);
    // A new stamp makes the view uniforms in every program stale, so Use sends them again on first
    // use.
    ++viewStamp_;
    bool fog = camera.fogDensity > 0;
    const SceneProgram* current = nullptr;
    // No real mask has this value, since at most eight bits are set, so the first mesh always
    // sends its lights.
    uint32_t lastMask = UINT32_MAX;
    for (const MeshDraw& d : draws_) {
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
            SetLights(*sp, lights_, mask);
        }
        DrawOne(d, *sp);
    }
    EndScene();
}

// Adds to the fingerprint what Draw would take from the world: view, surroundings, visible meshes
// with their materials, and lights. Anything new that affects the picture must be added here too,
// or a change in it would not cause a redraw.
void ScenePainter::AddView(Fingerprint& f, World& world, const Camera& camera, int width,
                           int height) {
    View view = MakeView(camera, width, height);
    Collect(world, camera, view);
    f.Add(view.viewProj);
    f.Add(camera.clearColour);
    f.Add(camera.ambient);
    f.Add(camera.fogDensity);
    for (const MeshDraw& d : draws_) {
        const Material& m = d.mesh->material;
        f.Add(d.mesh);
        f.Add(d.model);
        f.Add(d.mesh->primitive);
        f.Add(d.mesh->size);
        f.Add(m.colour);
        f.Add(m.emissive);
        f.Add(m.roughness);
        f.Add(m.pattern);
        f.Add(m.patternScale);
    }
    for (const LightSlot& l : lights_) {
        f.Add(l.pos);
        // The intensity is already multiplied in, flicker included, so a flickering light changes
        // the fingerprint with each new step.
        f.Add(l.colour);
        f.Add(l.dir);
    }
}

void ScenePainter::Prepare(World& world, const Camera& camera, int width, int height) {
    View view = MakeView(camera, width, height);
    Collect(world, camera, view);
    bool fog = camera.fogDensity > 0;
    // Called only to have the variants built now; a view that later needs another one builds it
    // during Draw.
    for (const MeshDraw& d : draws_) programs_.Scene(KeyFor(d, LightMask(d), fog));
}

}  // namespace gloam::gl
