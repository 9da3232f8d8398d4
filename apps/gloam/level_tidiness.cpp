#include "level_tidiness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/scene/loader.h"
#include "level_geometry.h"

namespace gloam::levels {
namespace {

using nlohmann::json;

// Prefabs that are not set dressing: the player, the screen, the ghosts
// (they float by nature) and the rooms' own walls, which the others stand on.
bool Dressing(const std::string& prefab) {
    if (prefab.empty()) return false;
    for (const char* not_ : {"player", "hud", "look_field", "prompt", "menu_button", "wall",
                             "confirm_panel", "settings_panel"})
        if (prefab == not_) return false;
    return prefab.rfind("ghost", 0) != 0 && prefab.rfind("rooms/", 0) != 0;
}

std::string Metres(float m) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f m", double(m));
    return b;
}

class Tidiness {
public:
    explicit Tidiness(const ScenePlan& plan) : plan_(plan), g_(plan) { FindPieces(); }

    std::vector<std::string> Run() {
        if (g_.Player() >= 0) {  // the menu and the ending are views, not places walked
            Overlaps();
            Floating();
        }
        Titles();
        return std::move(out_);
    }

private:
    // The pieces a designer placed: outermost instances of dressing prefabs
    // (props, doors, chests, levers, keys) and root objects built in the scene
    // with meshes of their own; everything under a canvas is the screen's.
    void FindPieces() {
        piece_.assign(plan_.nodes.size(), -1);
        for (size_t i = 0; i < plan_.nodes.size(); ++i) {
            const PlanNode& n = plan_.nodes[i];
            int parentPiece = n.parent >= 0 ? piece_[size_t(n.parent)] : -1;
            bool screen = ComponentOf(n, "canvas") || (n.parent >= 0 && screen_[size_t(n.parent)]);
            screen_.push_back(screen);
            if (screen || Excluded(int(i))) {
                piece_[i] = -2;  // neither dressing nor a wall
                continue;
            }
            if (parentPiece != -1) {
                piece_[i] = parentPiece;
                continue;
            }
            if (Dressing(n.prefab) || (n.parent < 0 && n.prefab.empty())) piece_[i] = int(i);
        }
    }

    bool Excluded(int node) const {
        for (int n = node; n >= 0; n = plan_.nodes[size_t(n)].parent) {
            const std::string& p = plan_.nodes[size_t(n)].prefab;
            if (p == "player" || p == "hud" || p.rfind("ghost", 0) == 0) return true;
        }
        return false;
    }

    int PieceOf(int node) const { return piece_[size_t(node)]; }
    bool IsProp(int piece) const {
        return piece >= 0 && plan_.nodes[size_t(piece)].prefab.rfind("props/", 0) == 0;
    }
    // What a collider belongs to, as the message names it.
    std::string Name(int node) const {
        int p = PieceOf(node);
        return "'" + g_.PathOf(p >= 0 ? p : node) + "'";
    }

    void Report(int piece, const std::string& what) {
        const PlanNode& n = plan_.nodes[size_t(piece)];
        out_.push_back(plan_.files[size_t(n.file)] + ": " + n.pointer + ": " + what);
    }

    static bool Near(const OrientedBox& a, const OrientedBox& b) {
        Vec3 al = a.Lo(), ah = a.Hi(), bl = b.Lo(), bh = b.Hi();
        return al.x < bh.x && bl.x < ah.x && al.y < bh.y && bl.y < ah.y && al.z < bh.z &&
               bl.z < ah.z;
    }

    // How far collider i, a prop's, passes into collider j of another prop or a
    // wall; 0 for a pair not to look at (each pair of props is looked at once).
    float PassesInto(size_t i, size_t j) const {
        const auto& cs = g_.Colliders();
        if (i == j || cs[j].body) return 0;
        int pi = PieceOf(cs[i].node), pj = PieceOf(cs[j].node);
        if (pj == pi || pj == -2 || (IsProp(pj) && j < i) || !Near(cs[i], cs[j])) return 0;
        return Penetration(cs[i], cs[j]);
    }

