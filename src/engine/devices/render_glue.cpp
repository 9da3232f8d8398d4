// Cameras, render targets and capture textures over the installed render device.
#include <algorithm>
#include <cstring>

#include "engine/core/handle_space.h"
#include "engine/core/world.h"
#include "engine/devices/frame_builder.h"
#include "engine/devices/render_device.h"
#include "platform/render.h"

namespace gloam {
namespace {
thread_local RenderTarget* tReadSource = nullptr;  // each thread's worlds read their own

// The world whose device drew into a target.
World* WorldOf(const RenderTarget& t) {
    // A target with no world set, or whose world is no longer found, gives null; the callers here
    // test for that before touching a renderer.
    auto* s = t.world ? detail::HandleSpace::Find(t.world) : nullptr;
    return s ? s->owner() : nullptr;
}
}  // namespace

bool Camera::Render() {
    World& w = Object().world();
    return w.frames().RenderCamera(w, *this, target);
}

void Camera::OnLiveChanged(bool live) {
    Object().world().frames().Track(*this, live);
}
void MeshDrawer::OnLiveChanged(bool live) {
    Object().world().frames().Track(*this, live);
}
void Model::OnLiveChanged(bool live) {
    Object().world().frames().Track(*this, live);
}
void Light::OnLiveChanged(bool live) {
    Object().world().frames().Track(*this, live);
}

bool RenderWithNextFrame(Camera& camera, RenderTarget& target, std::function<void()> drawn) {
    World& w = camera.Object().world();
    return w.frames().ShareNextFrame(w, camera, target, std::move(drawn));
}

RenderTarget::RenderTarget(int width, int height, int depthBits)
    : width_(std::max(1, width)), height_(std::max(1, height)), depthBits_(depthBits) {}

RenderTarget::~RenderTarget() {
    Release();
    // Without this a later ReadPixels on this thread would follow a pointer to a destroyed target.
    if (tReadSource == this) tReadSource = nullptr;
}

void RenderTarget::Release() {
    World* w = WorldOf(*this);
    // Comes before the impl test, so captures asked for a target that has no device data yet are
    // dropped too.
    if (w) w->frames().DropCaptures(*this);
    if (!impl) return;
    if (w && w->renderer) w->renderer->ReleaseTarget(*this);
    // Makes a second Release, such as the destructor's after an explicit one, stop before it
    // reaches the device again.
    impl = nullptr;
}

void SetReadSource(RenderTarget* target) {
    tReadSource = target;
}
RenderTarget* ReadSource() {
    return tReadSource;
}

bool CaptureTexture::ReadPixels(int x, int y, int w, int h, int dx, int dy) {
    World* world = tReadSource ? WorldOf(*tReadSource) : nullptr;
    if (!world || !world->renderer || w <= 0 || h <= 0) return false;
    // A read of the whole texture goes straight into it: no second frame-sized copy.
    if (dx == 0 && dy == 0 && w == width_ && h == height_) {
        // The read replaces the whole buffer with RGB rows, so bytes held from an earlier
        // ReadUnsettled need no settling first.
        layout_ = PixelLayout::RgbTopFirst;
        return world->renderer->ReadPixels(*tReadSource, x, y, w, h, pixels_);
    }
    Settle();  // the pixels around the area stay as they were
    std::vector<uint8_t> rows;
    if (!world->renderer->ReadPixels(*tReadSource, x, y, w, h, rows)) return false;
    // Clips the copy at the texture's right and bottom edges: in a texture 100 wide, dx 90 and w
    // 20 copy 10 pixels a row, while the source rows still advance by 20. An area that starts past
    // an edge copies nothing and still returns true.
    int cw = std::min(w, width_ - dx), ch = std::min(h, height_ - dy);
    if (cw <= 0 || ch <= 0) return true;
    for (int r = 0; r < ch; ++r)
        std::memcpy(&pixels_[(size_t(dy + r) * size_t(width_) + size_t(dx)) * 3],
                    &rows[size_t(r) * size_t(w) * 3], size_t(cw) * 3);
    return true;
}

// Fills the whole texture but leaves the bytes in the device's order, noted in layout_. Settle has
// to run before they are used as top-first RGB.
bool CaptureTexture::ReadUnsettled(int x, int y) {
    World* world = tReadSource ? WorldOf(*tReadSource) : nullptr;
    if (!world || !world->renderer) return false;
    PixelLayout layout = layout_;
    bool ok =
        world->renderer->ReadPixelsAsHeld(*tReadSource, x, y, width_, height_, pixels_, layout);
    layout_ = ok ? layout : PixelLayout::RgbTopFirst;
    if (!ok) pixels_.resize(size_t(width_) * size_t(height_) * 3);  // the size its layout has
    return ok;
}

void CaptureTexture::Settle() {
    SettlePixels(pixels_, width_, height_, layout_);
    // A second Settle then does nothing, because SettlePixels returns at once for this layout;
    // otherwise rows would be flipped back.
    layout_ = PixelLayout::RgbTopFirst;
}

}  // namespace gloam
