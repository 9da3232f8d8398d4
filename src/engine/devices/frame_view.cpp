/*
 * Resets a frame's view between uses and reduces one to a 64-bit hash that tells whether two
 * frames show the same picture. FrameHash feeds the view's values to a Hasher in a fixed order,
 * field by field, so the order of items counts as well as their values. A new field that changes
 * the picture has to be fed in too, or differing frames will hash alike.
 */
#include "engine/devices/frame_view.h"

#include <cstring>

namespace gloam {
namespace {

// FNV-1a over the values' bytes: a picture's fingerprint, not a secret.
class Hasher {
public:
    // For plain values only: the raw bytes are hashed, so a type with padding or pointers to its
    // contents would give unstable results.
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) h_ = (h_ ^ b) * 1099511628211ull;
    }
    void Add(const std::string& s) {
        // The length goes first, so "ab" then "c" differs from "a" then "bc".
        Add(s.size());
        for (unsigned char b : s) h_ = (h_ ^ b) * 1099511628211ull;
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

void AddMaterial(Hasher& f, const Material& m) {
    f.Add(m.colour);
    f.Add(m.roughness);
    f.Add(m.pattern);
    f.Add(m.patternScale);
    f.Add(m.patternOffset);
    f.Add(m.emissive);
    f.Add(m.painted);
}

}  // namespace

const char* QualityName(Quality q) {
    return q == Quality::High ? "High" : q == Quality::Medium ? "Medium" : "Low";
}

// Releases the captures' callbacks and the models' shared data as well.
void FrameView::Clear() {
    width = height = 0;
    buildIndex = -1;
    quality = Quality::Low;
    time = 0;
    hasCamera = false;
    camera = {};
    meshes.clear();
    models.clear();
    lights.clear();
    onScreen = false;
    ui.clear();
    brightness = 1.0f;
    captures.clear();
}

// Depth, radius and centre are left out because they follow from values hashed here. Flicker
// counts through the intensity, so a flickering light changes the hash only when its step does.
uint64_t FrameHash(const FrameView& v) {
    Hasher f;
    f.Add(v.width);
    f.Add(v.height);
    f.Add(v.buildIndex);
    f.Add(v.quality);
    f.Add(v.hasCamera);
    if (v.hasCamera) {
        const ViewCamera& c = v.camera;
        f.Add(c.position);
        f.Add(c.rotation);
        f.Add(c.fieldOfView);
        f.Add(c.nearPlane);
        f.Add(c.farPlane);
        f.Add(c.clearColour);
        f.Add(c.ambient);
        f.Add(c.fogDensity);
        f.Add(c.flashlight);
    }
    f.Add(v.meshes.size());
    for (const MeshItem& m : v.meshes) {
        f.Add(m.primitive);
        f.Add(m.size);
        AddMaterial(f, m.material);
        f.Add(m.position);
        f.Add(m.rotation);
        f.Add(m.scale);
    }
    f.Add(v.models.size());
    for (const ModelItem& m : v.models) {
        // The address stands for the contents, so hashes compare only within one run.
        f.Add(reinterpret_cast<uintptr_t>(m.model.get()));  // a file's data never changes once read
        f.Add(m.material);
        f.Add(m.tint);
        f.Add(m.position);
        f.Add(m.rotation);
        f.Add(m.scale);
    }
    f.Add(v.lights.size());
    for (const LightItem& l : v.lights) {
        f.Add(l.position);
        f.Add(l.direction);
        f.Add(l.colour);
        f.Add(l.intensity);
        f.Add(l.range);
        f.Add(l.spotAngle);
        f.Add(l.spot);
        f.Add(l.flickers);
    }
    f.Add(v.onScreen);
    f.Add(v.brightness);
    f.Add(v.ui.size());
    for (const UiItem& u : v.ui) {
        f.Add(u.kind);
        f.Add(u.rect.min);
        f.Add(u.rect.max);
        f.Add(u.colour);
        f.Add(u.alpha);
        f.Add(u.radius);
        // Rectangles stop here: text fields they do not use cannot alter the hash.
        if (u.kind != UiItem::Kind::Text) continue;
        f.Add(u.text);
        f.Add(u.px);
        f.Add(u.anchor);
        f.Add(u.boxed);
        f.Add(u.align);
        f.Add(u.font);
    }
    return f.Value();
}

}  // namespace gloam
