#pragma once
// Mesh drawing, materials, lights and cameras; off-screen render targets and
// capture textures for screenshots. The renderer (backend) draws these; the
// engine and the scripts only set them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace gloam {

enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane, Quad };
enum class Pattern { None, Brick, Wood, Plaster, Stone, Checker };
// Painted surfaces: albedo, normal and roughness maps in the content's textures/
// folder, named as kPaintedNames says.
enum class Painted {
    None,
    PlasterCracked,
    BrickMortar,
    StoneWet,
    BoardsWorn,
    Tiles,
    WallpaperDamask,
    WallpaperStripes,
    WallpaperFloral
};
inline constexpr const char* kPaintedNames[] = {
    "none",  "plaster_cracked",  "brick_mortar",      "stone_wet",       "boards_worn",
    "tiles", "wallpaper_damask", "wallpaper_stripes", "wallpaper_floral"};
inline constexpr int kPaintedCount = int(sizeof kPaintedNames / sizeof kPaintedNames[0]);

struct Material {
    Vec3 colour{0.7f, 0.7f, 0.7f};  // linear RGB, 0 to 1
    float roughness = 0.8f;
    Pattern pattern = Pattern::None;
    float patternScale = 1.0f;  // pattern repeats per world unit
    // Added to the object's own coordinates before the pattern is laid: pieces
    // of one wall given their places in it lay one course of bricks across all.
    Vec3 patternOffset{};
    Vec3 emissive{};  // glows in the dark (hint markers, eyes)
    // Drawn in place of the pattern when its maps load (colour tints them);
    // the pattern still names the surface for footsteps and echoes.
    Painted painted = Painted::None;
};

// Draws a primitive mesh of `size` (world units before the object's scale).
// Switching it off hides the mesh but keeps the object.
class MeshDrawer : public Component {
public:
    static constexpr const char* kTypeName = "mesh";
    Primitive primitive = Primitive::Box;
    Vec3 size{1, 1, 1};
    Material material;
    void OnLiveChanged(bool live) override;
};

struct ModelData;

// Draws a model file of the content folder ("models/<name>.glb"), placed by
// its object. Switching it off hides it. Only what is seen: colliders stay
// as they are.
class Model : public Component {
public:
    static constexpr const char* kTypeName = "model";
    std::string file;
    Vec3 tint{1, 1, 1};  // multiplies the base colour of every part
    // One of the file's materials that every part wears instead of its own
    // (a skin); empty: each part its own.
    std::string material;
    void OnLiveChanged(bool live) override;

    // The file as read, shared with every object showing it; null until it is
    // read, or when it cannot be.
    std::shared_ptr<const ModelData> data;
    std::string dataFile;  // the file `data` was read from
};

class Light : public Component {
public:
    static constexpr const char* kTypeName = "light";
    enum class Type { Point, Spot } type = Type::Point;
    Vec3 colour{1, 0.9f, 0.75f};
    float intensity = 1.0f;
    float range = 6.0f;
    float spotAngle = 45.0f;  // full cone angle in degrees, spot lights; points along local +z
    float flicker = 0.0f;     // 0 steady, 1 strong flicker
    void OnLiveChanged(bool live) override;
};

class RenderTarget;

// Looks along its object's local +z, with +x to the right and +y up.
class Camera : public Component {
public:
    static constexpr const char* kTypeName = "camera";
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.05f;
    float farPlane = 100.0f;
    Vec3 clearColour{0.0f, 0.0f, 0.0f};
    float ambient = 0.04f;     // weak ambient light in the dark
    float fogDensity = 0.08f;  // distance fog
    bool flashlight = true;    // a spot light carried with the camera
    // Where the camera draws: null is the screen.
    RenderTarget* target = nullptr;
    // Renders this camera once, now, into its target (or the screen).
    // False when there is no renderer.
    bool Render();
    void OnLiveChanged(bool live) override;
};

// An off-screen colour target with a depth buffer.
class RenderTarget {
public:
    RenderTarget(int width, int height, int depthBits = 24);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    int Width() const { return width_; }
    int Height() const { return height_; }
    int DepthBits() const { return depthBits_; }
    // Frees the device resources; the next render creates them again.
    void Release();
    void* impl = nullptr;  // device data
    uint32_t world = 0;    // the id of the world whose device holds it (0: none yet)

private:
    int width_, height_, depthBits_;
};

// How the bytes of a read-back are laid out: a capture texture's own order,
// or 8-bit R, G, B, A rows bottom row first, as a GL driver reads them.
enum class PixelLayout { RgbTopFirst, RgbaBottomFirst };

// Puts `width` x `height` pixels laid out as `layout` into RGB rows top row
// first, in place (the vector shrinks to 3 bytes a pixel). Any thread.
void SettlePixels(std::vector<uint8_t>& pixels, int width, int height, PixelLayout layout);
// Rows [first, first + count) of the settled picture into `out` (count rows of
// width * 3 bytes), leaving `pixels` as they are.
void SettleRows(const uint8_t* pixels, int width, int height, PixelLayout layout, int first,
                int count, uint8_t* out);

// CPU pixels, 8-bit R, G, B per pixel, rows top row first.
class CaptureTexture {
public:
    CaptureTexture(int width, int height)
        : width_(width), height_(height), pixels_(size_t(width) * size_t(height) * 3) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    // In Layout(): RGB top row first unless ReadUnsettled filled it.
    const std::vector<uint8_t>& RawData() const { return pixels_; }
    std::vector<uint8_t>& RawData() { return pixels_; }
    PixelLayout Layout() const { return layout_; }
    // Reads the area (x, y, w, h) of the active read source into this texture at (dx, dy).
    // False when there is nothing to read from.
    bool ReadPixels(int x, int y, int w, int h, int dx, int dy);
    // Reads the texture's size from (x, y) of the active read source but
    // leaves the bytes as the device read them (Layout() says how), for a
    // writer thread to settle: the frame pays for the read alone.
    bool ReadUnsettled(int x, int y);
    // Puts RawData() back into RGB rows top row first.
    void Settle();

private:
    int width_, height_;
    PixelLayout layout_ = PixelLayout::RgbTopFirst;
    std::vector<uint8_t> pixels_;
};

// Draws `camera`'s view into `target` with the next screen frame instead of a
// render of its own, then calls `drawn` in that frame's render step. False when
// the screen does not show that camera at that size: call Camera::Render.
bool RenderWithNextFrame(Camera& camera, RenderTarget& target, std::function<void()> drawn);

// The render target that pixel reads come from; null clears it.
void SetReadSource(RenderTarget* target);
RenderTarget* ReadSource();

}  // namespace gloam
