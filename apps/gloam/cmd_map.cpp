// gloam map SCENE --out FILE.png: a level drawn from above, for reviewing its
// layout without playing it: walls and props, zones by the kind of script they
// serve, items, the exit, stars, ghosts' paths and the walkthrough's route.
// Models show as their bounds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "commands.h"
#include "engine/devices/model_store.h"
#include "engine/scene/loader.h"
#include "engine/scene/reader.h"
#include "engine/scene/validate.h"
#include "engine/services/content.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/math.h"

namespace {

using gloam::PlanNode;
using gloam::Quat;
using gloam::ScenePlan;
using gloam::Vec3;
using Json = nlohmann::json;

// Draws a scene from above into a PNG. RunMap settles the content folder, loads the scene into a
// plan and reads the walkthrough's route; Draw does the rest. It first works out world transforms
// and door flags, both indexed like the plan's nodes, then sorts colliders, models and zones into
// lists of shapes while it measures the area they cover. The canvas can be made only after that,
// since its size and mapping come from the measured area. The lists are then painted from the
// floors up, with later layers covering earlier ones, and the pixels are encoded and written.
struct Colour {
    uint8_t r, g, b;
};

// What a zone is for, by the scripts on its object; each kind has its colour.
enum class ZoneKind { Exit, Pickup, Opener, Breaker, Portal, Ghost, Star, Other };

// Indexed by int(ZoneKind), so the entries must stay in the order of the enum, and a new kind
// needs a colour at the same position.
constexpr Colour kZoneColours[] = {
    {60, 200, 90},    // exit
    {235, 190, 50},   // pickups
    {230, 120, 40},   // doors, chests, containers, carpets
    {220, 60, 60},    // walls to break, levers, dogs
    {170, 90, 230},   // bookshelves and teleport doors
    {80, 190, 240},   // ghosts
    {255, 240, 120},  // stars
    {150, 150, 150},
};

// The first matching test wins, so order matters when names are added. "UnlockLevel3" is an opener
// by its full name, while names starting with "UnlockLevel1" are portals. A name that matches
// nothing becomes Other.
ZoneKind KindOf(const std::string& cls) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    auto starts = [&](const char* p) { return cls.rfind(p, 0) == 0; };
    if (cls == "NextLevel") return ZoneKind::Exit;
    if (cls == "Star") return ZoneKind::Star;
    if (starts("Ghost")) return ZoneKind::Ghost;
    if (starts("Take")) return ZoneKind::Pickup;
    if (cls == "BrickWall" || cls == "WoodWall" || starts("Lever") || starts("Dog"))
        return ZoneKind::Breaker;
    if (starts("Book") || cls == "LVL5Bookshelf" || starts("UnlockLevel1") || starts("Door"))
        return ZoneKind::Portal;
    if (starts("Open") || cls == "Usa" || cls == "Carpet" || starts("Chest") || starts("Item") ||
        cls == "UnlockLevel3")
        return ZoneKind::Opener;
    return ZoneKind::Other;
}

struct Transform {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    bool active = true;
    Vec3 Apply(Vec3 p) const {
        // Scale comes first, then rotation, then the move. With position x = 1, no rotation and
        // scale 2, the point x = 1 lands at 1 + 2 = 3.
        return position + rotation * Vec3{p.x * scale.x, p.y * scale.y, p.z * scale.z};
    }
};

