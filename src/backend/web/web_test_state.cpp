/*
 * Reports a running World to browser tests and triggers screenshots in it. The JSON side reads the
 * frame's scene, player, UI elements and fingers into one object and dumps it to a string,
 * changing nothing in the world itself. The screenshot side works through the script registry by
 * class and field name, so it needs no header of the capture script.
 */
#include "backend/web/web_test_state.h"

#include <nlohmann/json.hpp>
#include <set>
#include <typeindex>

#include "engine/core/world.h"
#include "engine/input/pointers.h"
#include "engine/ui/ui_layout.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam::web {
namespace {

// Three numbers in braces become a JSON array; nlohmann builds an object only when every item is a
// pair starting with a string.
nlohmann::json Vec(Vec3 v) {
    return {v.x, v.y, v.z};
}

// The element's own text, else the first shown text below it (a button's caption).
std::string Caption(const GameObject& o) {
    if (auto* t = o.FindPtr<TextLabel>(); t && !t->Text().empty()) return t->Text();
    // Depth first: a child's whole subtree is searched before its next sibling, and an inactive
    // child hides all text below it.
    for (const GameObject* c : o.Children())
        if (c->ActiveInScene())
            if (std::string text = Caption(*c); !text.empty()) return text;
    return {};
}

// T must be exactly the type the field is stored as, since the address arrives untyped. A name the
// class lacks writes nothing.
template <class T>
void SetField(const ClassInfo& c, Script& s, std::string_view name, T value) {
    if (const FieldInfo* f = c.FindField(name)) *static_cast<T*>(f->address(s)) = value;
}

}  // namespace

bool CaptureScreenshot(World& world, int width, int height) {
    const ClassInfo* shot = Registry::Get().Find("ScreenShot");
    GameObject* camera = nullptr;
    for (GameObject* o : world.Objects())
        if (o->ActiveInScene() && o->FindPtr<Camera>()) camera = camera ? camera : o;
    if (!shot || !camera) return false;
    Script* script = nullptr;
    // Compares registry records, not names: the script's dynamic type leads to its ClassInfo,
    // which must be the very one found above.
    for (auto& c : camera->Components())
        if (auto* s = dynamic_cast<Script*>(c.get());
            s && Registry::Get().Find(std::type_index(typeid(*s))) == shot)
            script = s;
    if (!script) {
        // Size and format are written just when the script is added here; one already on the
        // camera keeps its values.
        script = &shot->addTo(*camera);
        SetField<int32_t>(*shot, *script, "captureWidth", width);
        SetField<int32_t>(*shot, *script, "captureHeight", height);
        SetField<int32_t>(*shot, *script, "format", 2);  // PNG: what a browser shows
    }
    if (const HandlerInfo* h = shot->FindHandler("CaptureScreenshot")) h->call(*script);
    return true;
}

std::string TestStateJson(World& world, int screenW, int screenH, double frameMs, double cpuMs,
                          float viewScale) {
    nlohmann::json j;
    j["scene"] = world.activeBuildIndex();
    j["frame"] = world.frameCount();
    j["screen"] = {screenW, screenH};
    j["frameMs"] = frameMs;
    j["cpuMs"] = cpuMs;
    j["viewScale"] = viewScale;
    // Without a player the key is absent, so a reader must check for it. Directions are the unit Z
    // and X axes turned by the world rotation.
    if (GameObject* p = world.FindObject("Player")) {
        Quat q = p->Rotation();
        j["player"] = {{"position", Vec(p->Position())},
                       {"forward", Vec(q * Vec3{0, 0, 1})},
                       {"right", Vec(q * Vec3{1, 0, 0})}};
        if (GameObject* c = p->FindPath("Camera").TryGet())
            j["player"]["look"] = Vec(c->Rotation() * Vec3{0, 0, 1});
    }
    nlohmann::json elements = nlohmann::json::array();
    // With a panel over the others, a finger reaches only what it shows.
    std::set<const GameObject*> reachable;
    // With no modal panel the set stays empty and each element below counts as reachable.
    bool modal = TopModalPanel(world) != nullptr;
    if (modal)
        for (GameObject* o : PointerReachable(world)) reachable.insert(o);
    for (const UiEntry& e : UiDrawOrder(world)) {
        auto* el = e.object->FindPtr<UiElement>();
        if (!el || !e.object->ActiveInScene()) continue;
        UiRect r = ScreenRect(*el);
        UiRect hit = TouchHitRect(*el, world.input().pixelsPerPoint);
        bool target = e.object->FindPtr<Button>() || e.object->FindPtr<Slider>();
        // Both rectangles are corner pairs, min then max, not position and size.
        elements.push_back({{"name", e.object->Name()},
                            {"text", Caption(*e.object)},
                            {"pointer", el->receivesPointer},
                            {"target", target},
                            {"reachable", !modal || reachable.count(e.object) > 0},
                            {"rect", {r.min.x, r.min.y, r.max.x, r.max.y}},
                            {"hit", {hit.min.x, hit.min.y, hit.max.x, hit.max.y}}});
    }
    j["elements"] = std::move(elements);
    // Each finger down and the element holding it.
    nlohmann::json fingers = nlohmann::json::array();
    for (const Touch& t : world.input().Touches()) {
        // A finger that holds nothing is reported with an empty name.
        GameObject* holder = world.pointers().Holder(t.fingerId);
        fingers.push_back({{"id", t.fingerId},
                           {"position", {t.position.x, t.position.y}},
                           {"holder", holder ? holder->Name() : std::string()}});
    }
    j["fingers"] = std::move(fingers);
    return j.dump();
}

}  // namespace gloam::web
