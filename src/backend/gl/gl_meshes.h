#pragma once
// Vertex buffers of the primitive meshes, made once per context. Each fits
// the unit box around its origin; a capsule's shape depends on its height
// to width ratio, so capsules are kept per ratio.

#include <GLES3/gl3.h>

#include <map>

#include "platform/render.h"

namespace gloam::gl {

struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool twoSided = false;
};

class MeshCache {
public:
    ~MeshCache();
    // The mesh for a primitive of `size`, and the scale that maps it to that size.
    const Mesh& Get(Primitive p, Vec3 size, Vec3& scale);

private:
    std::map<int, Mesh> meshes_;  // primitives by kind, capsules by ratio
};

}  // namespace gloam::gl