// The result has one entry per node, at the same index. A single forward pass is enough because a
// parent's entry is already in world space when its child reads it.
std::vector<Transform> WorldTransforms(const ScenePlan& plan) {
    std::vector<Transform> out(plan.nodes.size());
    for (size_t i = 0; i < plan.nodes.size(); ++i) {  // parents come before their children
        const PlanNode& n = plan.nodes[i];
        Transform local{n.position, Quat::Euler(n.rotation), n.scale, n.active};
        if (n.parent < 0) {
            out[i] = local;
            continue;
        }
        const Transform& p = out[size_t(n.parent)];
        // The child's position is a point in the parent's space, so it goes through the parent's
        // scale and rotation too.
        out[i].position = p.Apply(n.position);
        out[i].rotation = p.rotation * local.rotation;
        out[i].scale = {p.scale.x * n.scale.x, p.scale.y * n.scale.y, p.scale.z * n.scale.z};
        // The parent's flag already includes its own ancestors, so one inactive node switches off
        // everything beneath it.
        out[i].active = p.active && n.active;
    }
    return out;
}

// An entry with the right name but not an array of three is passed over, and the fallback is
// returned if no other fits.
Vec3 VecValue(const gloam::PlanComponent& c, const char* name, Vec3 fallback) {
    for (auto& v : c.values)
        if (v.name == name && v.value().is_array() && v.value().size() == 3)
            return {v.value()[0].get<float>(), v.value()[1].get<float>(),
                    v.value()[2].get<float>()};
    return fallback;
}
float FloatValue(const gloam::PlanComponent& c, const char* name, float fallback) {
    for (auto& v : c.values)
        if (v.name == name && v.value().is_number()) return v.value().get<float>();
    return fallback;
}
// Gives the first component of that kind, or null. The pointer leads into the plan and is good
// only while the plan stays unchanged.
const gloam::PlanComponent* Component(const PlanNode& n, const char* kind) {
    for (auto& c : n.components)
        if (c.kind && c.kind->name == kind) return &c;
    return nullptr;
}

// A box or sphere in world space, as the eight corners of its bounds.
struct Shape {
    std::vector<Vec3> corners;
    // The height range in world space; Draw uses it to tell thin slabs from things that stand up.
    float yMin, yMax;
};

// The centre and half extents are in the node's own space. Each corner is transformed separately,
// so a turned box keeps its turned outline in the plan.
Shape BoxShape(const Transform& t, Vec3 center, Vec3 half) {
    Shape s;
    // The limits start the wrong way round so that the first corner replaces both.
    s.yMin = 1e9f;
    s.yMax = -1e9f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sides: i = 5, binary 101, takes +x, -y and +z.
        Vec3 p{center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
               center.z + ((i & 4) ? half.z : -half.z)};
        Vec3 w = t.Apply(p);
        s.corners.push_back(w);
        s.yMin = std::min(s.yMin, w.y);
        s.yMax = std::max(s.yMax, w.y);
    }
    return s;
}

class Canvas {
public:
    Canvas(float minX, float minZ, float maxX, float maxZ, float pxPerMetre)
        : maxX_(maxX), minZ_(minZ), k_(pxPerMetre) {
        // At least one pixel each way, so the buffer is never empty. An area 10 metres wide at 24
        // pixels per metre gives 240 columns.
        w_ = std::max(1, int((maxX - minX) * k_));
        h_ = std::max(1, int((maxZ - minZ) * k_));
        // Three bytes per pixel, row by row from the top, all starting as a dark grey.
        px_.assign(size_t(w_) * size_t(h_) * 3, 18);
    }
    int Width() const { return w_; }
    int Height() const { return h_; }
    const std::vector<uint8_t>& Pixels() const { return px_; }
    // -z, the way levels lead, is up; +x is then on the left, as a player
    // walking up the picture sees it.
    float Px(float x) const { return (maxX_ - x) * k_; }
    // With minZ_ at 2 and 24 pixels per metre, z = 3 falls on row 24.
    float Py(float z) const { return (z - minZ_) * k_; }

