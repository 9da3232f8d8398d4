#include "backend/web/web_test_state.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"
#include "platform/ui.h"

namespace gloam::web {
namespace {

nlohmann::json Vec(Vec3 v) {
    return {v.x, v.y, v.z};
}

// The element's own text, else the first shown text below it (a button's caption).
std::string Caption(const GameObject& o) {
    if (auto* t = o.FindPtr<TextLabel>(); t && !t->Text().empty()) return t->Text();
    for (const GameObject* c : o.Children())
        if (c->ActiveInScene())
            if (std::string text = Caption(*c); !text.empty()) return text;
    return {};
}

}  // namespace

std::string TestStateJson(World& world, int screenW, int screenH, double frameMs) {
    nlohmann::json j;
    j["scene"] = world.activeBuildIndex();
    j["frame"] = world.frameCount();
    j["screen"] = {screenW, screenH};
    j["frameMs"] = frameMs;
    if (GameObject* p = world.FindObject("Player")) {
        Quat q = p->Rotation();
        j["player"] = {{"position", Vec(p->Position())},
                       {"forward", Vec(q * Vec3{0, 0, 1})},
                       {"right", Vec(q * Vec3{1, 0, 0})}};
    }
    nlohmann::json elements = nlohmann::json::array();
    for (const UiEntry& e : UiDrawOrder(world)) {
        auto* el = e.object->FindPtr<UiElement>();
        if (!el || !e.object->ActiveInScene()) continue;
        UiRect r = ScreenRect(*el);
        elements.push_back({{"name", e.object->Name()},
                            {"text", Caption(*e.object)},
                            {"pointer", el->receivesPointer},
                            {"rect", {r.min.x, r.min.y, r.max.x, r.max.y}}});
    }
    j["elements"] = std::move(elements);
    return j.dump();
}

}  // namespace gloam::web
