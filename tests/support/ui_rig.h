#pragma once
// On-screen elements for tests: a canvas at screen scale and elements on it.

#include <string>

#include "platform/ui.h"
#include "support/world_fixture.h"

namespace gloam::testing {

inline GameObject& MakeCanvas(World& w, const std::string& name = "Canvas", int sortOrder = 0) {
    GameObject& c = w.CreateObject(name);
    c.Add<Canvas>().sortOrder = sortOrder;
    return c;
}

// An element of `size` screen pixels centred at `centre`.
inline GameObject& MakeElement(World& w, GameObject& canvas, const std::string& name, Vec2 centre,
                               Vec2 size, int order = 0) {
    GameObject& e = w.CreateObject(name, &canvas);
    e.SetPosition({centre.x, centre.y, 0});
    auto& el = e.Add<UiElement>();
    el.size = size;
    el.order = order;
    return e;
}

}  // namespace gloam::testing
