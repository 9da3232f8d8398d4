#pragma once
// Walkthrough files: how a player finishes a scene, in world terms, as
// steps the bot plays through the real controls (docs/walkthroughs.md).

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace gloam::walkthrough {

struct Condition {
    enum class Kind { Scene, Shown, Hidden, Flag, Pref, Log, All, Not };
    Kind kind = Kind::Scene;
    int scene = 0;
    std::string path;  // Shown, Hidden: object path; Flag: "Class.Name"; Pref: key; Log: text
    double value = 0;  // Flag, Pref: the value asked for (true is 1)
    std::vector<Condition> parts;  // All, Not (one)
    std::string pointer;           // where it is in the file
};

struct PressTarget {
    enum class By { Handler, Caption, Button };
    By by = By::Handler;
    std::string text;  // "Class.Handler" or "Object:Class.Handler", caption, or object path
};

struct Step {
    enum class Kind { Go, Face, Press, Wait, Expect, Key, Ad };
    Kind kind = Kind::Wait;
    std::vector<Vec2> points;        // Go: waypoints then the goal, as (x, z)
    float within = 0.3f;             // Go
    std::optional<Vec2> facePoint;   // Face at a point
    std::string faceObject;          // Face at an object
    PressTarget press;               // Press
    float seconds = 0;               // Wait for a time
    std::optional<Condition> until;  // Wait until; Expect
    Key key = Key::Unknown;          // Key
    bool watchAd = true;             // Ad: watch to the end, or skip
    float timeout = 10;              // seconds of game time
    std::string note;
    std::string pointer;  // "/steps/3"
};

struct Walkthrough {
    std::string file;  // as given, for messages
    std::string description;
    std::vector<Step> steps;
};

struct Problem {
    std::string file, pointer, message;
    std::string Line() const { return file + ": " + pointer + ": " + message; }
};

// Reads and checks the form of a walkthrough; problems carry file and JSON pointer.
// A file inside `contentDir` that links out of it is refused.
std::optional<Walkthrough> Read(const std::string& path, std::vector<Problem>& problems,
                                const std::string& contentDir = "");
std::optional<Walkthrough> Parse(const std::string& file, const std::string& text,
                                 std::vector<Problem>& problems);

// One line naming a step for messages: `go (0.0, -3.1)`, `press handler OpenDoor.OnButtonPress`.
std::string Describe(const Step& s);
std::string Describe(const Condition& c);

// Keys a `key` step may tap.
std::optional<Key> KeyByName(const std::string& name);

}  // namespace gloam::walkthrough
