/*
 * Combines scripted axes and buttons with the keyboard and gamepad stick, so a reader asks for a
 * name and gets one answer. Creating an object and registering its name are separate steps:
 * lookups go through the name maps, while the owning lists keep the objects alive. The free
 * functions at the end forward to the store and input state of the current world.
 */
#include "engine/input/virtual_input.h"

#include <algorithm>

#include "engine/core/world.h"

namespace gloam {
namespace {

// The desktop keys that drive the standard names.
struct KeyAxis {
    std::string_view name;
    Key plus[2];
    Key minus[2];
};
constexpr KeyAxis kKeyAxes[] = {
    {"Horizontal", {Key::D, Key::Right}, {Key::A, Key::Left}},
    {"Vertical", {Key::W, Key::Up}, {Key::S, Key::Down}},
};
constexpr std::string_view kJump = "Jump";

// Gives 0 for a name outside kKeyAxes. The stick is added on top of the keys, so the result can
// pass 1 in size; AxisValue clamps the total.
float KeyboardShare(std::string_view name, const InputState& keys) {
    // A panel's keys (and a gamepad's stick) move its focus, never the player.
    if (keys.keysToPanel) return 0;
    for (const KeyAxis& a : kKeyAxes)
        if (a.name == name) {
            float v = 0;
            // Either key of a pair counts once: D and Right together give 1, and D with A cancels
            // to 0.
            if (keys.Held(a.plus[0]) || keys.Held(a.plus[1])) v += 1;
            if (keys.Held(a.minus[0]) || keys.Held(a.minus[1])) v -= 1;
            // A gamepad's left stick walks through the same axes.
            if (a.name == std::string_view("Horizontal")) v += keys.stickMove.x;
            if (a.name == std::string_view("Vertical")) v += keys.stickMove.y;
            return v;
        }
    return 0;
}

template <class T>
void Erase(std::vector<std::unique_ptr<T>>& list, T& item) {
    // Matches by address, and erasing destroys the item, so the caller's reference dangles
    // afterwards. An item not in the list is left alone.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &item; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

void VirtualButton::SetDown() {
    // Only the change from up to down makes an edge; repeated calls while held add none.
    if (!held_) pressed_ = true;
    held_ = true;
}

void VirtualButton::SetUp() {
    // pressed_ stays set, so a tap that goes down and up within one frame is still seen until
    // EndFrame.
    held_ = false;
}

Ref<VirtualAxis> VirtualInputStore::CreateAxis(std::string name) {
    axes_.push_back(std::make_unique<VirtualAxis>(std::move(name)));
    if (home) home->Take(*axes_.back());
    return Ref<VirtualAxis>(axes_.back().get());
}

void VirtualInputStore::RegisterAxis(VirtualAxis& axis) {
    // An axis displaced from its name stays in axes_, and removing the newer one does not bring it
    // back.
    axisByName_[axis.Name()] = &axis;
}

void VirtualInputStore::RemoveAxis(VirtualAxis& axis) {
    auto it = axisByName_.find(axis.Name());
    // The name may now belong to a later axis, whose entry must survive. This runs before Erase,
    // which destroys the axis whose name is read here.
    if (it != axisByName_.end() && it->second == &axis) axisByName_.erase(it);
    Erase(axes_, axis);
}

VirtualAxis* VirtualInputStore::FindAxis(std::string_view name) const {
    auto it = axisByName_.find(name);
    return it == axisByName_.end() ? nullptr : it->second;
}

Ref<VirtualButton> VirtualInputStore::CreateButton(std::string name) {
    buttons_.push_back(std::make_unique<VirtualButton>(std::move(name)));
    if (home) home->Take(*buttons_.back());
    return Ref<VirtualButton>(buttons_.back().get());
}

void VirtualInputStore::RegisterButton(VirtualButton& button) {
    buttonByName_[button.Name()] = &button;
}

void VirtualInputStore::RemoveButton(VirtualButton& button) {
    auto it = buttonByName_.find(button.Name());
    if (it != buttonByName_.end() && it->second == &button) buttonByName_.erase(it);
    Erase(buttons_, button);
}

VirtualButton* VirtualInputStore::FindButton(std::string_view name) const {
    auto it = buttonByName_.find(name);
    return it == buttonByName_.end() ? nullptr : it->second;
}

float VirtualInputStore::AxisValue(std::string_view name, const InputState& keys) const {
    const VirtualAxis* a = FindAxis(name);
    // With no registered axis the keyboard still counts. An axis at 0.6 with D held sums to 1.6
    // and reads as 1.
    return Clamp((a ? a->Value() : 0.0f) + KeyboardShare(name, keys), -1.0f, 1.0f);
}

bool VirtualInputStore::ButtonHeld(std::string_view name, const InputState& keys) const {
    const VirtualButton* b = FindButton(name);
    // keysToPanel silences only the Space key; a registered button still reports held.
    return (b && b->Held()) || (name == kJump && !keys.keysToPanel && keys.Held(Key::Space));
}

bool VirtualInputStore::ButtonPressed(std::string_view name, const InputState& keys) const {
    const VirtualButton* b = FindButton(name);
    return (b && b->Pressed()) || (name == kJump && !keys.keysToPanel && keys.Pressed(Key::Space));
}

void VirtualInputStore::EndFrame() {
    // Walks the owning list rather than the name map, so buttons without a registered name lose
    // their edge too.
    for (auto& b : buttons_) b->pressed_ = false;
}

// ---- the platform's functions ----------------------------------------------

namespace VirtualInput {
namespace {
VirtualInputStore& Store() {
    // Looked up afresh on each call, so the result follows whichever world is current.
    return World::Current().input().virtuals();
}
const InputState& Keys() {
    return World::Current().input();
}
}  // namespace

Ref<VirtualAxis> CreateAxis(std::string name) {
    return Store().CreateAxis(std::move(name));
}
void RegisterAxis(const Ref<VirtualAxis>& axis) {
    Store().RegisterAxis(axis.get());
}
void RemoveAxis(const Ref<VirtualAxis>& axis) {
    if (VirtualAxis* a = axis.TryGet()) Store().RemoveAxis(*a);
}
bool AxisExists(std::string_view name) {
    return Store().FindAxis(name) != nullptr;
}

Ref<VirtualButton> CreateButton(std::string name) {
    return Store().CreateButton(std::move(name));
}
void RegisterButton(const Ref<VirtualButton>& button) {
    Store().RegisterButton(button.get());
}
void RemoveButton(const Ref<VirtualButton>& button) {
    if (VirtualButton* b = button.TryGet()) Store().RemoveButton(*b);
}
bool ButtonExists(std::string_view name) {
    return Store().FindButton(name) != nullptr;
}

float AxisValue(std::string_view name) {
    return Store().AxisValue(name, Keys());
}
bool ButtonHeld(std::string_view name) {
    return Store().ButtonHeld(name, Keys());
}
bool ButtonPressed(std::string_view name) {
    return Store().ButtonPressed(name, Keys());
}

}  // namespace VirtualInput

}  // namespace gloam
