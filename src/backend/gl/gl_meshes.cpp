/*
 * Builds the primitive meshes on the CPU and keeps them in GL buffers. MeshCache::Get turns a
 * primitive and its size into a key and a scale; on a miss, Make fills a Builder with interleaved
 * positions and normals plus indices, and Upload copies that to the GPU. The same GL context must
 * be current for a miss and for the cache's destructor.
 */
#include "backend/gl/gl_meshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gloam::gl {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;

struct Builder {
    std::vector<float> v;  // position, normal
    std::vector<GLushort> i;

    // Six floats make a vertex, so after the third the index is 18 / 6 - 1 = 2. Indices have 16
    // bits; the largest mesh here, the capsule, has 18 rings of 25, or 450 vertices.
    GLushort Vertex(Vec3 p, Vec3 n) {
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        return GLushort(v.size() / 6 - 1);
    }
    void Quad(GLushort a, GLushort b, GLushort c, GLushort d) {
        i.insert(i.end(), {a, b, c, a, c, d});
    }

    // A face of the box: normal n, in-plane axes u and w (u x w = n).
    void Face(Vec3 n, Vec3 u, Vec3 w) {
        // A unit normal sets the face half a unit out; a zero one leaves it through the origin,
        // which Plane and Quad use.
        Vec3 c = n * 0.5f;
        u = u * 0.5f;
        w = w * 0.5f;
        GLushort a = Vertex(c - u - w, n), b = Vertex(c + u - w, n), d = Vertex(c + u + w, n),
                 e = Vertex(c - u + w, n);
        Quad(a, b, d, e);
    }
};

// Surfaces of revolution from a profile of (radius, y) with normals (nr, ny).
void Revolve(Builder& b, const std::vector<std::pair<Vec2, Vec2>>& profile) {
    GLushort start = GLushort(b.v.size() / 6);
    for (auto& [p, n] : profile)
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2 * kPi * float(s) / kSegments;
            float c = std::cos(a), sn = std::sin(a);
            // The minus on z makes rising angles run to the right as seen from outside, which the
            // winding below depends on.
            b.Vertex({p.x * c, p.y, -p.x * sn}, Vec3{n.x * c, n.y, -n.x * sn}.Normalized());
        }
    const int row = kSegments + 1;
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < kSegments; ++s) {
            auto at = [&](size_t rr, int ss) { return GLushort(start + rr * row + size_t(ss)); };
            // Profiles run from bottom to top; wind counter-clockwise seen from outside.
            b.Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
}

void Cap(Builder& b, float y, bool up) {
    Vec3 n{0, up ? 1.0f : -1.0f, 0};
    // The cap gets its own rim vertices, since those of the wall carry sideways normals and would
    // round off the edge in the light.
    GLushort centre = b.Vertex({0, y, 0}, n);
    GLushort first = GLushort(b.v.size() / 6);
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2 * kPi * float(s) / kSegments;
        b.Vertex({0.5f * std::cos(a), y, -0.5f * std::sin(a)}, n);
    }
    for (int s = 0; s < kSegments; ++s) {
        GLushort p = GLushort(first + s), q = GLushort(first + s + 1);
        // Swapping p and q keeps the lower cap counter-clockwise when seen from below.
        if (up)
            b.i.insert(b.i.end(), {centre, p, q});
        else
            b.i.insert(b.i.end(), {centre, q, p});
    }
}

// A hemisphere-capped column: radius 0.5, total height `height` (at least 1).
void Capsule(Builder& b, float height) {
    std::vector<std::pair<Vec2, Vec2>> prof;
    const int rings = 8;
    // Half the straight part: a height of 3 gives 1, so the column runs from -1.5 to 1.5.
    float h = std::max(0.0f, height * 0.5f - 0.5f);
    for (int r = 0; r <= rings; ++r) {
        float t = -kPi / 2 + kPi / 2 * float(r) / rings;
        prof.push_back({{0.5f * std::cos(t), -h + 0.5f * std::sin(t)}, {std::cos(t), std::sin(t)}});
    }
    // Both loops emit a ring at full width, at -h and at h, and Revolve joins the two into the
    // straight wall.
    for (int r = 0; r <= rings; ++r) {
        float t = kPi / 2 * float(r) / rings;
        prof.push_back({{0.5f * std::cos(t), h + 0.5f * std::sin(t)}, {std::cos(t), std::sin(t)}});
    }
    Revolve(b, prof);
}

