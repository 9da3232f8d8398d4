/*
 * Turns the world's objects into answers for a bot: where the player stands, which buttons can be
 * tapped, and whether a condition holds. FindButtons filters buttons through Matches, then
 * WhyNotTappable gives each one a reason, left empty when a tap at its centre would reach it.
 * Holds evaluates a condition tree, using FindByPath for objects, SharedValue for flags, and the
 * world's prefs and log for the rest. Nothing is cached between calls, so each answer describes
 * the world at that moment, and the pointers handed back belong to the world.
 */
#include "walkthrough/world_view.h"

#include <cmath>

#include "engine/core/world.h"
#include "platform/character.h"
#include "platform/registry.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam::walkthrough {
namespace {

// Walks up the parents, putting each name in front, so the result has no leading slash:
// "HUD/KeyPrompt".
std::string PathOf(const GameObject& o) {
    std::string p = o.Name();
    for (const GameObject* up = o.ParentPtr(); up; up = up->ParentPtr()) p = up->Name() + "/" + p;
    return p;
}

// Searches the object and its children depth first for an exact caption. With shownOnly an
// inactive object ends the search of its whole branch; a disabled label never matches, whatever
// shownOnly says.
bool LabelMatches(const GameObject& o, const std::string& caption, bool shownOnly) {
    if (shownOnly && !o.ActiveInScene()) return false;
    if (const TextLabel* t = o.FindPtr<TextLabel>(); t && t->Enabled() && t->Text() == caption)
        return true;
    for (const GameObject* c : o.Children())
        if (LabelMatches(*c, caption, shownOnly)) return true;
    return false;
}

// Splits "Room/Door1:OpenDoor.OnButtonPress" at the first colon into the object "Room/Door1" and
// the label "OpenDoor.OnButtonPress". Without a colon the object stays empty and a binding to any
// object will do.
bool BindingMatches(const Button& b, const std::string& handler) {
    size_t colon = handler.find(':');
    std::string label = colon == std::string::npos ? handler : handler.substr(colon + 1);
    std::string object = colon == std::string::npos ? "" : handler.substr(0, colon);
    if (!object.empty() && object.front() == '/') object.erase(0, 1);
    for (const Binding& bind : b.Bindings()) {
        // Scene bindings keep their text ("Door1:OpenDoor.OnButtonPress"), code ones
        // "Class.Handler".
        size_t at = bind.label.rfind(':');
        // Only the part after the last colon is compared, so both forms of label reduce to
        // "Class.Handler".
        if (bind.label.substr(at == std::string::npos ? 0 : at + 1) != label) continue;
        if (object.empty()) return true;
        // The full path from the root must match, not just the object's own name. A binding whose
        // target is gone cannot match a named object.
        if (const Script* s = bind.target.TryGet(); s && PathOf(s->Object()) == object) return true;
    }
    return false;
}

bool Matches(World& w, Button& b, const PressTarget& t, bool shownOnly) {
    switch (t.by) {
        case PressTarget::By::Handler:
            return BindingMatches(b, t.text);
        case PressTarget::By::Caption:
            return LabelMatches(b.Object(), t.text, shownOnly);
        case PressTarget::By::Button:
            // Compares identity with the one object the path resolves to, so a second object with
            // the same path does not match.
            return FindByPath(w, t.text) == &b.Object();
    }
    return false;
}

// Returns the first obstacle found, or an empty string when the button can be tapped. The order
// matters: a hidden button is reported as hidden rather than as covered.
std::string WhyNotTappable(World& w, Button& b, const UiRect& r, int screenW, int screenH) {
    if (!b.Object().ActiveInScene()) return "hidden";
    if (!b.IsLive()) return "switched off";
    if (!b.Interactable()) return "not interactable";
    Vec2 c = r.Centre();
    if (c.x < 0 || c.y < 0 || c.x > float(screenW) || c.y > float(screenH)) return "off screen";
    UiElement* hit = w.pointers().HitTest(c);
    // The hit may land on a child, such as the button's own label, so any hit whose chain of
    // parents includes the button counts as reaching it.
    for (GameObject* o = hit ? &hit->Object() : nullptr; o; o = o->ParentPtr())
        if (o == &b.Object()) return "";
    return hit ? "covered by " + PathOf(hit->Object()) : "not under its own centre";
}

}  // namespace

GameObject* FindByPath(World& w, const std::string& path) {
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    size_t slash = p.find('/');
    std::string_view root = p.substr(0, slash);
    for (GameObject* r : w.Roots()) {
        if (r->IsDestroyed() || r->Name() != root) continue;
        if (slash == std::string_view::npos) return r;
        // Root names need not be unique: when this root lacks the rest of the path, the search
        // goes on to the next root of the same name.
        if (GameObject* o = r->FindPath(p.substr(slash + 1)).TryGet()) return o;
    }
    return nullptr;
}

// Takes the first live, active object with both the tag and a controller. Without one the view
// keeps its defaults, so callers must check player for null.
PlayerView SeePlayer(World& w) {
    PlayerView v;
    for (GameObject* o : w.Objects()) {
        if (o->IsDestroyed() || !o->HasTag("Player") || !o->ActiveInScene()) continue;
        CharacterController* cc = o->FindPtr<CharacterController>();
        if (!cc) continue;
        v.player = o;
        v.camera = cc->camera.TryGet();
        break;
    }
    if (!v.player) return v;
    Vec3 p = v.player->Position();
    v.at = {p.x, p.z};
    // Rotates the forward axis by the camera, or by the player when there is no camera, and keeps
    // only the horizontal part. A forward of (-1, 0, 0) gives -90 degrees, which becomes 270.
    Vec3 f = (v.camera ? v.camera : v.player)->Rotation() * Vec3{0, 0, 1};
    float yaw = std::atan2(f.x, f.z) * kRadToDeg;
    v.facing = yaw < 0 ? yaw + 360 : yaw;
    return v;
}