    // A prop's colliders against the other props' and against the walls.
    void Overlaps() {
        const auto& cs = g_.Colliders();
        std::vector<std::pair<int, int>> said;  // pieces or wall nodes, once a pair
        for (size_t i = 0; i < cs.size(); ++i) {
            int pi = PieceOf(cs[i].node);
            if (!IsProp(pi) || cs[i].body) continue;
            for (size_t j = 0; j < cs.size(); ++j) {
                float depth = PassesInto(i, j);
                if (depth <= kTidySlack) continue;
                int pj = PieceOf(cs[j].node);
                int other = pj >= 0 ? pj : cs[j].node;
                if (std::find(said.begin(), said.end(), std::pair{pi, other}) != said.end())
                    continue;
                said.emplace_back(pi, other);
                Report(pi, "'" + g_.PathOf(pi) + "' passes " + Metres(depth) + " into " +
                               Name(cs[j].node));
            }
        }
    }

    // Each piece stands on what is under it, unless it is marked as hung.
    void Floating() {
        const auto& ms = g_.Meshes();
        std::vector<int> seen;
        for (size_t k = 0; k < ms.size(); ++k) {
            int p = PieceOf(ms[k].node);
            if (p < 0 || plan_.nodes[size_t(p)].hung) continue;
            if (std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
            seen.push_back(p);
            StandsOnSomething(p);
        }
    }

    void StandsOnSomething(int piece) {
        const auto& ms = g_.Meshes();
        float bottom = 1e30f;
        for (const OrientedBox& m : ms)
            if (PieceOf(m.node) == piece && !HungPart(m.node, piece))
                bottom = std::min(bottom, m.Lo().y);
        if (bottom > 1e29f) return;
        // The footprint of what reaches down to the bottom (legs, not the top).
        Vec3 lo{1e30f, 0, 1e30f}, hi{-1e30f, 0, -1e30f};
        for (const OrientedBox& m : ms) {
            if (PieceOf(m.node) != piece || m.Lo().y > bottom + kTidySlack) continue;
            lo = {std::min(lo.x, m.Lo().x), 0, std::min(lo.z, m.Lo().z)};
            hi = {std::max(hi.x, m.Hi().x), 0, std::max(hi.z, m.Hi().z)};
        }
        float top = -1e30f;
        int under = -1;
        auto consider = [&](const OrientedBox& b) {
            int p = PieceOf(b.node);
            if (p == piece || p == -2) return;
            Vec3 bl = b.Lo(), bh = b.Hi();
            if (bh.y > bottom + kTidySlack || bh.y <= top) return;
            if (bl.x >= hi.x - 0.005f || bh.x <= lo.x + 0.005f || bl.z >= hi.z - 0.005f ||
                bh.z <= lo.z + 0.005f)
                return;
            top = bh.y;
            under = b.node;
        };
        for (const OrientedBox& b : g_.Colliders()) consider(b);
        for (const OrientedBox& b : ms) consider(b);
        if (under < 0)
            Report(piece, "'" + g_.PathOf(piece) +
                              "' has nothing under it (mark it \"hung\" if it hangs)");
        else if (bottom - top > kTidySlack)
            Report(piece, "'" + g_.PathOf(piece) + "' floats " + Metres(bottom - top) + " above " +
                              Name(under) + " (mark it \"hung\" if it hangs)");
    }

    // A part of a piece marked as hung on its own (a lamp on a post's arm).
    bool HungPart(int node, int piece) const {
        for (int n = node; n >= 0 && n != piece; n = plan_.nodes[size_t(n)].parent)
            if (plan_.nodes[size_t(n)].hung) return true;
        return false;
    }

    struct Rect {
        float x0, y0, x1, y1;
        bool Overlaps(const Rect& o) const {
            return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
        }
    };

    // The words shown over the first view: the level's name (the HUD's Title),
    // or in a scene without a player every line a canvas fades in.
    void Titles() {
        int camera = g_.Camera();
        if (camera < 0)
            for (size_t i = 0; i < plan_.nodes.size() && camera < 0; ++i)
                if (ComponentOf(plan_.nodes[i], "camera")) camera = int(i);
        if (camera < 0) return;
        for (size_t i = 0; i < plan_.nodes.size(); ++i) {
            const PlanNode& n = plan_.nodes[i];
            const PlanComponent* text = ComponentOf(n, "text");
            const PlanComponent* anim = ComponentOf(n, "animator");
            if (!text || !anim || !FieldOf(*anim, "playOnCreate")) continue;
            bool title =
                n.name == "Title" && n.parent >= 0 && plan_.nodes[size_t(n.parent)].prefab == "hud";
            if (g_.Player() >= 0 ? !title : !screen_[i]) continue;
            Words(int(i), *text, camera);
        }
    }

    // Where the words are drawn, in the canvas's 1280 by 720 reference pixels
    // (y upward): the width their letters take, at most the element's.
    static Rect WordsRect(const PlanNode& n, const PlanComponent& text) {
        const json* t = FieldOf(text, "text");
        std::string s = t && t->is_string() ? t->get<std::string>() : "";
        float px = NumberOr(FieldOf(text, "fontSize"), 24);
        Vec3 size{1000, px, 0};
        if (const PlanComponent* e = ComponentOf(n, "ui_element"))
            size = VecOr(FieldOf(*e, "size"), size);
        float w = std::min(size.x, 0.56f * px * float(s.size()));
        float h = std::min(size.y, px);
        return {n.position.x - w / 2, n.position.y - h / 2, n.position.x + w / 2,
                n.position.y + h / 2};
    }

    // The start camera as a 1280 by 720 screen sees the world.
    struct View {
        Pose eye;
        Quat inv;
        float tanX = 1, tanY = 1, reach = 20;
        bool ToScreen(Vec3 p, Vec2& out) const {
            Vec3 v = inv * (p - eye.pos);
            if (v.z < 0.1f) return false;
            out = {640 + 640 * v.x / (v.z * tanX), 360 + 360 * v.y / (v.z * tanY)};
            return true;
        }
    };

    View ViewFrom(int camera) const {
        View v;
        v.eye = g_.PoseOf(camera);
        v.inv = v.eye.rot.Inverse();
        const PlanComponent* cam = ComponentOf(plan_.nodes[size_t(camera)], "camera");
        v.tanY = std::tan(NumberOr(FieldOf(*cam, "fieldOfView"), 60) * kDegToRad * 0.5f);
        v.tanX = v.tanY * 1280.0f / 720.0f;
        // Beyond where the fog leaves a quarter of the light, nothing glares.
        v.reach = 1.386f / std::max(0.01f, NumberOr(FieldOf(*cam, "fogDensity"), 0.07f));
        return v;
    }

    // Whether the start camera sees `p` (of the object `self`): near enough, no wall between.
    bool Seen(const View& view, Vec3 p, int self) const {
        Vec3 d = p - view.eye.pos;
        float dist = d.Length();
        if (dist > view.reach) return false;
        d = d * (1.0f / dist);
        for (const OrientedBox& b : g_.Colliders()) {
            if (b.body || g_.Under(b.node, g_.Player()) || SamePiece(b.node, self)) continue;
            float t = RayHit(b, view.eye.pos, d);
            if (t >= 0 && t < dist - 0.05f) return false;
        }
        return true;
    }

    // Where a mesh shows on the screen; false when part of it is behind the eye.
    static bool ScreenRectOf(const View& view, const OrientedBox& m, Rect& r) {
        r = {1e30f, 1e30f, -1e30f, -1e30f};
        for (int k = 0; k < 8; ++k) {
            Vec3 c = m.centre + m.axis[0] * (k & 1 ? m.half.x : -m.half.x) +
                     m.axis[1] * (k & 2 ? m.half.y : -m.half.y) +
                     m.axis[2] * (k & 4 ? m.half.z : -m.half.z);
            Vec2 s;
            if (!view.ToScreen(c, s)) return false;
            r = {std::min(r.x0, s.x), std::min(r.y0, s.y), std::max(r.x1, s.x),
                 std::max(r.y1, s.y)};
        }
        return true;
    }

    void Words(int node, const PlanComponent& text, int camera) {
        const PlanNode& n = plan_.nodes[size_t(node)];
        Rect words = WordsRect(n, text);
        View view = ViewFrom(camera);
        for (size_t i = 0; i < plan_.nodes.size(); ++i) {
            if (!g_.ActiveAtLoad(int(i)) || screen_[i] || !ComponentOf(plan_.nodes[i], "light"))
                continue;
            Vec3 at = g_.PoseOf(int(i)).pos;
            Vec2 s;
            if (view.ToScreen(at, s) && words.Overlaps({s.x, s.y, s.x, s.y}) &&
                Seen(view, at, int(i)))
                Glare(node, n, int(i));
        }
        for (const OrientedBox& m : g_.Meshes()) {
            const PlanComponent* mesh = ComponentOf(plan_.nodes[size_t(m.node)], "mesh");
            Vec3 e = VecOr(FieldOf(*mesh, "emissive"), {});
            if (std::max({e.x, e.y, e.z}) < kBright || screen_[size_t(m.node)]) continue;
            Rect r;
            if (ScreenRectOf(view, m, r) && words.Overlaps(r) && Seen(view, m.centre, m.node))
                Glare(node, n, m.node);
        }
    }

    bool SamePiece(int a, int b) const {
        int pa = PieceOf(a), pb = PieceOf(b);
        if (pa >= 0 && pa == pb) return true;
        int ra = a, rb = b;
        while (plan_.nodes[size_t(ra)].parent >= 0) ra = plan_.nodes[size_t(ra)].parent;
        while (plan_.nodes[size_t(rb)].parent >= 0) rb = plan_.nodes[size_t(rb)].parent;
        return ra == rb;
    }

    // Once for each thing placed behind the words (a lamp's bulb and its light are one).
    void Glare(int node, const PlanNode& n, int behind) {
        int root = PieceOf(behind) >= 0 ? PieceOf(behind) : behind;
        while (plan_.nodes[size_t(root)].parent >= 0) root = plan_.nodes[size_t(root)].parent;
        if (std::find(glared_.begin(), glared_.end(), std::pair{node, root}) != glared_.end())
            return;
        glared_.emplace_back(node, root);
        std::string what = "'" + g_.PathOf(behind) + "'";
        const json* t = FieldOf(*ComponentOf(n, "text"), "text");
        Report(node, "\"" + (t && t->is_string() ? t->get<std::string>() : n.name) +
                         "\" is written over the light or glow of " + what +
                         " as the first view shows it: move the words or what is behind them");
    }

    static constexpr float kBright = 0.2f;  // emissive strength that shows through words

    const ScenePlan& plan_;
    LevelGeometry g_;
    std::vector<int> piece_;  // -1: none, -2: the screen, the player or a ghost
    std::vector<bool> screen_;
    std::vector<std::pair<int, int>> glared_;  // words, what lies behind them
    std::vector<std::string> out_;
};

std::vector<std::string> ReadUntidyList(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

}  // namespace

std::vector<std::string> CheckTidiness(const ScenePlan& plan) {
    return Tidiness(plan).Run();
}

bool ListedUntidy(const std::string& contentDir, const std::string& sceneFile) {
    std::vector<std::string> untidy =
        ReadUntidyList(SceneLoader(contentDir).ScenesDir() + "/untidy.txt");
    return std::find(untidy.begin(), untidy.end(), sceneFile) != untidy.end();
}

TidyResult CheckTidiness(const std::string& contentDir, const std::vector<std::string>& files) {
    TidyResult r;
    SceneLoader loader(contentDir);
    std::vector<std::string> paths = files;
    bool all = files.empty();
    if (all) {
        SceneIndex index;
        std::vector<SceneProblem> ignored;  // the scene check reports them
        if (index.Read(loader.ScenesDir() + "/index.json", ignored))
            for (auto& [b, f] : index.scenes) paths.push_back(loader.ScenesDir() + "/" + f);
    }
    std::string listPath = loader.ScenesDir() + "/untidy.txt";
    std::vector<std::string> untidy = ReadUntidyList(listPath);
    for (const std::string& path : paths) {
        ScenePlan plan;
        std::vector<SceneProblem> ignored;  // the scene check reports them
        if (!loader.Prepare(path, plan, ignored)) continue;
        std::string name = std::filesystem::path(path).filename().string();
        bool listed = std::find(untidy.begin(), untidy.end(), name) != untidy.end();
        std::vector<std::string> found = CheckTidiness(plan);
        auto& to = listed ? r.warnings : r.errors;
        to.insert(to.end(), found.begin(), found.end());
        if (listed && found.empty())
            r.errors.push_back(listPath + ": " + name +
                               " is dressed clean now: take it off the list");
    }
    return r;
}

}  // namespace gloam::levels