Mesh Upload(const Builder& b, bool twoSided) {
    Mesh m;
    m.twoSided = twoSided;
    m.indexCount = GLsizei(b.i.size());
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.v.size() * sizeof(float)), b.v.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    // The element buffer binding is stored in the vertex array, so this must happen while m.vao is
    // bound and stay in place until it is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(b.i.size() * sizeof(GLushort)), b.i.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return m;
}

Mesh Make(Primitive p, float capsuleHeight) {
    Builder b;
    switch (p) {
        case Primitive::Box:
            b.Face({1, 0, 0}, {0, 0, -1}, {0, 1, 0});
            b.Face({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
            b.Face({0, 1, 0}, {1, 0, 0}, {0, 0, -1});
            b.Face({0, -1, 0}, {1, 0, 0}, {0, 0, 1});
            b.Face({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
            b.Face({0, 0, -1}, {-1, 0, 0}, {0, 1, 0});
            return Upload(b, false);
        case Primitive::Sphere: {
            std::vector<std::pair<Vec2, Vec2>> prof;
            const int rings = 16;
            for (int r = 0; r <= rings; ++r) {
                float t = -kPi / 2 + kPi * float(r) / rings;
                prof.push_back(
                    {{0.5f * std::cos(t), 0.5f * std::sin(t)}, {std::cos(t), std::sin(t)}});
            }
            Revolve(b, prof);
            return Upload(b, false);
        }
        case Primitive::Capsule:
            Capsule(b, capsuleHeight);
            return Upload(b, false);
        case Primitive::Cylinder:
            Revolve(b, {{{0.5f, -0.5f}, {1, 0}}, {{0.5f, 0.5f}, {1, 0}}});
            Cap(b, 0.5f, true);
            Cap(b, -0.5f, false);
            return Upload(b, false);
        case Primitive::Plane:
            // The zero normal centres the face on the origin, so the real normal is written in
            // afterwards.
            b.Face({0, 0, 0}, {1, 0, 0}, {0, 0, -1});
            for (size_t k = 0; k < b.v.size(); k += 6) b.v[k + 4] = 1;  // normal up
            return Upload(b, true);
        case Primitive::Quad:
            b.Face({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
            for (size_t k = 0; k < b.v.size(); k += 6) b.v[k + 5] = 1;  // normal toward +z
            return Upload(b, true);
    }
    return Upload(b, false);
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
}

const Mesh& MeshCache::Get(Primitive p, Vec3 size, Vec3& scale) {
    scale = size;
    int key = int(p);
    float capsuleHeight = 1;
    if (p == Primitive::Capsule) {
        // Keep the caps round: the mesh carries the height, the scale only the width.
        float w = std::max(std::abs(size.x), 1e-4f);
        // Ratios snap to steps of 1/20 so that near sizes share a mesh: a width of 0.5 and height
        // of 1.2 give 2.4 and key 148. A ratio under 1 is raised to 1, so capsule keys start at
        // 120, and the kinds' own values must stay below that.
        capsuleHeight = std::max(1.0f, std::round(std::abs(size.y) / w * 20.0f) / 20.0f);
        key = 100 + int(capsuleHeight * 20.0f);
        scale = {size.x, size.x, size.z};
    }
    auto it = meshes_.find(key);
    // Map entries stay put when others are added, so the returned reference lasts as long as the
    // cache.
    if (it == meshes_.end()) it = meshes_.emplace(key, Make(p, capsuleHeight)).first;
    return it->second;
}

}  // namespace gloam::gl
