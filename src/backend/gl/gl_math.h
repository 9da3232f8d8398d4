#pragma once
// 4x4 matrices for the renderer, column-major as GL reads them.

#include <cmath>

#include "platform/math.h"

namespace gloam::gl {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += a.at(rr, k) * b.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }

    // Translation * rotation * scale.
    static Mat4 Compose(Vec3 t, Quat q, Vec3 s) {
        Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
        Mat4 r;
        r.at(0, 0) = x.x * s.x;
        r.at(1, 0) = x.y * s.x;
        r.at(2, 0) = x.z * s.x;
        r.at(0, 1) = y.x * s.y;
        r.at(1, 1) = y.y * s.y;
        r.at(2, 1) = y.z * s.y;
        r.at(0, 2) = z.x * s.z;
        r.at(1, 2) = z.y * s.z;
        r.at(2, 2) = z.z * s.z;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }

    // The inverse of a rigid placement (rotation and translation only), then
    // into GL's eye space: our cameras look along their local +z with +x to
    // the right, GL's along -z, so z is mirrored (and front faces wind clockwise).
    static Mat4 View(Vec3 eye, Quat q) {
        Quat inv = q.Normalized().Inverse();
        Vec3 t = inv * (-eye);
        Mat4 r = Compose(t, inv, {1, 1, 1});
        for (int c = 0; c < 4; ++c) r.at(2, c) = -r.at(2, c);
        return r;
    }

    static Mat4 Perspective(float fovYDeg, float aspect, float n, float f) {
        float k = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
        Mat4 r;
        r.at(0, 0) = k / aspect;
        r.at(1, 1) = k;
        r.at(2, 2) = (f + n) / (n - f);
        r.at(2, 3) = 2 * f * n / (n - f);
        r.at(3, 2) = -1;
        r.at(3, 3) = 0;
        return r;
    }

    static Mat4 Ortho(float w, float h) {
        Mat4 r;
        r.at(0, 0) = 2 / w;
        r.at(1, 1) = 2 / h;
        r.at(2, 2) = -1;
        r.at(0, 3) = -1;
        r.at(1, 3) = -1;
        return r;
    }
};

}  // namespace gloam::gl