    void Blend(int x, int y, Colour c, float a) {
        // Clipping happens here for every drawing method, so shapes may run past the edges of the
        // picture.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 3];
        // Moves each channel the fraction a of the way to the colour: from 200 towards 100 at 0.5
        // gives 150. The subtraction is done in a wider type than a byte, so it may go negative.
        p[0] = uint8_t(p[0] + (c.r - p[0]) * a);
        p[1] = uint8_t(p[1] + (c.g - p[1]) * a);
        p[2] = uint8_t(p[2] + (c.b - p[2]) * a);
    }
    // The convex hull of points (plan metres) filled, and optionally outlined.
    void Polygon(std::vector<Vec3> pts, Colour fill, float alpha, bool outline) {
        std::vector<std::pair<float, float>> q;
        for (auto& p : pts) q.push_back({Px(p.x), Py(p.z)});
        // Taking the hull means the corners can come in any order, and points inside the outline
        // drop out.
        q = Hull(q);
        // A shape seen edge-on has no area in the plan, so neither its fill nor its outline is
        // drawn.
        if (q.size() < 3) return;
        float y0 = 1e9f, y1 = -1e9f;
        for (auto& p : q) y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
        for (int y = std::max(0, int(std::floor(y0))); y <= std::min(h_ - 1, int(std::ceil(y1)));
             ++y) {
            // Each row is sampled at its middle. The hull is convex, so the row crosses it in one
            // span, from lo to hi.
            float fy = float(y) + 0.5f, lo = 1e9f, hi = -1e9f;
            for (size_t i = 0; i < q.size(); ++i) {
                auto a = q[i], b = q[(i + 1) % q.size()];
                // One end counts as on the row and the other must be strictly beyond it, so a
                // corner lying on the row is not missed or doubled. Level edges never pass, which
                // keeps the division below from dividing by zero.
                if ((a.second <= fy && b.second > fy) || (b.second <= fy && a.second > fy)) {
                    float x =
                        a.first + (fy - a.second) / (b.second - a.second) * (b.first - a.first);
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
            // Fills the pixels whose middles lie in the span: from 2.3 to 5.6 that is 2 to 5. A
            // row with no crossing keeps lo above hi and draws nothing.
            for (int x = int(std::floor(lo + 0.5f)); x < int(std::floor(hi + 0.5f)); ++x)
                Blend(x, y, fill, alpha);
        }
        // The outline has the fill's colour at full strength, so a faint zone still shows a clear
        // edge. The index wraps round to close the shape.
        if (outline)
            for (size_t i = 0; i < q.size(); ++i) {
                auto a = q[i], b = q[(i + 1) % q.size()];
                LinePx(a.first, a.second, b.first, b.second, fill, 1.0f, 1);
            }
    }
    void Line(Vec3 a, Vec3 b, Colour c, int width, bool dashed = false) {
        LinePx(Px(a.x), Py(a.z), Px(b.x), Py(b.z), c, 1.0f, width, dashed);
    }
    // The radius is in pixels, so markers keep their size whatever the scale of the map.
    void Disc(Vec3 p, float radiusPx, Colour c, float alpha = 1.0f) {
        float cx = Px(p.x), cy = Py(p.z);
        for (int y = int(cy - radiusPx); y <= int(cy + radiusPx); ++y)
            for (int x = int(cx - radiusPx); x <= int(cx + radiusPx); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radiusPx * radiusPx)
                    Blend(x, y, c, alpha);
    }
    void Star(Vec3 p, float r, Colour c) {
        float cx = Px(p.x), cy = Py(p.z);
        for (int i = 0; i < 5; ++i) {
            float a = float(i) * 2.513274f - 1.570796f, b = float(i + 2) * 2.513274f - 1.570796f;
            LinePx(cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(b),
                   cy + r * std::sin(b), c, 1.0f, 2);
        }
    }

private:
    // Builds the hull as two chains over the sorted points, one going forward and one coming back.
    // The first point is not repeated at the end, so callers must close the outline themselves.
    static std::vector<std::pair<float, float>> Hull(std::vector<std::pair<float, float>> p) {
        std::sort(p.begin(), p.end());
        // The top and bottom corners of an upright box fall on the same spot in the plan; equal
        // points are removed before the chains are built.
        p.erase(std::unique(p.begin(), p.end()), p.end());
        if (p.size() < 3) return p;
        // Positive, zero or negative as the path o, a, b turns one way, runs straight or turns the
        // other. The loops drop a on zero too, so points along a straight edge do not stay.
        auto cross = [](auto o, auto a, auto b) {
            return (a.first - o.first) * (b.second - o.second) -
                   (a.second - o.second) * (b.first - o.first);
        };
        std::vector<std::pair<float, float>> h(2 * p.size());
        size_t k = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
            h[k++] = p[i];
        }
        // The last point is already in h, so the way back starts at the one before it. The limit t
        // stops this chain from removing points of the first.
        for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
            while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
            h[k++] = p[i - 1];
        }
        // The way back ends on the starting point again, and this drops it. Points all in one line
        // come down to two, which Polygon refuses.
        h.resize(k - 1);
        return h;
    }
    void LinePx(float x0, float y0, float x1, float y1, Colour c, float a, int width,
                bool dashed = false) {
        float len = std::hypot(x1 - x0, y1 - y0);
        // Two samples per pixel of length leave no gaps: 10 pixels take 20 steps. At least one
        // step avoids dividing by zero when both ends meet.
        int steps = std::max(1, int(len * 2));
        for (int i = 0; i <= steps; ++i) {
            // Samples 0 to 7 are drawn and 8 to 15 skipped; at two samples per pixel that makes
            // dashes and gaps of about 4 pixels.
            if (dashed && (i / 8) % 2) continue;
            float t = float(i) / float(steps);
            int x = int(x0 + (x1 - x0) * t), y = int(y0 + (y1 - y0) * t);
            // Stamps a square round each sample, one pixel for width 1 and three by three for
            // width 2 or 3. Neighbouring stamps overlap, so a strength below 1 would be laid on
            // several times; the callers pass 1.
            for (int dy = -(width / 2); dy <= width / 2; ++dy)
                for (int dx = -(width / 2); dx <= width / 2; ++dx) Blend(x + dx, y + dy, c, a);
        }
    }
    float maxX_, minZ_, k_;
    int w_ = 1, h_ = 1;
    std::vector<uint8_t> px_;
};

