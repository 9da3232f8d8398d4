#pragma once
// The six preferences keys with their kinds and the default of every read.
// Scripts call the store with the literal key; this table is the one list.

namespace gloam::game {

enum class PrefKind { Int, Float };

struct PrefKey {
    const char* name;
    PrefKind kind;
    float defaultValue;
};

inline constexpr PrefKey kPrefKeys[] = {
    {"Level", PrefKind::Int, 1},          // build index to continue from
    {"Hand", PrefKind::Int, 0},           // chosen hand skin, 0 to 4
    {"Side", PrefKind::Float, 408},       // joystick centre x, pixels
    {"UpDown", PrefKind::Float, 330},     // joystick centre y, pixels
    {"MusicVolume", PrefKind::Float, 1},  // music slider value
    {"Secret", PrefKind::Int, 0},         // secret stars collected
};

}  // namespace gloam::game
