/*
 * Builds a furnished room in code from primitive meshes, lamps, a camera and an optional title,
 * and uses it as the fallback when a start scene fails to load. BuildSampleRoom only adds objects,
 * so a caller that wants the room alone clears the world first. LoadStartScene does so: it tries
 * the scene, gathers the reported problems through a temporary handler, clears the world, builds
 * the room and lays the error overlay over it.
 */
#include "backend/sample_room.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/load_error_overlay.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gloam {
namespace {

// Returns the drawer so that a caller can go on to adjust its material, or turn the object through
// Object(). The position is relative to `parent` when one is given.
MeshDrawer& Mesh(World& w, const char* name, Primitive p, Vec3 pos, Vec3 size, Vec3 colour,
                 Pattern pattern = Pattern::None, float patternScale = 1.0f,
                 GameObject* parent = nullptr) {
    GameObject& o = w.CreateObject(name, parent);
    o.SetLocalPosition(pos);
    auto& m = o.Add<MeshDrawer>();
    m.primitive = p;
    m.size = size;
    m.material.colour = colour;
    m.material.pattern = pattern;
    m.material.patternScale = patternScale;
    return m;
}

void Lamp(World& w, Vec3 pos, Vec3 colour, float intensity, float flicker) {
    GameObject& o = w.CreateObject("Lamp");
    o.SetLocalPosition(pos);
    auto& l = o.Add<Light>();
    l.colour = colour;
    l.intensity = intensity;
    l.range = 7.0f;
    l.flicker = flicker;
    auto& bulb = o.Add<MeshDrawer>();
    bulb.primitive = Primitive::Sphere;
    bulb.size = {0.12f, 0.12f, 0.12f};
    // A dark base with a strong emissive colour makes the bulb show the lamp's tint whatever light
    // falls on it.
    bulb.material.colour = {0.1f, 0.1f, 0.1f};
    bulb.material.emissive = colour * 0.9f;
}

}  // namespace

