/*
 * Turns the tracked cameras, meshes, models and lights into a FrameView and hands it to the render
 * device. Components enter and leave the lists through Track. DrawFrame then lays out the
 * canvases, culls and sorts the scene through the main camera, settles the quality, adds the
 * on-screen elements and sorts the waiting captures into those this frame serves and those drawn
 * after it. RenderCamera does the same for a single camera, in a view of its own. The lists hold
 * plain pointers, so a component must be untracked before it is destroyed.
 */
#include "engine/devices/frame_builder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/devices/render_device.h"
#include "engine/devices/ui_draw_list.h"
#include "engine/services/player_settings.h"
#include "engine/ui/ui_layout.h"
#include "platform/render.h"

namespace gloam {
namespace {

// Flicker moves in steps of 1/20 s, which the eye takes for smooth (its
// fastest wave is under 7 Hz): a screen lit only by a candle, such as the
// idle menu, is drawn again 20 times a second instead of every frame.
constexpr double kFlickerStepsPerSecond = 20;

// The quality is chosen on the first level, over frames after its first
// ones (which load and build programs); bounds of what Medium and High cost
// beyond Low (bench/backend/render_bench.cpp holds them).
constexpr int kFirstLevel = 1;
// With no setting stored, costed frames 1 to 30 are thrown away and frames 31 to 150 are averaged.
constexpr int kSettleFrames = 30, kMeasuredFrames = 120;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
// The painted materials' normal maps make Medium and High dearer than the patterns did.
constexpr double kMediumCost = 1.7, kHighCost = 2.1;

// Safe to repeat: adding a listed item or removing an absent one changes nothing, so no item is
// drawn twice.
template <class T>
void Keep(std::vector<T*>& list, T& item, bool live) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (live && it == list.end()) list.push_back(&item);
    if (!live && it != list.end()) list.erase(it);
}

ViewCamera CameraOf(const Camera& c) {
    ViewCamera v;
    v.position = c.Object().Position();
    v.rotation = c.Object().Rotation();
    v.fieldOfView = c.fieldOfView;
    v.nearPlane = c.nearPlane;
    v.farPlane = c.farPlane;
    v.clearColour = c.clearColour;
    v.ambient = c.ambient;
    v.fogDensity = c.fogDensity;
    v.flashlight = c.flashlight;
    return v;
}

}  // namespace

// The three waves' weights add up to 0.5 around a middle of 0.5, so n stays within 0 to 1 and full
// flicker dims to 0.4 at the lowest, or 0.1 in a drop-out. The seed shifts the phase, so lamps
// side by side do not pulse together.
float FlickerFactor(float flicker, double time, uint32_t seed) {
    if (flicker <= 0) return 1.0f;
    // Rounds down to the step: 1.23 s becomes 24 steps, 1.2 s, so the result holds still in
    // between.
    time = std::floor(time * kFlickerStepsPerSecond) / kFlickerStepsPerSecond;
    // The wrap at 1000 s keeps the number small enough for a float to still tell the steps apart.
    float t = float(std::fmod(time, 1000.0)) + float(seed % 97) * 1.37f;
    float n = 0.5f + 0.25f * std::sin(t * 7.3f) + 0.15f * std::sin(t * 17.9f + 1.3f) +
              0.1f * std::sin(t * 41.0f + 0.7f);
    float f = 1.0f - std::min(flicker, 1.0f) * 0.6f * n;
    if (flicker > 0.5f && std::sin(t * 3.1f) * std::sin(t * 5.3f) > 0.85f) f *= 0.25f;
    return std::max(f, 0.0f);
}

// Unpaced, 7 ms gives High (14.7 ms expected), 9 ms gives Medium (18.9 is over 16.7, 15.3 is not)
// and 10 ms gives Low. Paced, a cost near 16.7 ms only means the display was kept up with, so up
// to about 19.2 ms gives High and up to 33.3 ms Medium.
Quality PickQuality(double lowCostMs, bool paced) {
    if (lowCostMs <= 0) return Quality::Low;
    if (paced) {
        if (lowCostMs <= kFrameBudgetMs * 1.15) return Quality::High;
        return lowCostMs <= kFrameBudgetMs * 2 ? Quality::Medium : Quality::Low;
    }
    if (lowCostMs * kHighCost <= kFrameBudgetMs) return Quality::High;
    return lowCostMs * kMediumCost <= kFrameBudgetMs ? Quality::Medium : Quality::Low;
}

