/*
 * Builds three small models in memory, writes them as GLB files and places nine objects that use
 * them in front of the world's main camera. The helpers compute pixels and meshes from fixed
 * formulas, so the shapes are the same on each run. AddBenchModels joins them with materials,
 * saves them through Put, and only then points the world's models at the folder and creates the
 * objects. The scene must already have its camera, because the props are placed relative to it.
 */
#include "backend/bench_models.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/devices/frame_builder.h"
#include "platform/render.h"
#include "support/glb_writer.h"

namespace gloam {
namespace {

using testing::Glb;
using testing::GlbImage;
using testing::GlbMaterial;
using testing::GlbMesh;

// A multiple of the 64-texel plank, so four planks fill the image and a groove continues across
// its top and bottom edges.
constexpr int kSide = 256;

// Planks with grain, and a normal map of their grooves.
void CrateImages(GlbImage& colour, GlbImage& normal) {
    colour = {kSide, kSide, {}};
    normal = {kSide, kSide, {}};
    auto height = [](int x, int y) {
        // The groove is where y mod 64 is 62, 63, 0, 1 or 2: there the distance from 32 is 30 or
        // more. Row 3 gives 29 and is already wood.
        float groove = std::abs(std::fmod(float(y), 64.0f) - 32.0f) > 29 ? 0.0f : 1.0f;
        return groove * (0.9f + 0.1f * std::sin(float(x) * 0.21f + float(y) * 0.05f));
    };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float h = height(x, y),
                  grain = 0.8f + 0.2f * std::sin(float(x) * 0.4f + std::sin(float(y) * 0.3f));
            // In a groove h is 0, which leaves the dark base (20, 15, 10). At the other end h and
            // grain reach 1, giving at most (140, 95, 55), so no channel overflows its byte.
            colour.rgba.insert(colour.rgba.end(),
                               {uint8_t(120 * h * grain + 20), uint8_t(80 * h * grain + 15),
                                uint8_t(45 * h * grain + 10), 255});
            // Neighbours wrap round the image. Adding kSide - 1 instead of subtracting 1 keeps the
            // index from going negative: x = 0 looks at 255.
            float dx = height((x + 1) % kSide, y) - height((x + kSide - 1) % kSide, y);
            float dy = height(x, (y + 1) % kSide) - height(x, (y + kSide - 1) % kSide);
            Vec3 n = Vec3{-dx * 2, -dy * 2, 1}.Normalized();
            // Maps -1..1 to 0.5..254.5, which fits a byte; a flat spot becomes (127, 127, 254).
            normal.rgba.insert(normal.rgba.end(),
                               {uint8_t(127.5f + 127 * n.x), uint8_t(127.5f + 127 * n.y),
                                uint8_t(127.5f + 127 * n.z), 255});
        }
}

GlbMesh Box(float s) {
    GlbMesh m;
    // Each row is a face's normal, then its u and v directions. u cross v equals the normal, which
    // makes the triangles below run counter-clockwise seen from outside; a new row must keep that.
    const Vec3 axes[6][3] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    for (const auto& a : axes) {
        // Faces share no vertices, so each keeps its own flat normal and full texture. The second
        // face starts at 4, and the box ends with 24 vertices and 36 indices.
        uint32_t base = uint32_t(m.positions.size() / 3);
        for (int c = 0; c < 4; ++c) {
            float u = (c == 1 || c == 2) ? 1.0f : -1.0f, v = c >= 2 ? 1.0f : -1.0f;
            Vec3 p = (a[0] + a[1] * u + a[2] * v) * (s / 2);
            m.positions.insert(m.positions.end(), {p.x, p.y, p.z});
            m.normals.insert(m.normals.end(), {a[0].x, a[0].y, a[0].z});
            m.uvs.insert(m.uvs.end(), {(u + 1) / 2, (1 - v) / 2});
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

GlbMesh Sphere(float r, int rings, int segments) {
    GlbMesh m;
    // Both loops include their end value: the last column repeats the first position with u = 1
    // instead of 0, so the texture does not run backwards across the seam. 24 by 24 gives 625
    // vertices.
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segments; ++j) {
            float t = 3.14159265f * float(i) / float(rings),
                  p = 6.2831853f * float(j) / float(segments);
            Vec3 n{std::sin(t) * std::cos(p), std::cos(t), std::sin(t) * std::sin(p)};
            // Stretched upwards by 1.4, so a radius of 0.25 is 0.35 from centre to top.
            m.positions.insert(m.positions.end(), {n.x * r, n.y * r * 1.4f, n.z * r});
            m.normals.insert(m.normals.end(), {n.x, n.y, n.z});
            m.uvs.insert(m.uvs.end(), {float(j) / float(segments), float(i) / float(rings)});
        }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // a is a vertex and b the one below it in the next ring. With 24 segments a ring holds
            // 25 vertices, so i = 1, j = 0 gives a = 25 and b = 50.
            uint32_t a = uint32_t(i * (segments + 1) + j), b = a + uint32_t(segments + 1);
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return m;
}

GlbImage Web() {
    GlbImage img{kSide, kSide, {}};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float dx = float(x) - kSide / 2.0f, dy = float(y) - kSide / 2.0f;
            float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
            // Rings lie every 24 texels from the centre, about 3 wide. sin(6a) is zero at twelve
            // angles round the circle, which gives twelve spokes.
            bool strand =
                std::abs(std::fmod(r, 24.0f) - 12) > 10.5f || std::abs(std::sin(a * 6)) < 0.04f;
            img.rgba.insert(img.rgba.end(),
                            {210, 210, 200, uint8_t(strand && r < kSide / 2.0f ? 255 : 0)});
        }
    return img;
}

// A file that cannot be opened leaves the stream failed, so that too comes back as false.
bool Put(const std::string& path, const Glb& g) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << testing::WriteGlb(g);
    return bool(out);
}

}  // namespace

