// Sound sources and on-screen elements in level data; button and slider bindings.
#include "engine/scene/builtin_kinds.h"
#include "engine/scene/component_kinds.h"
#include "engine/scene/json_kinds.h"
#include "platform/audio.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace gloam {
namespace {

using nlohmann::json;

// Each Describe function names the keys level data may use for a component and how each one
// reaches the object. Plain members are bound by pointer; volume goes through Volume and
// SetVolume, so a write runs the setter's code.
void DescribeSound(ComponentBuilder<SoundSource>& c) {
    c.Help("plays a sound clip, in 3D at its object or in 2D");
    c.Field("clip", &SoundSource::clip);
    c.Property<float>(
        "volume", [](const SoundSource& s) { return s.Volume(); },
        [](SoundSource& s, float v) { s.SetVolume(v); });
    c.Field("loop", &SoundSource::loop);
    c.Field("spatial", &SoundSource::spatial);
    c.Field("playOnCreate", &SoundSource::playOnCreate);
    c.Field("mixerGroup", &SoundSource::mixerGroup);
    c.Field("stealOldest", &SoundSource::stealOldest);
}

void DescribeCanvas(ComponentBuilder<Canvas>& c) {
    c.Help("the root of on-screen elements");
    c.Field("referenceResolution", &Canvas::referenceResolution);
    c.Field("sortOrder", &Canvas::sortOrder);
    c.Field("fillScreen", &Canvas::fillScreen);
}

void DescribeElement(ComponentBuilder<UiElement>& c) {
    c.Help("a rectangle on the screen that receives pointer events");
    c.Field("size", &UiElement::size);
    c.Field("order", &UiElement::order);
    c.Field("receivesPointer", &UiElement::receivesPointer);
    c.Field("modal", &UiElement::modal);
    c.Field("panel", &UiElement::panel);
    c.Field("touchOnly", &UiElement::touchOnly);
    c.Field("editorOnly", &UiElement::editorOnly);
    c.Field("shortcut", &UiElement::shortcut);
    c.Field("virtualButton", &UiElement::virtualButton);
    c.Field("anchor", &UiElement::anchor);
}

void DescribeImage(ComponentBuilder<Image>& c) {
    c.Help("a filled rectangle: panels, images, the joystick knob");
    c.Colour("colour", &Image::colour);
    c.Field("alpha", &Image::alpha);
    c.Field("cornerRadius", &Image::cornerRadius);
    c.Field("circle", &Image::circle);
}

void DescribeText(ComponentBuilder<TextLabel>& c) {
    c.Help("a line of text");
    c.Property<std::string>(
        "text", [](const TextLabel& t) { return t.Text(); },
        [](TextLabel& t, std::string s) { t.SetText(std::move(s)); });
    c.Field("fontSize", &TextLabel::fontSize);
    c.Colour("colour", &TextLabel::colour);
    c.Field("alpha", &TextLabel::alpha);
    c.Enum("align", &TextLabel::align, "Align", {"Left", "Centre", "Right"});
    c.Enum("font", &TextLabel::font, "Font", {"Sans", "Display"});
}

// Ordered "Object:Class.Handler" texts.
void CheckBindings(const json& j, FieldCheck& out, bool takesFloat) {
    // While a file is being read, out is a ShapeCheck, so only the form of each text is judged
    // then; NeedHandler is where the object and handler it names are asked for. A value that is no
    // array has no entries to walk, so one problem at the field itself ends the check.
    if (!j.is_array())
        return out.Problem("", "expected an array of \"Object:Class.Handler\", got " + Describe(j));
    for (size_t i = 0; i < j.size(); ++i) {
        // The place is relative to the field: entry 1 gives "/1", which ShapeCheck appends to the
        // pointer of the field it checks.
        std::string w = "/" + std::to_string(i);
        BindingText b;
        if (!j[i].is_string() || !BindingText::Parse(j[i].get<std::string>(), b)) {
            out.Problem(
                w, "expected \"Object:Class.Handler\", got " +
                       (j[i].is_string() ? "'" + j[i].get<std::string>() + "'" : Describe(j[i])));
            continue;
        }
        out.NeedHandler(w, b.path, b.cls, b.handler, takesFloat);
    }
}

// Turns texts into live bindings, calling AddBinding in the order of the array. It relies on
// CheckBindings having passed: each entry is read as a string and the result of Parse is not
// looked at.
template <class C>
void SetBindings(C& control, const json& j, const RefResolver& r) {
    for (const json& text : j) {
        BindingText b;
        BindingText::Parse(text.get<std::string>(), b);
        Script* s = r.ScriptOf(b.path, b.cls);
        const ClassInfo* ci = Registry::Get().Find(b.cls);
        const HandlerInfo* h = ci ? ci->FindHandler(b.handler) : nullptr;
        // The script comes from the scene through r, the handler from the class registry. A
        // binding needs both, so an entry lacking either is left out and the rest still get bound.
        if (!s || !h) continue;
        Binding bind;
        bind.target = Ref<Script>(s);
        bind.label = text.get<std::string>();
        bind.call = h->call;
        bind.callFloat = h->callFloat;
        control.AddBinding(std::move(bind));
    }
}

template <class C>
json GetBindings(const C& control, const RefNamer& n) {
    json out = json::array();
    for (const Binding& b : control.Bindings()) {
        Script* s = b.target.TryGet();
        if (!s) continue;
        // Labels hold the text they were loaded from; rebuild the path for moved objects.
        std::string label = b.label;
        // Only the part from the last colon on is kept. For the label "Door:Lock.Open" colon is 4,
        // so an object whose path is now "Hall/Door" gives "Hall/Door:Lock.Open". A label without
        // a colon is taken whole, with one put before it.
        size_t colon = label.rfind(':');
        out.push_back(n.PathOf(&s->Object()) +
                      (colon == std::string::npos ? ":" + label : label.substr(colon)));
    }
    return out;
}

json BindingsSchema() {
    return {{"type", "array"},
            {"items",
             {{"type", "string"},
              {"pattern", "^[^:]*:[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*$"}}}};
}

void DescribeButton(ComponentBuilder<Button>& c) {
    c.Help("calls its bound handlers in order when pressed");
    c.Property<bool>(
        "interactable", [](const Button& b) { return b.Interactable(); },
        [](Button& b, bool on) { b.SetInteractable(on); });
    c.Colour("normalColour", &Button::normalColour);
    c.Colour("pressedColour", &Button::pressedColour);
    c.Colour("disabledColour", &Button::disabledColour);
    c.Colour("hoverColour", &Button::hoverColour);
    c.Field("choice", &Button::choice);
    c.Field("backKey", &Button::backKey);
    c.Field("escapeKey", &Button::escapeKey);
    c.Field("hotkey", &Button::hotkey);
    // A list of bindings is no plain field kind, so the field brings its own schema, check, writer
    // and reader. The lambda only fixes takesFloat to false.
    c.Custom(
        "onPress", BindingsSchema(),
        [](const json& j, FieldCheck& out) { CheckBindings(j, out, false); }, &SetBindings<Button>,
        &GetBindings<Button>);
}

void DescribeSlider(ComponentBuilder<Slider>& c) {
    c.Help("a value in a range; calls its bound handlers with each new value");
    // Both ends travel as one Vec2, x the minimum and y the maximum, so SetRange gets them
    // together.
    c.Property<Vec2>(
        "range",
        [](const Slider& s) {
            return Vec2{s.Min(), s.Max()};
        },
        [](Slider& s, Vec2 r) { s.SetRange(r.x, r.y); });
    c.Property<float>(
        "value", [](const Slider& s) { return s.Value(); },
        [](Slider& s, float v) { s.SetValueQuiet(v); });
    c.Custom(
        "onValueChanged", BindingsSchema(),
        [](const json& j, FieldCheck& out) { CheckBindings(j, out, true); }, &SetBindings<Slider>,
        &GetBindings<Slider>);
}

}  // namespace