Quality FrameBuilder::QualityNow(World& world, const RenderDevice& device) {
    float stored = SettingValue(world.prefs(), SettingKeys::kQuality);
    // A negative value means nothing is stored. Others are rounded and clamped, so 7 reads as High
    // and never casts to a value outside the enum.
    if (stored >= 0) return Quality(std::clamp(int(std::lround(stored)), 0, 2));
    // Leaving the level drops a half-finished measurement, so an average never mixes two visits.
    if (world.activeBuildIndex() != kFirstLevel) {
        measuredFrames_ = 0;
        measuredMs_ = 0;
        return Quality::Low;
    }
    double cost = device.FrameCostMs();
    // A frame without a cost is not counted, neither for settling nor for the average.
    if (cost <= 0) return Quality::Low;
    if (++measuredFrames_ <= kSettleFrames) return Quality::Low;
    measuredMs_ += cost;
    if (measuredFrames_ < kSettleFrames + kMeasuredFrames) return Quality::Low;
    Quality q = PickQuality(measuredMs_ / kMeasuredFrames, device.CostIncludesPacing());
    // Storing the choice ends the measuring: the next call returns at the stored value above.
    world.prefs().SetFloat(SettingKeys::kQuality.key, float(int(q)));
    world.Info("RENDER: quality " + std::string(QualityName(q)) + " chosen for a frame of " +
               std::to_string(int(std::lround(measuredMs_ / kMeasuredFrames))) + " ms at Low");
    return q;
}

void FrameBuilder::Track(MeshDrawer& m, bool live) {
    Keep(meshes_, m, live);
}
void FrameBuilder::Track(Light& l, bool live) {
    Keep(lights_, l, live);
}
void FrameBuilder::Track(Camera& c, bool live) {
    Keep(cameras_, c, live);
}
void FrameBuilder::Track(Model& m, bool live) {
    Keep(models_, m, live);
    if (live) Refresh(m);
}

// Reads the model's file when it is new or was changed since.
void FrameBuilder::Refresh(Model& m) {
    // A file that gave no data is asked for again when the model is tracked anew, but not every
    // frame: BuildScene calls here only when the path differs from dataFile.
    if (m.dataFile == m.file && (m.data || m.file.empty())) return;
    m.dataFile = m.file;
    m.data = m.file.empty() ? nullptr : store_.Get(m.Object().world(), m.file);
}

// Cameras with a target are passed over even when tagged. Without a tag the lowest handle index
// wins, so the choice does not depend on the list's order.
Camera* FrameBuilder::MainCamera() const {
    Camera* any = nullptr;
    for (Camera* c : cameras_) {
        if (c->target) continue;
        if (c->Object().HasTag("MainCamera")) return c;
        if (!any || c->Object().handle().index < any->Object().handle().index) any = c;
    }
    return any;
}

