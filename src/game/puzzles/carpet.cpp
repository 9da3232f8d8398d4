#include "game/puzzles/carpet.h"

#include "game/state/zones.h"
#include "platform/registry.h"
#include "platform/render.h"

namespace gloam::game {

void Carpet::OnZoneEnter(Collider& other) {
    zones::ShowForPlayer(other, Canvas);
}

void Carpet::OnZoneExit(Collider&) {
    zones::Hide(Canvas);
}

void Carpet::OnButtonPress() {
    Destroy(Canvas);
    Sound->Play();
    CarpetAnim->Play("Scene");
    Hint->Find<MeshDrawer>()->SetEnabled(false);
    // The key's scripts run their creation now, which clears their held flag.
    Key->SetActive(true);
    // Only this script goes; the lifted carpet stays in the room.
    Destroy(this);
}

GLOAM_SCRIPT(Carpet) {
    c.Field("CarpetAnim", &Carpet::CarpetAnim).Plays("Scene");
    c.Field("Canvas", &Carpet::Canvas);
    c.Field("Key", &Carpet::Key);
    c.Field("Sound", &Carpet::Sound);
    c.Field("Hint", &Carpet::Hint);
    c.Handler("OnButtonPress", &Carpet::OnButtonPress);
}

}  // namespace gloam::game
