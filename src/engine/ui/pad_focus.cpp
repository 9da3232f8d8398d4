/*
 * Moves a gamepad's focus across the buttons reachable while a modal panel is open, and queues
 * their presses. Move and PressSouth both go through Focused, which checks the stored reference
 * against the current reachable list. A focus left on a hidden or covered button therefore counts
 * as none, and the next step starts over.
 */
#include "engine/ui/pad_focus.h"

#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"
#include "platform/ui.h"

namespace gloam {

Button* PadFocus::Focused() const {
    Button* b = focus_.TryGet();
    if (!b || !b->IsLive() || !TopModalPanel(world_)) return nullptr;
    for (GameObject* o : PointerReachable(world_))
        if (o->FindPtr<Button>() == b) return b;
    return nullptr;
}

void PadFocus::Move(int dx, int dy) {
    if (!TopModalPanel(world_)) return;
    std::vector<Button*> buttons;
    for (GameObject* o : PointerReachable(world_))
        if (Button* b = o->FindPtr<Button>(); b && b->IsLive() && b->Interactable())
            buttons.push_back(b);
    if (buttons.empty()) return;
    Button* from = Focused();
    Button* next = nullptr;
    if (!from) {
        // Without a focus the direction is ignored: the first button in drawing order gets it.
        next = buttons.front();
    } else {
        // The nearest button in the pressed direction.
        Vec3 at = from->Object().Position();
        // Sideways distance costs double: pressing right, a button 100 along and 10 across scores
        // 120 and beats one 60 along and 50 across at 160.
        float best = 1e30f;
        for (Button* b : buttons) {
            Vec3 d = b->Object().Position() - at;
            float along = d.x * float(dx) + d.y * float(dy);
            if (b == from || along <= 1.0f) continue;
            float across = std::abs(d.x * float(dy)) + std::abs(d.y * float(dx));
            float score = along + 2.0f * across;
            if (score < best) best = score, next = b;
        }
        if (!next) return;
        from->hovered = false;
    }
    next->hovered = true;  // shows where the focus is
    focus_ = Ref<Button>(next);
}

void PadFocus::PressSouth() {
    if (!TopModalPanel(world_)) {
        world_.input().RequestPrompt();
        return;
    }
    if (!Focused()) Move(0, -1);
    if (Button* b = Focused()) {
        Ref<Button> ref(b);
        world_.QueueUi([ref] {
            if (Button* t = ref.TryGet()) t->Press();
        });
    }
}

}  // namespace gloam
