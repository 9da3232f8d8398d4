/*
 * Reduces level scenes to lists of room and prop positions and counts how much two such lists have
 * in common. CompareLevels prepares the scenes of the index, LayoutOf turns those with a player
 * into a LevelLayout, and Compare scores the pairs. Positions are taken relative to the player's
 * start or to a room, so where a level sits in the world does not matter. The limits are applied
 * by the Likeness methods, and CheckAgainstKnown sets their verdict against the pairs ReadPairList
 * has read.
 */
#include "level_similarity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/scene/loader.h"
#include "level_geometry.h"

namespace gloam::levels {
namespace {

constexpr float kSame = 0.25f;  // metres: two values are the same to 0.5 m
constexpr float kRoomShare = 0.25f, kPropShare = 0.2f, kLayoutShare = 0.5f;

bool Same(Vec3 a, Vec3 b) {
    return std::fabs(a.x - b.x) <= kSame && std::fabs(a.y - b.y) <= kSame &&
           std::fabs(a.z - b.z) <= kSame;
}

bool IsRoom(const PlanNode& n) {
    return n.prefab == "rooms/room" || n.prefab == "rooms/corridor";
}

// A prop that is only a sound source's body (a ticking clock, a humming boiler).
bool OnlyHeard(const LevelGeometry& g, int node) {
    // Starting at the node itself relies on the plan listing a parent before its children.
    for (size_t i = size_t(node); i < g.plan().nodes.size(); ++i)
        if (g.Under(int(i), node) && ComponentOf(g.plan().nodes[i], "sound_source")) return true;
    return false;
}

// Pairs items of two lists one to one (first come, first paired); the count paired.
template <class T, class Match>
int Paired(const std::vector<T>& a, const std::vector<T>& b, Match match) {
    // A taken item of `b` cannot match again, so three equal tables against one count as 1, not 3.
    std::vector<bool> used(b.size());
    int n = 0;
    for (const T& x : a)
        for (size_t j = 0; j < b.size(); ++j)
            if (!used[j] && match(x, b[j])) {
                used[j] = true;
                ++n;
                break;
            }
    return n;
}

bool Over(int shared, int of, float share) {
    // The limit itself still passes: with a share of 0.25, 2 of 8 is not over and 3 of 8 is. An
    // empty list is not over either.
    return of > 0 && float(shared) > share * float(of);
}

std::string Ratio(int n, int of) {
    return std::to_string(n) + "/" + std::to_string(of);
}

struct Floor {
    Vec3 lo, hi, centre;
};

// The rooms, and the floor each encloses in world terms.
void Rooms(const LevelGeometry& g, Vec3 start, LevelLayout& out, std::vector<Floor>& floors) {
    for (size_t i = 0; i < g.plan().nodes.size(); ++i) {
        if (!IsRoom(g.plan().nodes[i])) continue;
        const Pose& p = g.PoseOf(int(i));
        OrientedBox inner;
        inner.centre = p.pos;
        // The pose's scale is taken as the room's full inner size, hence the halves.
        inner.half = Scale(p.scale, {0.5f, 0.5f, 0.5f});
        inner.axis[0] = p.rot * Vec3{1, 0, 0};
        inner.axis[1] = p.rot * Vec3{0, 1, 0};
        inner.axis[2] = p.rot * Vec3{0, 0, 1};
        // The size is the box's extent along the world's axes, so a 4 by 6 m room turned a quarter
        // about y measures 6 by 4 and differs from an unturned one. `floors` keeps world
        // coordinates, because RoomOf compares it with world positions.
        out.rooms.push_back({g.PathOf(int(i)), p.pos - start, inner.Hi() - inner.Lo()});
        floors.push_back({inner.Lo(), inner.Hi(), p.pos});
    }
}

// The room a point stands in, or the one whose floor is nearest; -1 with none.
int RoomOf(const std::vector<Floor>& floors, Vec3 at) {
    int best = -1;
    float bestDistance = 1e30f;
    for (size_t r = 0; r < floors.size(); ++r) {
        const Floor& f = floors[r];
        // Zero while the point lies within the floor's span on that axis, otherwise the distance
        // to the nearer edge.
        float dx = std::max({f.lo.x - at.x, 0.0f, at.x - f.hi.x});
        float dz = std::max({f.lo.z - at.z, 0.0f, at.z - f.hi.z});
        // Adds 16 to the squared distance, so a room 3 m aside on the same storey (9) wins over
        // one straight above or below (16), but one 5 m aside (25) does not.
        float dy = std::fabs(at.y - f.centre.y) > 4 ? 4.0f : 0.0f;  // another storey
        float d = dx * dx + dz * dz + dy * dy;
        // Being strict, this keeps the earlier room on a tie, for instance where two floors
        // overlap.
        if (d < bestDistance) bestDistance = d, best = int(r);
    }
    return best;
}

}  // namespace

LevelLayout LayoutOf(const ScenePlan& plan, const std::string& file) {
    LevelGeometry g(plan);
    LevelLayout out;
    out.file = file;
    // Without a player, positions count from the world's origin.
    Vec3 start = g.Player() >= 0 ? g.PoseOf(g.Player()).pos : Vec3{};
    std::vector<Floor> floors;
    // Must come before the props, which look up their room in `floors`.
    Rooms(g, start, out, floors);
    for (size_t i = 0; i < plan.nodes.size(); ++i) {
        const PlanNode& n = plan.nodes[i];
        if (n.prefab.rfind("props/", 0) != 0 || OnlyHeard(g, int(i))) continue;
        Vec3 at = g.PoseOf(int(i)).pos;
        int room = RoomOf(floors, at);
        Vec3 origin = room >= 0 ? floors[size_t(room)].centre : start;
        // Dropping the six characters of "props/" leaves the kind, "table" from "props/table". The
        // offset stays along the world's axes and is not turned with the room.
        out.props.push_back({g.PathOf(int(i)), n.prefab.substr(6), at - origin});
    }
    return out;
}

Likeness Compare(const LevelLayout& a, const LevelLayout& b) {
    Likeness l;
    l.a = a.file;
    l.b = b.file;
    l.roomsA = int(a.rooms.size());
    l.roomsB = int(b.rooms.size());
    l.propsA = int(a.props.size());
    l.propsB = int(b.props.size());
    using Room = LevelLayout::Room;
    auto sameRoom = [](const Room& x, const Room& y) {
        return Same(x.at, y.at) && Same(x.size, y.size);
    };
    l.sharedRooms = Paired(a.rooms, b.rooms, sameRoom);
    l.sharedProps =
        Paired(a.props, b.props, [](const LevelLayout::Prop& x, const LevelLayout::Prop& y) {
            return x.kind == y.kind && Same(x.at, y.at);
        });
    const LevelLayout& small = a.rooms.size() <= b.rooms.size() ? a : b;
    // Compares addresses to pick whichever layout `small` is not; with equal room counts `small`
    // is `a`.
    const LevelLayout& large = &small == &a ? b : a;
    l.smallerRooms = int(small.rooms.size());
    // Unlike Paired, this lets several rooms of the smaller level match the same room of the
    // larger.
    auto alike = [&](const Room& x) {
        return std::any_of(large.rooms.begin(), large.rooms.end(),
                           [&](const Room& y) { return sameRoom(x, y); });
    };
    auto alikeMirrored = [&](const Room& x) {
        Room m = x;
        // Mirroring moves the place but leaves the size as it is: a room at x = 3 is looked for at
        // x = -3.
        m.at.x = -m.at.x;
        return std::any_of(large.rooms.begin(), large.rooms.end(),
                           [&](const Room& y) { return sameRoom(m, y); });
    };
    int asBuilt = int(std::count_if(small.rooms.begin(), small.rooms.end(), alike));
    int mirrored = int(std::count_if(small.rooms.begin(), small.rooms.end(), alikeMirrored));
    // The whole level is taken one way or the other, so the two counts are not added; on a tie it
    // counts as built.
    l.placedAlike = std::max(asBuilt, mirrored);
    l.mirrored = mirrored > asBuilt;
    return l;
}

bool Likeness::TooManyRooms() const {
    // Either level over the limit is enough, so a small level repeated inside a large one is
    // caught: 3 shared rooms are over a quarter of 8 though not of 26.
    return Over(sharedRooms, roomsA, kRoomShare) || Over(sharedRooms, roomsB, kRoomShare);
}

bool Likeness::TooManyProps() const {
    return Over(sharedProps, propsA, kPropShare) || Over(sharedProps, propsB, kPropShare);
}

bool Likeness::SameLayout() const {
    // Exactly half is still allowed: 4 of 8 passes, 5 of 8 does not.
    return Over(placedAlike, smallerRooms, kLayoutShare);
}

std::string Likeness::Line() const {
    std::string s = a + " " + b + ": rooms " + Ratio(sharedRooms, roomsA) + " " +
                    Ratio(sharedRooms, roomsB) + (TooManyRooms() ? " (over a quarter)" : "") +
                    ", props " + Ratio(sharedProps, propsA) + " " + Ratio(sharedProps, propsB) +
                    (TooManyProps() ? " (over a fifth)" : "") + ", placed alike " +
                    Ratio(placedAlike, smallerRooms) + (mirrored ? " mirrored" : "") +
                    (SameLayout() ? " (over half)" : "");
    return s;
}

std::vector<Likeness> CompareLevels(const std::string& contentDir) {
    SceneLoader loader(contentDir);
    SceneIndex index;
    std::vector<SceneProblem> problems;  // the scene check reports them
    std::vector<Likeness> out;
    // An unreadable index gives an empty result, the same as a list without levels.
    if (!index.Read(loader.ScenesDir() + "/index.json", problems)) return out;
    std::vector<LevelLayout> levels;
    for (auto& [b, file] : index.scenes) {
        ScenePlan plan;
        if (!loader.Prepare(loader.ScenesDir() + "/" + file, plan, problems)) continue;
        if (LevelGeometry(plan).Player() < 0) continue;  // the menu, the ending
        levels.push_back(LayoutOf(plan, file));
    }
    // Starting at i + 1 gives each pair once and no level against itself: three levels make three
    // pairs.
    for (size_t i = 0; i < levels.size(); ++i)
        for (size_t j = i + 1; j < levels.size(); ++j) out.push_back(Compare(levels[i], levels[j]));
    return out;
}

std::vector<std::pair<std::string, std::string>> ReadPairList(const std::string& path,
                                                              std::string& error) {
    std::vector<std::pair<std::string, std::string>> out;
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the list";
        return out;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // With no '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string a, b, more;
        // Blank and comment-only lines are skipped but still counted, so `n` matches the line in
        // the file.
        if (!(words >> a)) continue;
        if (!(words >> b) || (words >> more)) {
            error = path + ":" + std::to_string(n) + ": expected two scene files";
            // One bad line discards the pairs read so far. `error` is left untouched on success,
            // so pass it in empty to tell a failure from an empty list.
            return {};
        }
        out.emplace_back(a, b);
    }
    return out;
}

std::vector<std::string> CheckAgainstKnown(
    const std::vector<Likeness>& pairs,
    const std::vector<std::pair<std::string, std::string>>& known) {
    std::vector<std::string> out;
    // The two files of a pair may be listed in either order.
    auto listed = [&](const Likeness& l) {
        return std::any_of(known.begin(), known.end(), [&](auto& k) {
            return (k.first == l.a && k.second == l.b) || (k.first == l.b && k.second == l.a);
        });
    };
    for (const Likeness& l : pairs) {
        if (l.TooClose() && !listed(l)) out.push_back("too alike: " + l.Line());
        if (!l.TooClose() && listed(l))
            out.push_back("no longer too alike, take it off the list: " + l.Line());
    }
    // `pairs` has to hold the close and the distant pairs alike, as CompareLevels returns them; a
    // listed pair left out of it would be reported here.
    for (const auto& k : known)
        if (std::none_of(pairs.begin(), pairs.end(), [&](const Likeness& l) {
                return (l.a == k.first && l.b == k.second) || (l.a == k.second && l.b == k.first);
            }))
            out.push_back("the list names " + k.first + " " + k.second + ", not a pair of levels");
    return out;
}

}  // namespace gloam::levels