std::vector<ButtonView> FindButtons(World& w, const PressTarget& target, int screenW, int screenH,
                                    bool shownOnly) {
    std::vector<ButtonView> found;
    // Drawing order, reversed: the top-most first, as a finger meets them.
    std::vector<UiEntry> order = UiDrawOrder(w);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Button* b = it->object->FindPtr<Button>();
        UiElement* e = it->object->FindPtr<UiElement>();
        if (!b || !e || !Matches(w, *b, target, shownOnly)) continue;
        ButtonView v{b, ScreenRect(*e), ""};
        v.why = WhyNotTappable(w, *b, v.rect, screenW, screenH);
        found.push_back(v);
    }
    // Hidden ones are not in the drawing order; they still explain a failure.
    if (found.empty())
        for (GameObject* o : w.Objects())
            if (Button* b = o->FindPtr<Button>();
                b && !o->IsDestroyed() && Matches(w, *b, target, shownOnly))
                found.push_back({b, {}, o->ActiveInScene() ? "not on a canvas" : "hidden"});
    return found;
}

// Returns false and leaves out untouched for an unknown class or member, a missing address or a
// kind that is not a number.
bool SharedValue(const std::string& classDotName, double& out) {
    size_t dot = classDotName.find('.');
    const ClassInfo* c = Registry::Get().Find(classDotName.substr(0, dot));
    // The dot is checked before the member name is cut: npos + 1 wraps to 0 and would take the
    // whole string as the name.
    if (!c || dot == std::string::npos) return false;
    std::string name = classDotName.substr(dot + 1);
    for (const SharedInfo& s : c->shared) {
        if (s.name != name || !s.address) continue;
        switch (s.kind) {
            case FieldKind::Bool:
                return out = *static_cast<const bool*>(s.address) ? 1 : 0, true;
            case FieldKind::Int:
                return out = *static_cast<const int32_t*>(s.address), true;
            case FieldKind::Float:
                return out = *static_cast<const float*>(s.address), true;
            default:
                return false;
        }
    }
    return false;
}

// Parts are evaluated recursively and share one seen string, so the last part to write it wins.
bool Holds(World& w, const Condition& c, uint64_t logFrom, std::string* seen) {
    auto say = [&](std::string s) {
        if (seen) *seen = std::move(s);
    };
    switch (c.kind) {
        case Condition::Kind::Scene:
            say("scene " + std::to_string(w.activeBuildIndex()));
            return w.activeBuildIndex() == c.scene;
        case Condition::Kind::Shown:
        case Condition::Kind::Hidden: {
            GameObject* o = FindByPath(w, c.path);
            bool shown = o && o->ActiveInScene();
            say(!o ? c.path + " is not in the scene" : c.path + (shown ? " shown" : " hidden"));
            // An object that is not found counts as not shown, so Hidden holds for it and Shown
            // does not.
            return shown == (c.kind == Condition::Kind::Shown);
        }
        case Condition::Kind::Flag: {
            double v = 0;
            if (!SharedValue(c.path, v)) return say("no shared flag " + c.path), false;
            say(c.path + " is " + std::to_string(v));
            // A float flag widened to double is not exactly the decimal asked for: 0.7f differs
            // from 0.7 by about 1e-8, hence the tolerance.
            return std::fabs(v - c.value) < 1e-6;
        }
        case Condition::Kind::Pref: {
            float f = 0;
            int i = 0;
            // Tries the key as an integer, then as a float. A key found as neither reads as 0, so
            // a condition asking for 0 holds for it.
            double v = w.prefs().GetInt(c.path, i)     ? double(i)
                       : w.prefs().GetFloat(c.path, f) ? f
                                                       : 0;
            say(c.path + " is " + std::to_string(v));
            return std::fabs(v - c.value) < 1e-4;
        }
        case Condition::Kind::Log: {
            const auto& history = w.log().History();
            uint64_t since = w.log().EntriesWritten() - logFrom;
            // History may hold fewer entries than were written, so the count is capped. With 120
            // written, logFrom 100 and 50 kept, the scan covers the last 20, from index 30; with
            // 15 kept it covers them all.
            size_t n = size_t(std::min<uint64_t>(since, history.size()));
            for (size_t i = history.size() - n; i < history.size(); ++i)
                if (history[i].text.find(c.path) != std::string::npos) return true;
            say("no such line in the log");
            return false;
        }
        case Condition::Kind::All:
            // Stops at the first part that fails, leaving that part's finding in seen. An empty
            // list holds.
            for (const Condition& part : c.parts)
                if (!Holds(w, part, logFrom, seen)) return false;
            return true;
        case Condition::Kind::Not: {
            // Needs one part: at() throws when the list is empty. The text in seen describes the
            // inner condition, not its negation.
            bool inner = Holds(w, c.parts.at(0), logFrom, seen);
            return !inner;
        }
    }
    return false;
}

}  // namespace gloam::walkthrough
