/*
 * Decides which interaction panel is visible while something is in a zone. The functions keep no
 * state of their own: they read the collider's tag or the caller's flags and switch panels on or
 * off. A flag changed by a button press therefore takes effect at the next zone call.
 */
#include "game/state/zones.h"

namespace gloam::game::zones {

bool IsPlayer(const Collider& other) {
    return other.Object().HasTag("Player");
}

void Show(const Ref<GameObject>& panel) {
    panel->SetActive(true);
}

void Hide(const Ref<GameObject>& panel) {
    panel->SetActive(false);
}

void ShowForPlayer(const Collider& other, const Ref<GameObject>& panel) {
    if (IsPlayer(other)) Show(panel);
}

void UsedFlagStay(const bool& used, const Ref<GameObject>& panel) {
    if (!used) Show(panel);
    if (used) Hide(panel);
}

void DoorStay(bool open, const Collider& other, const Ref<GameObject>& panel) {
    if (open)
        Hide(panel);
    else if (IsPlayer(other))
        Show(panel);
}

void TwoPanelEnter(const Collider& other, bool isOpen, const Ref<GameObject>& canvas,
                   const Ref<GameObject>& keyCanvas) {
    if (!IsPlayer(other)) return;
    // Sets both panels, so one left over from the other state does not stay up beside the right
    // one.
    if (!isOpen) {
        Show(canvas);
        Hide(keyCanvas);
    } else {
        Show(keyCanvas);
        Hide(canvas);
    }
}

void ChestStateStay(const int& open, const bool& cheie, const Ref<GameObject>& canvas,
                    const Ref<GameObject>& canvaskey) {
    // Open at 2 or more matches neither test and leaves both panels as they are; at 1 with cheie
    // set, only canvaskey is hidden.
    if (open == 1) {
        if (!cheie) {
            Show(canvaskey);
            Hide(canvas);
        } else {
            Hide(canvaskey);
        }
    }
    if (open == 0) {
        Hide(canvaskey);
        Show(canvas);
    }
}

bool PlayerEntered(const Collider& other) {
    return IsPlayer(other);
}

}  // namespace gloam::game::zones