GameObject& BuildSampleRoom(World& w, SampleRoomOptions opt) {
    // The inside spans x from -4 to 4, y from 0 to 3 and z from 0 at the front wall to -12 at the
    // back.
    const float W = 8, H = 3, D = 12;  // room width, height, depth
    const Vec3 brick{0.45f, 0.2f, 0.14f}, wood{0.42f, 0.27f, 0.15f}, plaster{0.62f, 0.6f, 0.55f},
        stone{0.4f, 0.4f, 0.42f};
    // Boxes are placed by their centre, so each slab is shifted outward by half its thickness: the
    // floor's top lies at y = 0 and the side walls' inner faces at x = -4 and 4.
    Mesh(w, "Floor", Primitive::Box, {0, -0.05f, -D / 2}, {W, 0.1f, D}, wood, Pattern::Wood, 1.0f);
    Mesh(w, "Ceiling", Primitive::Box, {0, H + 0.05f, -D / 2}, {W, 0.1f, D}, plaster,
         Pattern::Plaster, 1.0f);
    Mesh(w, "WallLeft", Primitive::Box, {-W / 2 - 0.1f, H / 2, -D / 2}, {0.2f, H, D}, brick,
         Pattern::Brick, 2.0f);
    Mesh(w, "WallRight", Primitive::Box, {W / 2 + 0.1f, H / 2, -D / 2}, {0.2f, H, D}, brick,
         Pattern::Brick, 2.0f);
    Mesh(w, "WallBack", Primitive::Box, {0, H / 2, -D - 0.1f}, {W, H, 0.2f}, stone, Pattern::Stone,
         1.2f);
    Mesh(w, "WallFront", Primitive::Box, {0, H / 2, 0.1f}, {W, H, 0.2f}, plaster, Pattern::Plaster,
         1.0f);
    // Half of its 0.12 depth is added to the back wall's face, so the door stands against the wall
    // without sinking into it.
    Mesh(w, "Door", Primitive::Box, {0, 1.05f, -D + 0.06f}, {1.1f, 2.1f, 0.12f}, wood * 0.8f,
         Pattern::Wood, 1.5f);
    Mesh(w, "Handle", Primitive::Sphere, {0.4f, 1.0f, -D + 0.15f}, {0.08f, 0.08f, 0.08f},
         {0.6f, 0.5f, 0.2f})
        .material.roughness = 0.3f;
    for (int i = 0; i < 4; ++i) {
        // Pairs of pillars stand at z = -2, -4.8, -7.6 and -10.4.
        float z = -2.0f - float(i) * 2.8f;
        Mesh(w, "Pillar", Primitive::Cylinder, {-2.4f, H / 2, z}, {0.45f, H, 0.45f}, stone,
             Pattern::Stone, 2.0f);
        Mesh(w, "Pillar", Primitive::Cylinder, {2.4f, H / 2, z}, {0.45f, H, 0.45f}, stone,
             Pattern::Stone, 2.0f);
    }
    Mesh(w, "Chest", Primitive::Box, {1.6f, 0.3f, -8.5f}, {1.0f, 0.6f, 0.6f}, wood, Pattern::Wood,
         3.0f);
    // Turned by 90 degrees, the cylinder lies along x and its length of 1.0 matches the chest's
    // width. Its centre is level with the chest's top at 0.6, so only the upper half shows as a
    // rounded lid.
    Mesh(w, "ChestLid", Primitive::Cylinder, {1.6f, 0.6f, -8.5f}, {0.6f, 1.0f, 0.6f}, wood * 0.9f)
        .Object()
        .SetLocalEulerAngles({0, 0, 90});
    // Raised by 0.01 so that it does not flicker against the floor's surface.
    Mesh(w, "Rug", Primitive::Plane, {0, 0.01f, -5.0f}, {2.0f, 1, 3.0f}, {0.35f, 0.08f, 0.07f},
         Pattern::Checker, 2.0f);
    Mesh(w, "Painting", Primitive::Quad, {-W / 2 + 0.01f, 1.7f, -5.5f}, {1.2f, 0.8f, 1},
         {0.3f, 0.25f, 0.2f})
        .Object()
        .SetLocalEulerAngles({0, 90, 0});
    Mesh(w, "Statue", Primitive::Capsule, {-1.6f, 0.9f, -9.0f}, {0.6f, 1.8f, 0.6f}, stone,
         Pattern::Stone, 3.0f);
    Mesh(w, "Key", Primitive::Box, {1.6f, 0.65f, -8.5f}, {0.12f, 0.02f, 0.04f}, {0.8f, 0.65f, 0.2f})
        .material.emissive = {0.15f, 0.12f, 0.03f};
    for (int i = 0; i < opt.props; ++i) {
        float side = (i % 2) ? 1.0f : -1.0f;
        // Props come in left and right pairs that share a depth, since i / 2 is an integer
        // division: six props stand at z = -1, -4.33 and -7.67. The max avoids dividing by zero
        // when there is a single prop.
        float z = -1.0f - float(i / 2) * (D - 2.0f) / float(std::max(1, opt.props / 2));
        // Every third prop is a barrel. The crates between them get a fixed turn from their index,
        // 17 degrees for i = 1 and 34 for i = 2, so the room looks uneven yet is the same on each
        // build.
        bool barrel = (i % 3) == 0;
        Vec3 pos{side * (W / 2 - 0.5f), 0.35f, z};
        if (barrel)
            Mesh(w, "Barrel", Primitive::Cylinder, pos, {0.55f, 0.7f, 0.55f}, wood, Pattern::Wood,
                 4.0f);
        else
            Mesh(w, "Crate", Primitive::Box, pos, {0.6f, 0.7f, 0.6f}, wood * 1.1f, Pattern::Wood,
                 2.5f)
                .Object()
                .SetLocalEulerAngles({0, float(i * 17 % 40), 0});
    }
    Lamp(w, {0, H - 0.3f, -3.0f}, {1.0f, 0.8f, 0.55f}, 1.6f, 0.2f);
    Lamp(w, {0, H - 0.3f, -8.0f}, {1.0f, 0.75f, 0.5f}, 1.4f, 0.8f);
    Lamp(w, {-3.0f, 1.2f, -10.5f}, {0.5f, 0.6f, 1.0f}, 0.8f, 0.0f);

    GameObject& cam = w.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.SetLocalPosition({0, 1.6f, -0.8f});
    cam.SetLocalEulerAngles({5, 180, 0});  // cameras look along +z: turn to face into the room
    auto& c = cam.Add<Camera>();
    c.ambient = 0.06f;

    if (opt.title) {
        GameObject& canvas = w.CreateObject("Canvas");
        canvas.Add<Canvas>();
        GameObject& title = w.CreateObject("Title", &canvas);
        title.SetLocalPosition({640, 620, 0});
        auto& t = title.Add<TextLabel>();
        t.SetText("Gloam");
        t.fontSize = 72;
        t.colour = {0.85f, 0.8f, 0.7f};
        GameObject& hint = w.CreateObject("Hint", &canvas);
        hint.SetLocalPosition({640, 70, 0});
        // The element's width makes the UI painter wrap the hint inside its panel; the title has
        // no element and stays on one line.
        hint.Add<UiElement>().size = {760, 56};
        auto& img = hint.Add<Image>();
        img.colour = {0.05f, 0.04f, 0.04f};
        img.alpha = 0.7f;
        img.cornerRadius = 12;
        auto& ht = hint.Add<TextLabel>();
        ht.SetText(opt.hint);
        ht.fontSize = 24;
    }
    return cam;
}

// True means the requested scene is running, false that the built-in room took its place.
bool LoadStartScene(World& world, int buildIndex) {
    std::vector<std::string> problems;
    // Set aside because the temporary handler refers to the local `problems`, and must not stay in
    // the world after this function returns.
    auto later = std::move(world.onLoadFailed);
    world.onLoadFailed = [&problems](int, const std::vector<std::string>& p) { problems = p; };
    bool loaded = world.LoadNow(buildIndex);
    // Put back on success and failure alike, before anything else happens.
    world.onLoadFailed = std::move(later);
    if (loaded) return true;
    world.Warn("APP: scene " + std::to_string(buildIndex) +
               " could not be loaded; showing the built-in room");
    // Removes whatever the world holds, so the room does not mix with objects already there.
    world.ClearScene();
    SampleRoomOptions room;
    // A load can fail without reporting problems; the hint then keeps its default text and no
    // overlay appears.
    if (!problems.empty()) room.hint = "The scene could not be loaded; this is the built-in room.";
    BuildSampleRoom(world, room);
    if (!problems.empty()) ShowLoadErrorOverlay(world, buildIndex, problems);
    return false;
}

}  // namespace gloam