void FrameBuilder::BuildScene(World& world, const Camera& camera, int width, int height,
                              FrameView& view) {
    view.width = width;
    view.height = height;
    view.buildIndex = world.activeBuildIndex();
    view.time = world.realTime();
    view.hasCamera = true;
    view.camera = CameraOf(camera);
    const ViewCamera& vc = view.camera;
    Quat rot = vc.rotation.Normalized();
    Vec3 forward = rot * Vec3{0, 0, 1}, right = rot * Vec3{1, 0, 0}, up = rot * Vec3{0, 1, 0};
    float aspect = float(width) / float(std::max(height, 1));
    float tanY = std::tan(vc.fieldOfView * kDegToRad * 0.5f), tanX = tanY * aspect;
    // Moving a side plane outwards by a sphere's radius shifts its edge sideways by radius times
    // the secant. At a 90 degree field of view tanY is 1 and secY 1.414, so a sphere of radius 1
    // at depth 10 is kept until it is 11.41 off the axis.
    float secY = std::sqrt(1 + tanY * tanY), secX = std::sqrt(1 + tanX * tanX);
    view.meshes.clear();
    for (const MeshDrawer* m : meshes_) {
        const GameObject& o = m->Object();
        Vec3 p = o.Position();
        Vec3 scale = o.WorldScale();
        Vec3 d = p - vc.position;
        float z = Dot(d, forward);
        // Half the scaled box's diagonal, 0.87 for a unit cube: rotation cannot push a corner
        // outside it.
        float radius = 0.5f * Scale(m->size, scale).Length();
        if (z + radius < vc.nearPlane || z - radius > vc.farPlane) continue;
        if (std::abs(Dot(d, right)) > z * tanX + radius * secX) continue;
        if (std::abs(Dot(d, up)) > z * tanY + radius * secY) continue;
        view.meshes.push_back(
            {m->primitive, m->size, m->material, p, o.Rotation(), scale, z, radius});
    }
    // Nearest first, so hidden pixels fail the depth test early.
    std::stable_sort(view.meshes.begin(), view.meshes.end(),
                     [](const MeshItem& a, const MeshItem& b) { return a.depth < b.depth; });
    view.models.clear();
    for (Model* m : models_) {
        // Catches a path changed since the model was tracked.
        if (m->dataFile != m->file) Refresh(*m);
        if (!m->data) continue;
        const GameObject& o = m->Object();
        Vec3 p = o.Position(), scale = o.WorldScale();
        Quat rot = o.Rotation();
        Vec3 centre = p + rot * Scale(scale, m->data->Centre());
        // The largest axis scale, sign ignored, keeps the sphere around the model under uneven or
        // mirrored scaling.
        float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        float radius = m->data->Radius() * s;
        Vec3 d = centre - vc.position;
        float z = Dot(d, forward);
        if (z + radius < vc.nearPlane || z - radius > vc.farPlane) continue;
        if (std::abs(Dot(d, right)) > z * tanX + radius * secX) continue;
        if (std::abs(Dot(d, up)) > z * tanY + radius * secY) continue;
        int material = m->material.empty() ? -1 : m->data->FindMaterial(m->material);
        view.models.push_back({m->data, material, m->tint, p, rot, scale, centre, z, radius});
    }
    std::stable_sort(view.models.begin(), view.models.end(),
                     [](const ModelItem& a, const ModelItem& b) { return a.depth < b.depth; });
    view.lights.clear();
    for (const Light* l : lights_) {
        const GameObject& o = l->Object();
        Vec3 p = o.Position();
        // Tests only distance, not direction: a light behind the camera can still light what is in
        // front of it.
        if (Distance(p, vc.position) - l->range > vc.farPlane) continue;
        LightItem item;
        item.position = p;
        item.direction = o.Rotation() * Vec3{0, 0, 1};
        item.colour = l->colour;
        // The handle index is the seed, so each light keeps its own rhythm from frame to frame.
        item.intensity =
            l->intensity * FlickerFactor(l->flicker, world.gameTime(), l->handle().index);
        item.range = l->range;
        item.spotAngle = l->spotAngle;
        item.spot = l->type == Light::Type::Spot;
        item.flickers = l->flicker > 0;
        view.lights.push_back(item);
    }
}

