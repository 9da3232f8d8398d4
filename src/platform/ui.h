#pragma once
// On-screen elements: buttons with ordered press bindings, sliders, text
// labels, and pointer events. Screen positions are pixels, x to the right,
// y upward.

#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace gloam {

class Script;

struct PointerEvent {
    int pointerId = 0;  // 0 and up for fingers, negative for the mouse
    Vec2 position{};    // screen pixels
};

// One call a button or slider makes when it fires: a script and a handler.
struct Binding {
    Ref<Script> target;
    std::string label;  // "Class.Handler", for messages
    std::function<void(Script&)> call;
    std::function<void(Script&, float)> callFloat;
};

class Button : public Component {
public:
    static constexpr const char* kTypeName = "button";

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }

    // Adds a handler of a script after the existing ones.
    template <class S>
    void AddHandler(S& script, void (S::*handler)(), std::string label = {}) {
        Binding b;
        b.target = Ref<Script>(&script);
        b.label = std::move(label);
        b.call = [handler](Script& s) { (static_cast<S&>(s).*handler)(); };
        bindings_.push_back(std::move(b));
    }
    void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
    const std::vector<Binding>& Bindings() const { return bindings_; }

    // Calls the bound handlers in order, when interactable and active in the
    // scene; each handler runs at its own boundary. True when it fired.
    bool Press();
    // Set while a pointer holds the button down, for its look.
    bool held = false;
    // Set while the mouse pointer is over it (or keyboard focus is on it).
    bool hovered = false;
    // One of a set of choices (a hand swatch): made non-interactable it is
    // the chosen one, so it is drawn marked rather than greyed out.
    bool choice = false;
    // The back key (the phone's, a gamepad's, and the keyboard's Escape)
    // presses this button while its panel is the top-most one.
    bool backKey = false;
    // Only the keyboard's Escape presses it: a panel the phone's back button
    // leaves some other way (the menu's options quit on it).
    bool escapeKey = false;
    // A letter key ("H") that presses it on a keyboard while it is on screen,
    // game time runs and no panel that wants a click is shown: a HUD button
    // the captured cursor cannot reach (the hint).
    std::string hotkey;
    Vec3 normalColour{0.25f, 0.22f, 0.2f};
    Vec3 pressedColour{0.45f, 0.4f, 0.35f};
    Vec3 disabledColour{0.15f, 0.15f, 0.15f};
    Vec3 hoverColour{0.33f, 0.29f, 0.25f};

private:
    bool interactable_ = true;
    std::vector<Binding> bindings_;
};

class Slider : public Component {
public:
    static constexpr const char* kTypeName = "slider";

    float Value() const { return value_; }
    // Limits the value to the range; raises value-changed when it differs.
    void SetValue(float v);
    // Sets the value without raising value-changed.
    void SetValueQuiet(float v);
    float Min() const { return min_; }
    float Max() const { return max_; }
    void SetRange(float lo, float hi);

    template <class S>
    void AddValueHandler(S& script, void (S::*handler)(float), std::string label = {}) {
        Binding b;
        b.target = Ref<Script>(&script);
        b.label = std::move(label);
        b.callFloat = [handler](Script& s, float v) { (static_cast<S&>(s).*handler)(v); };
        bindings_.push_back(std::move(b));
    }
    void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
    const std::vector<Binding>& Bindings() const { return bindings_; }

private:
    float value_ = 0, min_ = 0, max_ = 1;
    std::vector<Binding> bindings_;
};

class TextLabel : public Component {
public:
    static constexpr const char* kTypeName = "text";
    const std::string& Text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    float fontSize = 28.0f;  // reference pixels
    Vec3 colour{1, 1, 1};
    float alpha = 1.0f;  // message animators fade it
    enum class Align { Left, Centre, Right } align = Align::Centre;
    // Display: the serif face with a dark outline, for titles over any wall or lamp.
    enum class Font { Sans, Display } font = Font::Sans;

private:
    std::string text_;
};

// The root of on-screen elements. Its object's scale is the factor from the
// reference resolution to the screen (set by the renderer each frame), so an
// element's world position is its centre in screen pixels, y upward.
class Canvas : public Component {
public:
    static constexpr const char* kTypeName = "canvas";
    Vec2 referenceResolution{1280, 720};
    int sortOrder = 0;  // canvases with higher order are drawn on top and hit first
    // Covers the whole screen, each axis scaled on its own, instead of the reference
    // rectangle fitted in the middle: for fields nobody sees (the look field).
    bool fillScreen = false;
};

// A rectangle on the screen. Its object's position is the rectangle's
// centre (in screen pixels once under a canvas); `size` is in the canvas's
// reference pixels. Pointer events on it reach the scripts on its object.
class UiElement : public Component {
public:
    static constexpr const char* kTypeName = "ui_element";
    Vec2 size{100, 100};
    int order = 0;  // within a canvas: higher is drawn on top and hit first
    bool receivesPointer = true;
    // A panel over the others: while it is shown the cursor is free and only
    // it, its children and what is drawn over it take pointers.
    bool modal = false;
    // A panel that wants a click but leaves the screen behind it live (a
    // secret star's offer, the main menu's buttons): while it is shown the
    // cursor is free and the keyboard moves its focus, not the player.
    bool panel = false;
    // Where the keyboard's or gamepad's focus is, for its mark.
    bool focused = false;
    // An on-screen touch control: on a desktop it is neither drawn nor hit
    // until the first touch arrives (or while the player frees the cursor).
    bool touchOnly = false;
    // Shown only in the development mode (its on-screen mark).
    bool editorOnly = false;
    bool shortcut = false;  // a prompt's button: F and Enter press it while it is shown
    // A virtual button ("Jump") held while a pointer is down on the element.
    std::string virtualButton;
    // The screen edges an element directly under a canvas keeps its distance to (inside the
    // safe area) rather than the reference rectangle's: "top", "bottom", "left", "right" or
    // two joined ("topRight"). Empty: it stays in the reference rectangle.
    std::string anchor;
    // Where the data put the element, before anchoring moved it (set by the layout).
    Vec3 anchorBase{};
    bool anchorBaseSet = false;
};

// A filled rectangle (panels, images, the joystick knob).
class Image : public Component {
public:
    static constexpr const char* kTypeName = "image";
    Vec3 colour{1, 1, 1};
    float alpha = 1.0f;
    float cornerRadius = 0.0f;  // reference pixels
    bool circle = false;
};

}  // namespace gloam
