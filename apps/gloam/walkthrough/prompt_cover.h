#pragma once
// A prompt that hides what it offers: at a press, the prompt's panel must not
// cover, on screen, the centre of the thing the player acts on (the hammer on
// the bench, the lever on the wall), or the player taps a panel over nothing.

#include <optional>
#include <string>

#include "engine/ui/ui_layout.h"

namespace gloam {
class Button;
class GameObject;
class World;
}  // namespace gloam

namespace gloam::walkthrough {

// The thing a button acts on: `faced` (the object the walkthrough turned to
// before pressing) when given, else the object of the first script the button
// is bound to when it, or something below it, is drawn; null when neither.
GameObject* NamedObject(const Button& button, GameObject* faced);

// The centre of what is drawn of an object (its meshes and its children's,
// shown ones), or its position when nothing is.
Vec3 DrawnCentre(const GameObject& o);

// The failure when `panel` (screen pixels, y upward) covers the centre of
// `named` as the camera shows it on a screen of that size, and with it at
// at least a quarter of what is drawn of it; nothing otherwise.
std::optional<std::string> PanelCovers(const GameObject& camera, const GameObject& named,
                                       const UiRect& panel, int screenW, int screenH);

}  // namespace gloam::walkthrough
