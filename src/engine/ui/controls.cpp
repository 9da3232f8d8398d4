// Buttons and sliders call the script handlers bound to them.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam {

bool Button::Press() {
    if (!interactable_ || !IsLive()) return false;
    World& w = Object().world();
    // In the development mode every press is logged, for tracing what a player did.
    if (w.options().editor) {
        std::string path = Object().Name();
        for (const GameObject* p = Object().ParentPtr(); p; p = p->ParentPtr())
            path = p->Name() + "/" + path;
        w.Info("UI: pressed " + path);
    }
    std::vector<Binding> calls = bindings_;  // a handler may add bindings
    for (const Binding& b : calls) {
        Script* s = b.target.TryGet();
        if (!s || !b.call) continue;
        w.Invoke(
            s, [&] { b.call(*s); }, "a button handler");
    }
    return true;
}

void Slider::SetRange(float lo, float hi) {
    min_ = std::min(lo, hi);
    max_ = std::max(lo, hi);
    value_ = std::clamp(value_, min_, max_);
}

void Slider::SetValueQuiet(float v) {
    value_ = std::clamp(v, min_, max_);
}

void Slider::SetValue(float v) {
    float nv = std::clamp(v, min_, max_);
    if (nv == value_) return;
    value_ = nv;
    World& w = Object().world();
    std::vector<Binding> calls = bindings_;
    for (const Binding& b : calls) {
        Script* s = b.target.TryGet();
        if (!s || !b.callFloat) continue;
        w.Invoke(
            s, [&] { b.callFloat(*s, nv); }, "a value-changed handler");
    }
}

}  // namespace gloam