// An empty dataDir or walkthrough means it was not given; RunMap fills both in before drawing.
struct Options {
    std::string scene, out, dataDir, walkthrough;
    float pxPerMetre = 24;
};

// False means the usage text should be shown: for an unknown option, an option with its value
// missing, or a second scene. An option at the very end without its value falls through to the
// last branch, because it starts with dashes.
bool ParseArgs(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool more = i + 1 < args.size();
        if (a == "--out" && more)
            o.out = args[++i];
        else if (a == "--content" && more)
            o.dataDir = args[++i];
        else if (a == "--walkthrough" && more)
            o.walkthrough = args[++i];
        else if (a == "--scale" && more)
            o.pxPerMetre = std::clamp(std::stof(args[++i]), 4.0f, 100.0f);
        else if (o.scene.empty() && a.rfind("--", 0) != 0)
            o.scene = a;
        else
            return false;
    }
    return !o.scene.empty() && !o.out.empty();
}

// A build index, a file name in the scene list's folder, or a path.
std::string ScenePath(const gloam::SceneLoader& loader, const std::string& scene) {
    // A name made only of digits is taken as a build index, even if a file of that name exists.
    if (!scene.empty() && std::all_of(scene.begin(), scene.end(), ::isdigit)) {
        gloam::SceneIndex index;
        std::vector<gloam::SceneProblem> problems;
        index.Read(loader.ScenesDir() + "/index.json", problems);
        if (const std::string* f = index.Find(std::stoi(scene)))
            return loader.ScenesDir() + "/" + *f;
        // The empty path tells RunMap that the list has no scene of that index.
        return "";
    }
    // A path that exists as given wins over a name in the scenes folder.
    if (std::filesystem::exists(scene)) return scene;
    std::string named = loader.ScenesDir() + "/" + scene;
    // The length is tested first so that substr stays in range. "level3" becomes level3.json in
    // the scenes folder; whether it exists shows only when the loader reads it.
    if (named.size() < 5 || named.substr(named.size() - 5) != ".json") named += ".json";
    return named;
}

