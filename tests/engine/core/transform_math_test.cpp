// Reparenting that keeps the world place, Euler angles in degrees, and the
// seedable random range.
#include <gmock/gmock.h>

#include <cmath>

#include "platform/math.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Axes are checked apart, so a failure names the one that is off.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Same rotation, whichever sign the quaternion has: the axes land alike.
void ExpectSameRotation(Quat a, Quat b) {
    // A quaternion and its negation turn vectors alike, so comparing components could fail for
    // equal rotations. Where the three axes land settles a rotation completely.
    for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) ExpectNear(a * axis, b * axis);
}

using TransformTest = WorldTest;

TEST_F(TransformTest, ReparentingKeepsTheWorldPlace) {
    GameObject& oldParent = Make("Old");
    oldParent.SetPosition({1, 2, 3});
    oldParent.SetEulerAngles({0, 90, 0});
    GameObject& child = Make("Child", &oldParent);
    child.SetLocalPosition({0.5f, -0.2f, 1});
    child.SetLocalEulerAngles({10, 20, 0});
    GameObject& newParent = Make("New");
    newParent.SetPosition({-4, 0, 7});
    newParent.SetEulerAngles({-5, 266, 0});
    // The scale matters here: under a parent twice the size, the child's local offset must halve
    // for its world place to hold.
    newParent.SetLocalScale({2, 2, 2});

    const Vec3 pos = child.Position();
    const Quat rot = child.Rotation();
    child.SetParent(Ref<GameObject>(newParent));
    EXPECT_EQ(child.ParentPtr(), &newParent);
    ExpectNear(child.Position(), pos);
    ExpectSameRotation(child.Rotation(), rot);
    // It now follows its new parent.
    newParent.SetPosition({-3, 0, 7});
    // The parent moved from x = -4 to -3. Its turn and scale act on the child's offset, not on its
    // own position, so the child shifts by exactly one world unit.
    ExpectNear(child.Position(), pos + Vec3{1, 0, 0});

    // Back to the top: local values become the world values.
    const Vec3 pos2 = child.Position();
    // An empty reference means no parent.
    child.SetParent(Ref<GameObject>());
    EXPECT_EQ(child.ParentPtr(), nullptr);
    ExpectNear(child.LocalPosition(), pos2);
}

TEST_F(TransformTest, ReparentingWithoutKeepingTheWorldPlaceKeepsTheLocalValues) {
    GameObject& parent = Make("P");
    parent.SetPosition({10, 0, 0});
    GameObject& child = Make("C");
    child.SetPosition({1, 1, 1});
    // With false the local values stay and the world place gives way: 10 + 1 puts the child at x =
    // 11.
    child.SetParent(Ref<GameObject>(parent), false);
    ExpectNear(child.LocalPosition(), {1, 1, 1});
    ExpectNear(child.Position(), {11, 1, 1});
}

TEST(EulerTest, AnglesComeBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // Angles wrap by whole turns: -5 becomes 355 and 420 becomes 60. The tiny negative yaw is the
    // edge case: adding 360 to it in float rounds to exactly 360, outside the half-open range, so
    // it has to come back as 0.
    for (Case c :
         {Case{{-5, 0, 0}, {355, 0, 0}}, Case{{0, 266, 0}, {0, 266, 0}}, Case{{2, 0, 0}, {2, 0, 0}},
          Case{{0, -90, 0}, {0, 270, 0}}, Case{{0, 420, 0}, {0, 60, 0}},
          Case{{30, 45, -10}, {30, 45, 350}}, Case{{0, -0.00001f, 0}, {0, 0, 0}}}) {
        Vec3 e = Quat::Euler(c.in).ToEuler();
        // The tolerance is in degrees and wider than the default, as floats near 360 are already
        // about 3e-5 apart before any trigonometric rounding.
        ExpectNear(e, c.out, 2e-3f);
        EXPECT_GE(e.x, 0);
        EXPECT_LT(e.y, 360);
    }
}

TEST(EulerTest, RoundTripsAwayFromStraightUpAndDown) {
    // Pitch stops at 80 either way because at 90 yaw and roll turn about the same axis, and no
    // unique split between them exists.
    for (float x = -80; x <= 80; x += 20)
        for (float y = 0; y < 360; y += 35)
            for (float z = -170; z <= 170; z += 50) {
                Quat q = Quat::Euler(x, y, z);
                // Rotations are compared, not angles, since a roll of -170 comes back as 190.
                ExpectSameRotation(Quat::Euler(q.ToEuler()), q);
            }
}

TEST(EulerTest, RollThenPitchThenYawAboutTheFixedAxes) {
    Quat q = Quat::Euler(20, 50, 30);
    // The rightmost factor acts first: 30 about z, then 20 about x, then 50 about y.
    Quat composed = Quat::AngleAxis(50, {0, 1, 0}) * Quat::AngleAxis(20, {1, 0, 0}) *
                    Quat::AngleAxis(30, {0, 0, 1});
    ExpectSameRotation(q, composed);
    // A positive pitch looks down, a positive yaw turns right.
    Vec3 fwd{0, 0, 1};
    EXPECT_LT((Quat::Euler(2, 0, 0) * fwd).y, 0);
    ExpectNear(Quat::Euler(0, 90, 0) * fwd, {1, 0, 0});
}

TEST(RandomRangeTest, TheSameSeedGivesTheSameDraws) {
    SeedRandom(42);
    std::vector<float> a;
    for (int i = 0; i < 20; ++i) a.push_back(RandomRange(-0.45f, 0.45f));
    SeedRandom(42);
    // Equality is exact on purpose: a replayed seed must give the same bits, not merely close
    // values.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomRange(-0.45f, 0.45f), a[size_t(i)]);
    SeedRandom(43);
    EXPECT_NE(RandomRange(-0.45f, 0.45f), a[0]);
}

TEST(RandomRangeTest, DrawsStayInTheClosedRangeAndSpreadOverIt) {
    struct Range {
        float lo, hi;
    };
    // A fixed seed makes the statistical bounds below repeatable from run to run.
    SeedRandom(7);
    for (Range r : {Range{-0.45f, 0.45f}, Range{-0.7f, 0.7f}, Range{-0.05f, 0.05f},
                    Range{0.1f, 0.3f}, Range{-3.3f, 1.7f}}) {
        // The extremes start at the opposite ends, so the first draw replaces both.
        float lo = r.hi, hi = r.lo, sum = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            float v = RandomRange(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
        }
        float width = r.hi - r.lo;
        // For -0.45 to 0.45 the lowest draw must fall below -0.441. Among 20000 even draws,
        // missing that last hundredth is practically impossible.
        EXPECT_LT(lo - r.lo, width * 0.01f);
        EXPECT_LT(r.hi - hi, width * 0.01f);
        // The mean of 20000 even draws strays by about 0.2% of the width, so 2% leaves ample room.
        EXPECT_NEAR(sum / n, (r.lo + r.hi) / 2, width * 0.02f);
    }
    // A range of no width returns its one value exactly.
    EXPECT_EQ(RandomRange(0.25f, 0.25f), 0.25f);
}

}  // namespace
}  // namespace gloam::testing