void FrameBuilder::DrawFrame(World& world, RenderDevice& device) {
    int w = 0, h = 0;
    if (!device.ScreenSize(w, h)) return;
    // Comes before the DrawsFrames test, so elements are laid out even on a device that draws
    // nothing.
    LayoutCanvases(world, w, h);
    if (!device.DrawsFrames()) return;
    // Also lets go of the last frame's shared model data before the store is trimmed.
    view_.Clear();
    // Models no object of the new scene shows are let go once it is on screen.
    if (world.activeBuildIndex() != storeScene_) {
        storeScene_ = world.activeBuildIndex();
        store_.Trim();
    }
    Camera* cam = MainCamera();
    if (cam) {
        BuildScene(world, *cam, w, h, view_);
    } else {
        view_.width = w;
        view_.height = h;
        view_.buildIndex = world.activeBuildIndex();
        view_.hasCamera = false;
    }
    view_.quality = QualityNow(world, device);
    view_.onScreen = true;
    view_.brightness = SettingValue(world.prefs(), SettingKeys::kBrightness);
    BuildUiDrawList(world, w, h, view_.brightness, view_.ui);
    // Captures of the shown camera take this frame; the others draw after it.
    std::vector<Pending> others;
    for (Pending& p : pending_) {
        Camera* c = p.camera.TryGet();
        if (!c) continue;  // its camera is gone: nothing to capture
        // Checked again here because the main camera or the screen's size may have changed since
        // ShareNextFrame accepted the capture.
        if (c == cam && p.target->Width() == w && p.target->Height() == h)
            view_.captures.push_back({p.target, std::move(p.drawn)});
        else
            others.push_back(std::move(p));
    }
    // Emptied before anything is drawn, so a capture asked for from a `drawn` callback waits for
    // the next frame instead of being lost.
    pending_.clear();
    device.DrawFrame(view_);
    for (Pending& p : others) {
        // Looked up a second time, as an earlier callback may have destroyed the camera.
        Camera* c = p.camera.TryGet();
        if (!c) continue;
        RenderCamera(world, *c, p.target);
        p.drawn();
    }
}

// A target belongs to the world whose device draws into it; Release goes there.
static void Claim(World& world, RenderTarget& t) {
    // A world id of 0 marks a target no world has claimed yet.
    uint32_t id = world.handles().id();
    if (t.world == id) return;
    if (t.world) t.Release();  // its device data lives with another world's device
    t.world = id;
}

bool FrameBuilder::RenderCamera(World& world, Camera& camera, RenderTarget* target) {
    RenderDevice* device = world.renderer;
    if (!device) return false;
    if (target) Claim(world, *target);
    int w = 0, h = 0;
    if (target) {
        w = target->Width();
        h = target->Height();
    } else if (!device->ScreenSize(w, h)) {
        w = 1280;
        h = 720;
    }
    // A separate view from view_, so a render asked for while the frame is being drawn does not
    // overwrite it.
    own_.Clear();
    BuildScene(world, camera, w, h, own_);
    // Reads the setting directly instead of calling QualityNow, so extra renders do not count as
    // measured frames.
    float stored = SettingValue(world.prefs(), SettingKeys::kQuality);
    own_.quality = stored >= 0 ? Quality(std::clamp(int(std::lround(stored)), 0, 2)) : Quality::Low;
    // The camera the player looks through carries the on-screen elements.
    if (!target && !camera.target && MainCamera() == &camera) {
        own_.onScreen = true;
        own_.brightness = SettingValue(world.prefs(), SettingKeys::kBrightness);
        BuildUiDrawList(world, w, h, own_.brightness, own_.ui);
    }
    return device->RenderView(own_, target);
}

// All conditions are tested before the target is claimed, so a refusal leaves it untouched and the
// caller can turn to RenderCamera. `drawn` must hold a function, since DrawFrame may call it
// unchecked.
bool FrameBuilder::ShareNextFrame(World& world, Camera& camera, RenderTarget& target,
                                  std::function<void()> drawn) {
    RenderDevice* device = world.renderer;
    int w = 0, h = 0;
    if (!device || !device->SharesFrames() || !device->ScreenSize(w, h)) return false;
    if (MainCamera() != &camera || target.Width() != w || target.Height() != h) return false;
    Claim(world, target);
    pending_.push_back({Ref<Camera>(camera), &target, std::move(drawn)});
    return true;
}

// Captures hold the target as a plain pointer, so this must run before the target is destroyed.
// The dropped callbacks are not called.
void FrameBuilder::DropCaptures(const RenderTarget& target) {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const Pending& p) { return p.target == &target; }),
                   pending_.end());
}

}  // namespace gloam