// The route of a walkthrough: every `go` step's waypoints and point, in order.
std::vector<Vec3> Route(const std::string& path) {
    std::vector<Vec3> out;
    std::string text;
    // An unreadable or malformed walkthrough gives an empty route, and the map is then drawn
    // without one.
    if (!gloam::ReadTextFile(path, text, nullptr, gloam::FileKinds::Walkthrough)) return out;
    // With exceptions turned off, text that is not JSON gives a discarded value, which fails the
    // object test below.
    Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array()) return out;
    auto point = [&](const Json& p) {
        // Points are written as [x, z]; the height is set to 0 because the plan ignores it.
        // Anything of another form is skipped.
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
            out.push_back({p[0].get<float>(), 0, p[1].get<float>()});
    };
    for (const Json& s : doc["steps"]) {
        if (!s.is_object() || !s.contains("go")) continue;
        // The waypoints lie on the way to the step's goal, so they must be added before it for the
        // line to run in walking order.
        if (s.contains("through") && s["through"].is_array())
            for (const Json& p : s["through"]) point(p);
        point(s["go"]);
    }
    return out;
}

// An object reference as a file wrote it: from the scene's roots, or (written in
// a prefab) from that prefab instance's root, "." being the root itself.
int FindPath(const ScenePlan& plan, const gloam::PlanValue& ref) {
    // The result is an index into plan.nodes, or -1 when the value is not text or some part of the
    // path is not found.
    if (!ref.value().is_string()) return -1;
    std::string path = ref.value().get<std::string>();
    const std::vector<int>* level = &plan.roots;
    int found = -1;
    // A leading slash starts the search at the scene's roots, even for a reference written in a
    // prefab.
    if (!path.empty() && path[0] == '/') {
        path.erase(0, 1);
    } else if (ref.scope >= 0) {
        if (path == ".") return ref.scope;
        level = &plan.nodes[size_t(ref.scope)].children;
    }
    for (size_t start = 0;;) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = -1;
        // The loop does not stop at a match, so among siblings of the same name the last one is
        // taken.
        for (int c : *level)
            if (plan.nodes[size_t(c)].name == part) found = c;
        // For "Room/Door", Room is looked up first, its children become the next level, and the
        // search goes on from Door. With no slash left, the node just found is the answer.
        if (found < 0 || slash == std::string::npos) return found;
        level = &plan.nodes[size_t(found)].children;
        start = slash + 1;
    }
}

Vec3 ObjectPosition(const ScenePlan& plan, const std::vector<Transform>& tf,
                    const gloam::PlanValue& ref) {
    int n = FindPath(plan, ref);
    // NaN marks an object that was not found, since any real position could be valid; callers test
    // x with isnan.
    return n < 0 ? Vec3{NAN, NAN, NAN} : tf[size_t(n)].position;
}

const gloam::PlanValue* ScriptValue(const gloam::PlanScript& s, const char* field) {
    for (auto& v : s.values)
        if (v.name == field) return &v;
    return nullptr;
}

