#pragma once
// A depth map seen from a light, for the scene shader's shadow lookups
// (a comparison sampler: each filtered look is a 2x2 percentage-closer test).

#include <GLES3/gl3.h>

#include "backend/gl/gl_math.h"

namespace gloam::gl {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Binds the map (made at `size` squared) as the target of a depth pass
    // through `lightViewProj`, cleared; false when it cannot be made.
    bool Begin(int size, const Mat4& lightViewProj);
    // Ends the pass: `framebuffer` and `viewport` are bound again and the map
    // is put on texture unit `unit` for the lookups.
    void End(GLuint framebuffer, const int viewport[4], int unit);
    // World positions into the map's [0, 1] in each axis, depth included.
    const Mat4& Lookup() const { return lookup_; }
    const Mat4& LightViewProj() const { return lightViewProj_; }

private:
    GLuint fbo_ = 0, texture_ = 0;
    int size_ = 0;
    Mat4 lightViewProj_, lookup_;
};

}  // namespace gloam::gl
