#pragma once
// One frame as the renderer sees it: plain values the world gathers from its
// live lists at the render step. A render device draws from this alone and
// never reaches into the scene; tests build one by hand.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_layout.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gloam {

// What the renderer draws beyond the plain lit scene. Low: no shadows and no
// post-processing; Medium: the torch's shadow; High: everything.
enum class Quality { Low, Medium, High };
const char* QualityName(Quality q);

struct ViewCamera {
    Vec3 position{};
    Quat rotation{};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.05f, farPlane = 100.0f;
    Vec3 clearColour{};
    float ambient = 0.04f;
    float fogDensity = 0.08f;
    bool flashlight = true;
};

// A mesh in view: its primitive, material and place in the world.
struct MeshItem {
    Primitive primitive = Primitive::Box;
    Vec3 size{1, 1, 1};
    Material material;
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};  // the object's world scale
    float depth = 0;      // along the view, for nearest-first drawing
    float radius = 0;     // of its bounding sphere
};

struct ModelData;

// A model in view: its file's data (shared, never changed once read), the
// part's material override and tint, and its place in the world.
struct ModelItem {
    std::shared_ptr<const ModelData> model;
    int material = -1;  // one of its materials every part wears instead of its own; -1 none
    Vec3 tint{1, 1, 1};
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};  // the object's world scale
    Vec3 centre{};        // of its bounds, in the world
    float depth = 0;      // of the centre along the view
    float radius = 0;     // of its bounding sphere, in the world
};

// A light that may reach the view, its flicker already applied.
struct LightItem {
    Vec3 position{};
    Vec3 direction{0, 0, 1};  // spot lights
    Vec3 colour{1, 1, 1};
    float intensity = 1.0f;
    float range = 6.0f;
    float spotAngle = 45.0f;  // full cone, degrees
    bool spot = false;
    bool flickers = false;  // a room's flickering lamp may cast the room's shadows
};

// One thing the on-screen elements draw, in order: a filled rectangle with
// round corners, or a text laid out in a box (wrapped to `wrapWidth`, none
// when 0) around `anchor`.
struct UiItem {
    enum class Kind { Rect, Text } kind = Kind::Rect;
    UiRect rect;  // Rect: the area; Text: the element's box (when boxed)
    Vec3 colour{1, 1, 1};
    float alpha = 1.0f;
    float radius = 0;  // Rect corners, pixels (huge: a circle)
    // Text only.
    std::string text;
    float px = 0;  // font size in screen pixels
    Vec2 anchor{};
    bool boxed = false;
    TextLabel::Align align = TextLabel::Align::Centre;
    TextLabel::Font font = TextLabel::Font::Sans;
};

// A capture of the shown view: `target` takes this frame's 3D view and
// `drawn` runs once it is there.
struct FrameCapture {
    RenderTarget* target = nullptr;
    std::function<void()> drawn;
};

struct FrameView {
    int width = 0, height = 0;  // the picture's size in pixels
    int buildIndex = -1;        // the scene it shows (its programs get ready on a change)
    Quality quality = Quality::Low;
    double time = 0;         // real seconds, for the film grain (not in the hash)
    bool hasCamera = false;  // false: a black screen under the on-screen elements
    ViewCamera camera;
    std::vector<MeshItem> meshes;   // in view, nearest first
    std::vector<ModelItem> models;  // in view, nearest first
    std::vector<LightItem> lights;
    // The screen's own frame: the on-screen elements and the player's
    // brightness go over the 3D view. A capture's own render has neither.
    bool onScreen = false;
    std::vector<UiItem> ui;
    float brightness = 1.0f;
    std::vector<FrameCapture> captures;

    // Empties the lists, keeping their room for the next frame.
    void Clear();
};

// Equal hashes: the same picture (captures left out).
uint64_t FrameHash(const FrameView& view);

}  // namespace gloam