// Draws a path for each script that has a "ghost" value leading to an object; the script's class
// decides where the path ends.
void DrawGhostPaths(Canvas& cv, const ScenePlan& plan, const std::vector<Transform>& tf) {
    const Colour c = kZoneColours[int(ZoneKind::Ghost)];
    for (const PlanNode& n : plan.nodes)
        for (const auto& s : n.scripts) {
            if (!s.cls) continue;
            std::string cls = s.cls->name;
            const auto* ghost = ScriptValue(s, "ghost");
            if (!ghost) continue;
            Vec3 from = ObjectPosition(plan, tf, *ghost);
            if (std::isnan(from.x)) continue;
            // Starting from the ghost's own position keeps the axes that the move does not change.
            Vec3 to = from;
            if (cls == "GhostMoveX") {
                const auto* x = ScriptValue(s, "x");
                // The value is a world coordinate that replaces x, not a distance added to it; a
                // missing one counts as 0.
                to.x = x && x->value().is_number() ? x->value().get<float>() : 0;
            } else if (cls == "GhostMoveZ") {
                const auto* z = ScriptValue(s, "z");
                to.z = z && z->value().is_number() ? z->value().get<float>() : 0;
            } else if (cls == "GhostTowards") {
                if (const auto* t = ScriptValue(s, "target")) to = ObjectPosition(plan, tf, *t);
            }
            cv.Disc(from, 5, c);
            // A ghost with no known end, or one that ends where it starts, gets only its own disc.
            if (!std::isnan(to.x) && !(to == from)) {
                cv.Line(from, to, c, 2, true);
                cv.Disc(to, 3, c);
            }
        }
}

// Objects that open, break or swing out of the way: the scripts that do it, and
// what they name as their door or gate. Their colliders are drawn as doors.
std::vector<bool> DoorParts(const ScenePlan& plan) {
    std::vector<bool> door(plan.nodes.size(), false);
    for (size_t i = 0; i < plan.nodes.size(); ++i)
        for (const auto& s : plan.nodes[i].scripts) {
            if (!s.cls) continue;
            ZoneKind k = KindOf(s.cls->name);
            if (k != ZoneKind::Opener && k != ZoneKind::Breaker && k != ZoneKind::Portal) continue;
            // Levers and dogs act on something else, so their own object is not marked, only what
            // they name below.
            if (s.cls->name != "Lever" && s.cls->name.rfind("Dog", 0) != 0) door[i] = true;
            for (const char* f : {"Door", "Wardrobe", "usa", "Usa2", "Col"})
                if (const auto* v = ScriptValue(s, f))
                    if (int n = FindPath(plan, *v); n >= 0) door[size_t(n)] = true;
        }
    // Children of a door count as door too. This needs its own pass, after the first, because a
    // script can name a node that comes earlier in the list.
    for (size_t i = 0; i < plan.nodes.size(); ++i)  // parents come first
        if (int p = plan.nodes[i].parent; p >= 0 && door[size_t(p)]) door[i] = true;
    return door;
}

// The bounds of each model file the plan names, read once; files that cannot
// be read are left out (`gloam validate` says why).
class ModelBounds {
public:
    explicit ModelBounds(std::string contentDir) : dir_(std::move(contentDir)) {}
    // Gives the bounds of the component's model, or null when it names no file or the file gave no
    // geometry. The pointer stays good as more models are read, because a map does not move its
    // entries.
    const gloam::ModelData* Of(const gloam::PlanComponent& c) {
        for (auto& v : c.values) {
            if (v.name != "file" || !v.value().is_string()) continue;
            // The entry is made before the file is read, so a file that fails is remembered as
            // well and not tried again for each node that uses it.
            auto [it, fresh] = read_.try_emplace(v.value().get<std::string>());
            if (fresh) {
                std::string why;
                // Empty indices are the mark of failure; clearing them covers a load that failed
                // after filling in part of the data.
                if (!gloam::LoadContentModel(dir_, it->first, it->second, why))
                    it->second.indices.clear();
            }
            return it->second.indices.empty() ? nullptr : &it->second;
        }
        return nullptr;
    }

private:
    std::string dir_;
    std::map<std::string, gloam::ModelData> read_;
};

