#include "game/flow/confirm.h"

#include "platform/app.h"
#include "platform/input.h"
#include "platform/level.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace gloam::game {

void Confirm::OnFrame() {
    // An open panel's own back button takes Escape first, so this is the bare menu.
    if (escapeAsks && KeyPressed(Key::Escape) && !Panel->ActiveInScene()) Ask();
}

void Confirm::Ask() {
    Panel->SetActive(true);
}

void Confirm::Cancel() {
    Panel->SetActive(false);
}

void Confirm::Quit() {
    gloam::Quit();
}

void Confirm::ToMenu() {
    SetTimeScale(1);  // the menu runs at normal speed
    LoadScene(0);
}

GLOAM_SCRIPT(Confirm) {
    c.Field("Panel", &Confirm::Panel);
    c.Field("escapeAsks", &Confirm::escapeAsks);
    c.Handler("Ask", &Confirm::Ask);
    c.Handler("Cancel", &Confirm::Cancel);
    c.Handler("Quit", &Confirm::Quit);
    c.Handler("ToMenu", &Confirm::ToMenu).Loads(0);
}

}  // namespace gloam::game