bool AddBenchModels(World& world, const std::string& contentDir) {
    std::filesystem::create_directories(contentDir + "/models");
    Glb crate, urn, web;
    crate.images.resize(2);
    // The material names images by index, so colour has to stay at 0 and the normal map at 1.
    CrateImages(crate.images[0], crate.images[1]);
    GlbMaterial wood;
    wood.colourImage = 0;
    wood.normalImage = 1;
    wood.roughness = 0.7f;
    crate.materials.push_back(wood);
    crate.meshes.push_back(Box(0.6f));
    crate.meshes[0].material = 0;
    GlbMaterial glaze;
    glaze.colour[0] = 0.5f, glaze.colour[1] = 0.3f, glaze.colour[2] = 0.2f;
    glaze.roughness = 0.3f;
    urn.materials.push_back(glaze);
    urn.meshes.push_back(Sphere(0.25f, 24, 24));
    urn.meshes[0].material = 0;
    web.images.push_back(Web());
    GlbMaterial strands;
    strands.colourImage = 0;
    strands.alphaMode = "MASK";
    strands.doubleSided = true;
    web.materials.push_back(strands);
    web.meshes.push_back(testing::QuadMesh(1.2f, 1.2f, 0));
    if (!Put(contentDir + "/models/crate.glb", crate) ||
        !Put(contentDir + "/models/urn.glb", urn) || !Put(contentDir + "/models/web.glb", web))
        return false;
    // The files are in place by now, and the objects created below name theirs relative to this
    // folder.
    world.frames().models().SetContentDir(contentDir);
    Camera* camera = world.frames().MainCamera();
    if (!camera) return false;
    Vec3 eye = camera->Object().Position();
    Quat turn = camera->Object().Rotation();
    Vec3 forward = turn * Vec3{0, 0, 1};
    // With the height removed, a camera looking up or down does not lift or sink the props. For a
    // forward of +z the cross product below gives +x as right.
    forward = Vec3{forward.x, 0, forward.z}.Normalized();
    Vec3 right = Cross(Vec3{0, 1, 0}, forward);
    // Offsets from the eye. The first crate is 2 ahead, 0.8 to the left and 1.3 below; the fourth
    // differs only by 0.6 in height, the crate's edge length, so it is stacked on the first.
    struct Prop {
        const char* file;
        float along, across, up;
    } props[] = {
        {"crate", 2.0f, -0.8f, -1.3f}, {"crate", 2.6f, 0.9f, -1.3f}, {"crate", 3.5f, -1.2f, -1.3f},
        {"crate", 2.0f, -0.8f, -0.7f}, {"urn", 2.4f, 0.2f, -1.2f},   {"urn", 3.0f, 1.4f, -1.2f},
        {"urn", 4.0f, -0.3f, -1.2f},   {"web", 3.0f, -1.5f, 0.6f},   {"web", 3.2f, 1.5f, 0.5f}};
    for (const Prop& p : props) {
        GameObject& o = world.CreateObject(std::string("Bench ") + p.file);
        o.SetPosition(eye + forward * p.along + right * p.across + Vec3{0, p.up, 0});
        o.SetRotation(turn);
        o.Add<Model>().file = std::string("models/") + p.file + ".glb";
    }
    world.FlushPending();
    return true;
}

}  // namespace gloam