bool Draw(const ScenePlan& plan, const std::vector<Vec3>& route, const Options& o) {
    std::vector<Transform> tf = WorldTransforms(plan);
    std::vector<bool> doorPart = DoorParts(plan);
    ModelBounds modelBounds(o.dataDir);
    std::vector<Shape> solids, floors, doors, models;
    std::vector<std::pair<Shape, ZoneKind>> zones;
    std::vector<std::pair<Vec3, bool>> stars;
    // The limits start the wrong way round, so the first corner sets them, and the test after the
    // loop can tell when there was none.
    float minX = 1e9f, minZ = 1e9f, maxX = -1e9f, maxZ = -1e9f;
    for (size_t i = 0; i < plan.nodes.size(); ++i) {
        const PlanNode& n = plan.nodes[i];
        const Transform& t = tf[i];
        if (const auto* c = Component(n, "box_collider")) {
            Shape s = BoxShape(t, VecValue(*c, "center", {}),
                               VecValue(*c, "halfExtents", {0.5f, 0.5f, 0.5f}));
            if (!t.active) continue;
            // Thin slabs are floors and ceilings; the rest stands in the way.
            (s.yMax - s.yMin < 0.25f ? floors : doorPart[i] ? doors : solids).push_back(s);
            for (auto& p : s.corners)
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z),
                maxZ = std::max(maxZ, p.z);
        }
        if (const auto* c = Component(n, "model"); c && t.active)
            if (const gloam::ModelData* d = modelBounds.Of(*c)) {
                // The model's bounds are in its own space, so they go through the node's transform
                // just as a collider's box does.
                models.push_back(BoxShape(t, d->Centre(), (d->boundsMax - d->boundsMin) * 0.5f));
                for (auto& p : models.back().corners)
                    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x),
                    minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
            }
        ZoneKind kind = ZoneKind::Other;
        int best = int(ZoneKind::Other);
        // The smallest value of the enum wins when an object has several scripts: Take... (Pickup,
        // 1) beats Star (6). The order of ZoneKind is therefore also an order of importance.
        for (const auto& s : n.scripts)
            if (s.cls) best = std::min(best, int(KindOf(s.cls->name)));
        kind = ZoneKind(best);
        if (const auto* z = Component(n, "zone"))
            zones.push_back({BoxShape(t, VecValue(*z, "center", {}),
                                      VecValue(*z, "halfExtents", {0.5f, 0.5f, 0.5f})),
                             kind});
        for (const char* k : {"sphere_zone", "capsule_zone"})
            if (const auto* z = Component(n, k)) {
                // Height does not show from above, so only the x and z scales count, and the
                // larger is used: radius 0.5 at scale (2, 5, 3) gives 1.5.
                float r = FloatValue(*z, "radius", 0.5f) * std::max(t.scale.x, t.scale.z);
                Vec3 c = t.Apply(VecValue(*z, "center", {}));
                // The centre and radius are already in world units, so the box is built with no
                // rotation and unit scale; the node's own transform would apply them twice. The
                // zone appears as the square around its circle.
                zones.push_back(
                    {BoxShape({c, Quat::Identity(), {1, 1, 1}, t.active}, {}, {r, r, r}), kind});
            }
        if (n.FindScript("Star")) stars.push_back({t.position, t.active});
    }
    // Only colliders and models widen the area, so a scene with zones alone ends here. Zones
    // reaching past the area are clipped by the canvas.
    if (minX > maxX) return false;
    const float margin = 1.5f;
    // The margin goes on all four sides; at 24 pixels per metre it is 36 pixels.
    Canvas cv(minX - margin, minZ - margin, maxX + margin, maxZ + margin, o.pxPerMetre);
    // From here the order of drawing is the order of layers: floors first, since they lie under
    // almost everything and would hide it if drawn later.
    for (auto& s : floors) cv.Polygon(s.corners, {52, 48, 44}, 1.0f, false);
    for (auto& s : solids) cv.Polygon(s.corners, {205, 200, 190}, 1.0f, false);
    for (auto& s : doors) cv.Polygon(s.corners, {150, 90, 40}, 1.0f, false);
    for (auto& s : models) cv.Polygon(s.corners, {90, 150, 175}, 0.6f, true);
    for (auto& [s, k] : zones) cv.Polygon(s.corners, kZoneColours[int(k)], 0.35f, true);
    DrawGhostPaths(cv, plan, tf);
    for (auto& [p, active] : stars) cv.Star(p, 9, kZoneColours[int(ZoneKind::Star)]);
    // The player's start and facing (yaw 0 faces +z).
    for (size_t i = 0; i < plan.nodes.size(); ++i)
        if (plan.nodes[i].tag == "Player" && plan.nodes[i].parent < 0) {
            Vec3 p = tf[i].position, f = tf[i].rotation * Vec3{0, 0, 1};
            cv.Disc(p, 6, {255, 255, 255});
            cv.Line(p, p + f * 0.9f, {255, 255, 255}, 3);
        }
    // Written as i + 1 < size because size() - 1 would wrap to a huge number for an empty route.
    for (size_t i = 0; i + 1 < route.size(); ++i)
        cv.Line(route[i], route[i + 1], {255, 90, 200}, 2);
    for (auto& p : route) cv.Disc(p, 3, {255, 90, 200});
    std::vector<uint8_t> png;
    std::string error;
    if (!gloam::EncodePng(cv.Pixels().data(), cv.Width(), cv.Height(), png, &error)) {
        std::fprintf(stderr, "gloam map: %s\n", error.c_str());
        return false;
    }
    if (!gloam::WriteWholeFile(o.out, {gloam::Bytes(png)}, &error)) {
        std::fprintf(stderr, "gloam map: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Returns 2 for a wrong command line, 1 when the scene cannot be read or drawn, and 0 once the
// picture is written.
int RunMap(const std::vector<std::string>& args) {
    Options o;
    if (!ParseArgs(args, o)) {
        std::fprintf(
            stderr,
            "usage: gloam map SCENE --out FILE.png [--content DIR] [--walkthrough FILE] "
            "[--scale PX_PER_METRE]\n  SCENE: a build index, a scene file name or a path\n");
        return 2;
    }
    // A scene file named by its path is drawn with the prefabs and walkthrough
    // of the content it lies in, as `gloam validate` checks it.
    if (o.dataDir.empty() && std::filesystem::is_regular_file(o.scene))
        o.dataDir = gloam::ContentFolderOf(o.scene);
    // The fallback when --content was not given and the scene's own path led to no content folder.
    if (o.dataDir.empty()) o.dataDir = gloam::ContentDir();
    gloam::SceneLoader loader(o.dataDir);
    std::string path = ScenePath(loader, o.scene);
    gloam::ScenePlan plan;
    std::vector<gloam::SceneProblem> problems;
    // The empty path is tested first so that the loader is not asked to read it.
    if (path.empty() || !loader.Prepare(path, plan, problems)) {
        std::fprintf(stderr, "gloam map: cannot read scene '%s'\n", o.scene.c_str());
        for (auto& p : problems) std::fprintf(stderr, "%s\n", p.Line().c_str());
        return 1;
    }
    // By default the walkthrough has the scene file's name: level3.json is looked for in the
    // walkthroughs folder. If it is not there, only the route is missing from the map.
    if (o.walkthrough.empty()) {
        std::string stem = std::filesystem::path(path).stem().string();
        o.walkthrough = o.dataDir + "/walkthroughs/" + stem + ".json";
    }
    if (!Draw(plan, Route(o.walkthrough), o)) {
        std::fprintf(stderr, "gloam map: nothing to draw in '%s'\n", path.c_str());
        return 1;
    }
    return 0;
}

// Registers the command during static initialisation; the variable itself is not read.
[[maybe_unused]] const bool registered = gloam::app::RegisterCommand(
    {"map", "draw a level from above into a PNG (walls, props, zones, ghosts, route)", &RunMap});

}  // namespace
