#pragma once
// The on-screen elements as the renderer draws them: panels and images,
// buttons in their normal, held and non-interactable looks, sliders and
// text, in the shared drawing order, as plain draw items.

#include <vector>

#include "engine/devices/frame_view.h"

namespace gloam {

class Button;
class Image;
class World;

// The colour a button shows now: disabled when not interactable (a chosen
// choice keeps its colour), pressed while a pointer holds it, hovered under
// the mouse, normal otherwise.
Vec3 ButtonLook(const Button& b);
// What a button with an image draws: a plain (white) image takes the look's
// colour; a coloured one (a swatch) keeps its colour, shaded by the look.
Vec3 ButtonColour(const Button& b, const Image* image);
// The alpha of a button's image: a disabled one fades.
float ButtonAlpha(const Button& b, float imageAlpha);
// A non-interactable choice is the chosen one, drawn with a frame.
bool ShowsChosen(const Button& b);

// Elements under an object with this tag stand for the 3D view (the settings'
// brightness reference) and follow the player's brightness as it does.
inline constexpr const char* kBrightnessReferenceTag = "BrightnessReference";

// The draw items of the elements laid out for a `width` x `height` screen into
// `out` (emptied first), bottom-most first.
void BuildUiDrawList(World& world, int width, int height, float brightness,
                     std::vector<UiItem>& out);

}  // namespace gloam
