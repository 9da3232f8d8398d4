#include "engine/scene/shape_check.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/scene/check.h"

namespace gloam {
namespace {

// The physics takes the magnitude of a size; it needs it normal: not zero,
// not below 1.2e-38, not infinite or NaN.
bool Sound(float v) {
    return std::isnormal(v);
}

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", double(v));
    return b;
}

const PlanValue* ValueOf(const PlanComponent& c, std::string_view name) {
    for (auto& v : c.values)
        if (v.name == name) return &v;
    return nullptr;
}

float FloatOf(const PlanComponent& c, std::string_view name, float fallback) {
    const PlanValue* v = ValueOf(c, name);
    return v && v->value().is_number() ? v->value().get<float>() : fallback;
}

struct Shape {
    const char* sizeName;  // the field that comes out unsound
    float size;            // its value, before any scale
    float world;           // at the world scale
    int axis;              // of halfExtents; -1 for a single number
    int axes;              // the scale axes it is multiplied by (bit 0: x)
};

class ShapeChecker {
public:
    ShapeChecker(const ScenePlan& plan, std::vector<SceneProblem>& out)
        : plan_(plan), out_(out), paths_(plan), scales_(plan.nodes.size()) {
        for (size_t i = 0; i < plan.nodes.size(); ++i) {
            const PlanNode& n = plan.nodes[i];
            Vec3 p = n.parent >= 0 ? scales_[size_t(n.parent)] : Vec3{1, 1, 1};
            scales_[i] = {std::fabs(p.x * n.scale.x), std::fabs(p.y * n.scale.y),
                          std::fabs(p.z * n.scale.z)};
        }
    }

    void Run() {
        for (size_t i = 0; i < plan_.nodes.size(); ++i)
            for (const PlanComponent& c : plan_.nodes[i].components)
                if (c.kind->Is("collider")) Check(int(i), c);
    }

private:
    // The first size of the collider that comes out unsound, if any.
    bool Unsound(int node, const PlanComponent& c, Shape& bad) const {
        Vec3 s = scales_[size_t(node)];
        if (c.kind->Is("box_collider")) {
            Vec3 h{0.5f, 0.5f, 0.5f};
            if (const PlanValue* v = ValueOf(c, "halfExtents"); v && v->value().is_array())
                h = {v->value()[0].get<float>(), v->value()[1].get<float>(),
                     v->value()[2].get<float>()};
            const float hs[3] = {h.x, h.y, h.z}, ss[3] = {s.x, s.y, s.z};
            for (int a = 0; a < 3; ++a)
                if (!Sound(std::fabs(hs[a]) * ss[a])) {
                    bad = {"halfExtents", hs[a], std::fabs(hs[a]) * ss[a], a, 1 << a};
                    return true;
                }
            return false;
        }
        float r = FloatOf(c, "radius", 0.5f);
        bool capsule = c.kind->Is("capsule_collider");
        float rs = std::fabs(r) * (capsule ? std::max(s.x, s.z) : std::max({s.x, s.y, s.z}));
        if (!Sound(rs)) {
            bad = {"radius", r, rs, -1, capsule ? 5 : 7};
            return true;
        }
        float h = FloatOf(c, "height", 2.0f);
        if (capsule && !std::isfinite(std::fabs(h) * s.y)) {  // a height of zero is a sphere
            bad = {"height", h, std::fabs(h) * s.y, -1, 2};
            return true;
        }
        return false;
    }

    void Check(int node, const PlanComponent& c) {
        Shape bad{};
        if (!Unsound(node, c, bad)) return;
        std::string what = "the " + c.kind->name + " of '" + paths_.PathOf(node) + "'";
        std::string rule =
            ": a collider's sizes and scales must be finite and not zero (at least 1.2e-38)";
        // A size too small on its own is its own fault (a capsule's height may be zero).
        const PlanValue* v = ValueOf(c, bad.sizeName);
        if (v && !Sound(std::fabs(bad.size)) && std::string_view(bad.sizeName) != "height") {
            std::string at = bad.axis >= 0 ? "/" + std::to_string(bad.axis) : std::string();
            return Add(v->file, v->pointer() + at,
                       what + " has " + bad.sizeName + " " + Num(bad.size) + rule);
        }
        // Otherwise the scale of the object, or of the nearest parent, that makes it so.
        for (int n = node; n >= 0; n = plan_.nodes[size_t(n)].parent) {
            const PlanNode& p = plan_.nodes[size_t(n)];
            const float own[3] = {p.scale.x, p.scale.y, p.scale.z};
            int a = 0;
            while (a < 3 && !((bad.axes >> a & 1) && !Sound(std::fabs(own[a])))) ++a;
            if (a == 3) continue;
            int file = p.scaleFile >= 0 ? p.scaleFile : p.file;
            std::string ptr = p.scaleFile >= 0 ? p.scalePointer : p.pointer + "/scale";
            return Add(file, ptr,
                       "scale " + Num(own[a]) +
                           (n == node ? "" : " of '" + paths_.PathOf(n) + "'") + " leaves " + what +
                           " no size" + rule);
        }
        // Sound factors whose product is not (1e-20 times 1e-20, or 1e30 times 1e30).
        Add(c.file, c.pointer,
            what + " comes to " + bad.sizeName + " " + Num(bad.world) + " in the world" + rule);
    }

    void Add(int file, const std::string& ptr, const std::string& what) {
        out_.push_back({plan_.files[size_t(file)], ptr, what});
    }

    const ScenePlan& plan_;
    std::vector<SceneProblem>& out_;
    PlanPaths paths_;
    std::vector<Vec3> scales_;
};

}  // namespace

void CheckShapes(const ScenePlan& plan, std::vector<SceneProblem>& out) {
    ShapeChecker(plan, out).Run();
}

}  // namespace gloam