// Splits "Menu/Play:Menu.Start" at the last colon and the first dot after it: colon is 9 and dot
// 14, giving path "Menu/Play", class "Menu" and handler "Start". Dots in the path do no harm, as
// the search for the dot starts at the colon. An empty path, class or handler is refused before
// out is written, a second dot only after, so out counts only when the result is true.
bool BindingText::Parse(const std::string& text, BindingText& out) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    size_t dot = text.find('.', colon);
    if (dot == std::string::npos || dot == colon + 1 || dot + 1 == text.size()) return false;
    out.path = text.substr(0, colon);
    out.cls = text.substr(colon + 1, dot - colon - 1);
    out.handler = text.substr(dot + 1);
    return out.handler.find('.') == std::string::npos;
}

// Kinds have to be registered before a file that uses them is read, because PatchComponents
// reports a name it cannot find as an unknown component kind.
void RegisterAudioKinds() {
    RegisterComponent<SoundSource>("sound_source", &DescribeSound);
}

void RegisterUiKinds() {
    RegisterComponent<Canvas>("canvas", &DescribeCanvas);
    RegisterComponent<UiElement>("ui_element", &DescribeElement);
    RegisterComponent<Image>("image", &DescribeImage);
    RegisterComponent<TextLabel>("text", &DescribeText);
    RegisterComponent<Button>("button", &DescribeButton);
    RegisterComponent<Slider>("slider", &DescribeSlider);
}

}  // namespace gloam
