#pragma once
// A small room kit for the puzzle scripts: zones at their own spots, panels
// with buttons, hand models, message animators, clip players, sound sources,
// sound clips and hint markers. Shared flags are class-wide and outlive a
// world, so every test starts and ends with them cleared.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "game/state/shared_flags.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "support/world_fixture.h"

namespace gloam::testing {

class PuzzleTest : public WorldTest {
protected:
    PuzzleTest();
    ~PuzzleTest() override;
    static void ClearFlags();

    // An object with a zone at `at`; spots far apart keep zones from overlapping.
    GameObject& MakeZone(const std::string& name, Vec3 at);
    // A plain object (an item, a hand model), shown or hidden.
    GameObject& MakeItem(const std::string& name, bool active = true);
    Animator& MakeAnimator(const std::string& name);
    ClipPlayer& MakeClips(const std::string& name, std::vector<std::string> clips,
                          float length = 1);
    SoundSource& MakeSound(const std::string& name);
    Ref<SoundClip> MakeSoundClip(const std::string& name);
    // A hint marker: an object whose mesh is drawn until its step is done.
    GameObject& MakeHint(const std::string& name);
    static bool MeshOn(GameObject& hint) { return hint.FindPtr<MeshDrawer>()->Enabled(); }
    // A solid box that blocks the way (not a zone, not a body).
    GameObject& MakeBlocker(const std::string& name, Vec3 at);
    bool Blocked(Vec3 at);

    // Binds a handler of a script to the button on a panel, after its others.
    template <class S>
    void Bind(GameObject& panel, S& script, void (std::type_identity_t<S>::*handler)()) {
        ButtonOf(panel).AddHandler(script, handler);
    }
    // Events of a kind recorded by a sound source.
    static std::vector<SoundEvent> EventsOf(const SoundSource& s, SoundEvent::Kind kind);

    GameObject& player = MakePlayer();

private:
    std::vector<std::unique_ptr<SoundClip>> clips_;
};

// Where the test rigs put their zones.
inline Vec3 Spot(int i) {
    return {float(i) * 10.0f, 0, 0};
}

}  // namespace gloam::testing
