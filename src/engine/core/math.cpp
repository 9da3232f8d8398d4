/*
 * Moves points, builds and blends rotations, and draws random numbers. Angles come in and go out
 * in degrees; the half angles in radians stay inside. Euler and ToEuler share the order y times x
 * times z, so neither can change its order alone. ToEuler, Slerp and Angle normalize their inputs
 * first, so quaternions of other lengths may be passed.
 */
#include "platform/math.h"

#include <algorithm>
#include <random>

namespace gloam {

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.Length();
    // Returning the target itself ends the approach exactly: from 0 to 10 with steps of 4 gives 4,
    // 8, 10. The zero test prevents a division by zero when maxStep is negative.
    if (len <= maxStep || len == 0.0f) return to;
    return from + d / len * maxStep;
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * kDegToRad * 0.5f, hy = yDeg * kDegToRad * 0.5f, hz = zDeg * kDegToRad * 0.5f;
    Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quat qy{0, std::sin(hy), 0, std::cos(hy)};
    Quat qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float h = deg * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return Identity();
    return {x / l, y / l, z / l, w / l};
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    if (r < 0) r += 360.0f;
    // Values a hair below 360 read as 0, as a player would expect.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

Vec3 Quat::ToEuler() const {
    Quat q = Normalized();
    // Rotation matrix elements of q = Ry * Rx * Rz.
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    float sx = Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Near a quarter turn about x, the y and z turns share one axis and cannot be told apart; z is
    // then set to 0 and y takes the whole turn.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quat Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    a = a.Normalized();
    b = b.Normalized();
    float d = Dot(a, b);
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter way.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) goes towards 0, so a straight blend avoids dividing by
    // it.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

float Angle(Quat a, Quat b) {
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    return 2.0f * std::acos(Clamp(d, 0.0f, 1.0f)) * kRadToDeg;
}

namespace {
std::mt19937_64& Generator() {
    // The fixed seed repeats the same draws on each run until SeedRandom is called.
    static std::mt19937_64 g{0x5eedULL};
    return g;
}
}  // namespace

float RandomRange(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // 24 random bits over [0, 2^24] inclusive, so both bounds can come out.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    float u = float(d(Generator())) / float(1u << 24);
    // Rounding must not carry a draw past the upper bound.
    return std::min(hi, lo + (hi - lo) * u);
}

void SeedRandom(uint64_t seed) {
    Generator().seed(seed);
}

}  // namespace gloam
