#pragma once
// Where on-screen elements are: canvas scaling from the reference
// resolution, each element's screen rectangle, the order they are drawn in
// (and hit in, reversed), and the button a keyboard shortcut presses.
// The renderer and the pointer router share these rules.

#include <functional>
#include <vector>

#include "platform/math.h"

namespace gloam {

class Button;
class Canvas;
class GameObject;
class UiElement;
class World;

struct UiRect {
    Vec2 min{}, max{};  // screen pixels, y upward
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    Vec2 Centre() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
};

// The factor from a canvas's reference resolution to the screen: the whole
// reference rectangle fits, centred.
float CanvasFactor(const Canvas& c, int screenW, int screenH);
// Sets every canvas object's scale to its factor and its position so that
// reference (0, 0) lands at the bottom-left of the centred reference
// rectangle. Element world positions are then screen pixels.
void LayoutCanvases(World& w, int screenW, int screenH);

// The nearest live canvas at or above an object, or null.
Canvas* CanvasOf(const GameObject& o);
// Screen rectangle of an element: centred on its object's world position,
// its size scaled by the object's world scale.
UiRect ScreenRect(const UiElement& e);
// Pixel scale of an object under a canvas (reference pixel to screen pixel).
float UiScale(const GameObject& o);

// One element in drawing order.
struct UiEntry {
    GameObject* object;
    Canvas* canvas;
    int depth;  // position in the depth-first walk of its canvas
};
// Every active object under a live canvas, bottom-most first: canvases by
// sort order, then the object tree depth first -- every child over its
// parent (a caption over its button), siblings by element order, then as
// listed.
std::vector<UiEntry> UiDrawOrder(World& w);

// Whether on-screen touch controls (elements marked touchOnly) are shown:
// while touch is the input in use, or when the player turned them on.
bool TouchControlsShown(World& w);
// The top-most shown panel that needs the pointer (a modal element), or null.
GameObject* TopModalPanel(World& w);
// The top-most shown panel that wants a click (modal or marked `panel`), or
// null: it frees the cursor and takes the keyboard's focus.
GameObject* TopFocusPanel(World& w);
// Objects that pointers may reach, in drawing order: everything, or with a
// modal panel shown, that panel and what is drawn after it.
std::vector<GameObject*> PointerReachable(World& w);
// Queues a press of the top-most panel's back button (for the keyboard's
// Escape, also one marked escapeKey); false if it has none.
bool PressBackButton(World& w, bool keyboardEscape = false);

// Live elements receiving pointers that contain `p`, top-most first.
std::vector<UiElement*> UiHitTest(World& w, Vec2 p);

// The button a keyboard shortcut presses: the top-most live, interactable
// button under a canvas whose element the data marks `shortcut` and that
// `eligible` accepts (all when empty). Null if none.
Button* ShortcutButton(World& w, const std::function<bool(const Button&)>& eligible = {});

}  // namespace gloam
