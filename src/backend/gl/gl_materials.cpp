#include "backend/gl/gl_materials.h"

#include <cstdio>
#include <vector>

#include "engine/services/content.h"
#include "platform/files.h"
#include "platform/image.h"

namespace gloam::gl {
namespace {

bool ReadMap(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba,
             std::string& why) {
    std::string bytes;
    if (ReadWholeFile(path, FileKinds::Texture, bytes, &why) != ReadResult::Read) {
        if (why.empty()) why = "cannot be read";
        return false;
    }
    return DecodePng(bytes, w, h, rgba, &why);
}

// The picture's top row is the top of the surface: GL's rows start at the bottom.
void FlipRows(std::vector<uint8_t>& rgba, int w, int h) {
    size_t row = size_t(w) * 4;
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(rgba.begin() + long(size_t(y) * row),
                         rgba.begin() + long(size_t(y + 1) * row),
                         rgba.begin() + long(size_t(h - 1 - y) * row));
}

GLuint Upload(const std::vector<uint8_t>& rgba, int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Nearest between mip levels: the software rasteriser pays for every filtered read.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

// How many metres one tile of each map covers: a brick is a brick's size at a
// patternScale of 1.
constexpr float kTileMetres[kPaintedCount] = {1.0f, 2.0f, 1.0f, 1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f};
// Wet stone and glazed tiles shine; paper, plaster, brick and old boards are
// matte all over, and a highlight per light costs every pixel they cover.
constexpr bool kShines[kPaintedCount] = {false, false, false, true, false,
                                         true,  false, false, false};

bool PowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

}  // namespace

MaterialMaps::~MaterialMaps() {
    for (Slot& s : slots_) {
        if (s.tex.albedo) glDeleteTextures(1, &s.tex.albedo);
        if (s.tex.normal) glDeleteTextures(1, &s.tex.normal);
    }
}

const MaterialTextures* MaterialMaps::Get(Painted p) {
    int i = int(p);
    if (i <= 0 || i >= kPaintedCount) return nullptr;
    Slot& s = slots_[size_t(i)];
    if (!s.tried) {
        s.tried = true;
        if (!Load(p, s.tex)) s.tex = {};
    }
    return s.tex.albedo ? &s.tex : nullptr;
}

bool MaterialMaps::Load(Painted p, MaterialTextures& out) {
    std::string dir = dir_.empty() ? ContentDir() + "/textures" : dir_;
    std::string base = dir + "/" + kPaintedNames[int(p)];
    int w = 0, h = 0, rw = 0, rh = 0, nw = 0, nh = 0;
    std::vector<uint8_t> albedo, rough, normal;
    std::string why;
    bool ok = ReadMap(base + "_albedo.png", w, h, albedo, why) &&
              ReadMap(base + "_roughness.png", rw, rh, rough, why) &&
              ReadMap(base + "_normal.png", nw, nh, normal, why);
    if (ok && !(PowerOfTwo(w) && PowerOfTwo(h) && rw == w && rh == h && nw == w && nh == h)) {
        why = "the three maps must be one power-of-two size";
        ok = false;
    }
    if (!ok) {
        std::fprintf(stderr,
                     "warning: RENDER: material %s not loaded (%s); its pattern stands in\n",
                     kPaintedNames[int(p)], why.c_str());
        return false;
    }
    for (size_t k = 0; k < albedo.size(); k += 4) albedo[k + 3] = rough[k];
    FlipRows(albedo, w, h);
    FlipRows(normal, w, h);
    out.albedo = Upload(albedo, w, h);
    out.normal = Upload(normal, w, h);
    out.repeat = 1.0f / kTileMetres[int(p)];
    out.shines = kShines[int(p)];
    return true;
}

}  // namespace gloam::gl
