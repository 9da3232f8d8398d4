#pragma once
// What the bot sees of the world, as a player sees it on screen: where the
// player stands and looks, which buttons are drawn where. Reading only.

#include <string>
#include <vector>

#include "engine/ui/ui_layout.h"
#include "platform/math.h"
#include "walkthrough/walkthrough.h"

namespace gloam {
class Button;
class GameObject;
class World;
}  // namespace gloam

namespace gloam::walkthrough {

// An object by its path from the scene's roots ("HUD/KeyPrompt"), or null.
GameObject* FindByPath(World& w, const std::string& path);

struct PlayerView {
    GameObject* player = nullptr;  // tagged "Player", with a character controller
    GameObject* camera = nullptr;  // the controller's camera
    Vec2 at{};                     // (x, z)
    float facing = 0;              // camera yaw in degrees, 0 toward +z, 90 toward +x
};
PlayerView SeePlayer(World& w);

// A button a player could tap now: shown, interactable, its centre on the
// screen and not covered there by another element.
struct ButtonView {
    Button* button = nullptr;
    UiRect rect;
    std::string why;  // when it cannot be tapped: what is wrong
};
// Buttons matching the target, top-most first, with what keeps each from being
// tapped. A caption matches shown labels only, unless `shownOnly` is false.
std::vector<ButtonView> FindButtons(World& w, const PressTarget& target, int screenW, int screenH,
                                    bool shownOnly = true);

// Shared flag "Class.Name" as a number (true is 1); false when there is none.
bool SharedValue(const std::string& classDotName, double& out);

// Whether the condition holds; `seen` says what was found, for messages.
// `logFrom` is the number of log entries written before the walkthrough began.
bool Holds(World& w, const Condition& c, uint64_t logFrom, std::string* seen = nullptr);

}  // namespace gloam::walkthrough
