#pragma once
// Room to move, measured along the bot's route with the physics the player
// walks in: every narrow place it crosses must leave the player's radius
// plus a spare 10 cm on each side of its middle, and the view from any place
// on the way, pressed against whatever wall is near, must keep the centre of
// the screen at least 0.3 m from the camera.

#include <optional>
#include <string>

#include "platform/math.h"

namespace gloam {
class World;
}

namespace gloam::walkthrough {

struct ClearanceRules {
    float doorSpare = 0.1f;       // beyond the player's radius, each side of a passage's middle
    float nearestView = 0.3f;     // metres from the camera to anything in the centre of the view
    float viewShare = 0.8f;       // of the screen's width and height, about its centre
    float probeEvery = 0.75f;     // metres walked between presses against the walls
    float aspect = 16.0f / 9.0f;  // of the screen the view is judged on
};

// What a crossing or a view showed, for messages and tests.
struct Passage {
    float width = 0;  // across the way walked, at the narrowest
    Vec2 at{};        // where it was measured, (x, z)
    std::string left, right;
};

class ClearanceCheck {
public:
    explicit ClearanceCheck(World& w, ClearanceRules rules = {});

    // After a frame of walking toward `heading` (x, z): what is too tight, or nothing.
    std::optional<std::string> Walked(Vec2 heading);
    // Presses against the walls again at the next frame walked (a new scene).
    void Reset();

    // The width of the way across `heading` where the player stands now, or
    // `ahead` metres further along it; nothing where a side is open.
    std::optional<Passage> MeasureAcross(Vec2 heading, float ahead = 0) const;
    // The nearest thing in the centre of the view from the camera of a player
    // standing at its capsule centre `centre`, looking along yaw `yawDegrees`;
    // with the name of what it is.
    float NearestInView(Vec3 centre, float yawDegrees, std::string* what = nullptr) const;
    // From where the player stands, walking toward yaw `yawDegrees` until
    // something stops it: the nearest thing in view there.
    float NearestInViewAgainstWall(float yawDegrees, std::string* what = nullptr,
                                   Vec2* at = nullptr) const;

    const ClearanceRules& rules() const { return rules_; }

private:
    std::optional<std::string> PressAgainstWalls();

    World& world_;
    ClearanceRules rules_;
    std::optional<Vec2> lastProbe_;  // where the walls were last pressed against
};

}  // namespace gloam::walkthrough
