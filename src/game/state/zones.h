#pragma once
// The interaction-zone patterns, so each script's zone handlers stay a line
// or two and keep that script's own order of actions. The exit side never
// checks the tag: any collider leaving hides the panel.

#include "platform/physics.h"
#include "platform/scene.h"

namespace gloam::game::zones {

// The collider's object carries the tag "Player" (whole string, case-sensitive).
bool IsPlayer(const Collider& other);

void Show(const Ref<GameObject>& panel);
void Hide(const Ref<GameObject>& panel);

// A (at stay) and B (at enter): the player shows the panel.
void ShowForPlayer(const Collider& other, const Ref<GameObject>& panel);

// C: any collider; the used state, read afresh after showing, hides the panel.
void UsedFlagStay(const bool& used, const Ref<GameObject>& panel);

// D: an open door hides its panel whatever the collider; else the player shows it.
void DoorStay(bool open, const Collider& other, const Ref<GameObject>& panel);

// E: for the player, the panel while the held-item flag is false; once it is
// true, the pickup display (which hides the panel itself).
template <class Display>
void PickupStay(const Collider& other, bool flag, const Ref<GameObject>& panel, Display display) {
    if (!IsPlayer(other)) return;
    if (!flag)
        Show(panel);
    else
        display();
}

// G: the player sees `canvas` while closed and `keyCanvas` once open.
void TwoPanelEnter(const Collider& other, bool isOpen, const Ref<GameObject>& canvas,
                   const Ref<GameObject>& keyCanvas);

// H: the chest state chooses the panel; any collider.
void ChestStateStay(const int& open, const bool& cheie, const Ref<GameObject>& canvas,
                    const Ref<GameObject>& canvaskey);

// I: the player entered; the script sets its flag or starts its sequence.
bool PlayerEntered(const Collider& other);

}  // namespace gloam::game::zones
