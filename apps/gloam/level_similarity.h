#pragma once
// How alike two levels are, as a player who has walked both would feel it:
// the same rooms at the same places from the start, the same props at the
// same places in their rooms. `gloam validate --similar` compares every pair
// of levels of the scene list.
//
// A room is an instance of a prefab of rooms/ that encloses floor (a room or
// a corridor; door walls are parts of rooms): its floor's centre relative to
// the player's start and its inner size along the world's axes. A prop is an
// instance of a prefab of props/ that is seen, not only heard (the looping
// sound emitters are placed for the ear): its kind and its position relative
// to the room it stands in. Two values are the same to 0.5 m: within 0.25 m.

#include <string>
#include <vector>

#include "engine/scene/plan.h"
#include "platform/math.h"

namespace gloam::levels {

struct LevelLayout {
    struct Room {
        std::string name;
        Vec3 at;    // floor centre, from the player's start
        Vec3 size;  // inner size along x, y, z
    };
    struct Prop {
        std::string name, kind;  // kind: the prefab's name in props/ ("table")
        Vec3 at;                 // from its room's floor centre (from the start with no room)
    };
    std::string file;
    std::vector<Room> rooms;
    std::vector<Prop> props;
};

LevelLayout LayoutOf(const ScenePlan& plan, const std::string& file);

struct Likeness {
    std::string a, b;  // scene files
    int roomsA = 0, roomsB = 0, sharedRooms = 0;
    int propsA = 0, propsB = 0, sharedProps = 0;
    // Of the level with fewer rooms: how many have a room of the same size at
    // the same place from the start in the other, as built or mirrored (x to -x).
    int smallerRooms = 0, placedAlike = 0;
    bool mirrored = false;

    bool TooManyRooms() const;
    bool TooManyProps() const;
    bool SameLayout() const;
    bool TooClose() const { return TooManyRooms() || TooManyProps() || SameLayout(); }
    // "level9.json level28.json: rooms 3/8 3/26, props 26/26 26/72, placed alike 4/8 (mirrored)"
    std::string Line() const;
};

Likeness Compare(const LevelLayout& a, const LevelLayout& b);

// Every pair of the scene list's levels (the scenes with a player), in build order.
std::vector<Likeness> CompareLevels(const std::string& contentDir);

// The pairs a list names, one "a.json b.json" a line ('#' starts a comment).
std::vector<std::pair<std::string, std::string>> ReadPairList(const std::string& path,
                                                              std::string& error);

// The lines that fail against a list of pairs known to be too close: a pair
// over the limits that the list lacks, and a listed pair no longer over them.
std::vector<std::string> CheckAgainstKnown(
    const std::vector<Likeness>& pairs,
    const std::vector<std::pair<std::string, std::string>>& known);

}  // namespace gloam::levels
