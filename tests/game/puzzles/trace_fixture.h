#pragma once
// A world for the puzzle scripts: zones with their script and panel, clip
// players, message animators, sound sources and shown/hidden objects that
// all write to one trace, so a test can read the order a handler acted in.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/devices/audio_device.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/character.h"
#include "platform/render.h"
#include "support/world_fixture.h"

namespace gloam::testing {

struct Trace {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// The running test's trace; null outside a test, so the world's teardown
// traces nothing.
Trace* CurrentTrace();
void Traced(std::string line);

// Traces "Name.Clip" each time a clip starts from its beginning.
class TracedClip : public ClipPlayer {
protected:
    void Evaluate(const Clip& c, float t) override;

private:
    size_t seen_ = 0;
};

// Traces "Name.Trigger".
class TracedAnimator : public Animator {
protected:
    void OnTrigger(std::string_view name) override {
        Traced(Object().Name() + "." + std::string(name));
    }
};

// Traces "Name.shown" and "Name.hidden" as its object is shown and hidden.
class ShownTracer : public Script {
public:
    void OnEnable() override { Traced(Object().Name() + ".shown"); }
    void OnDisable() override { Traced(Object().Name() + ".hidden"); }
};

// The sound device of these tests: traces "Name.play" and "Name.once Clip Volume".
class TracedAudio : public AudioDevice {
public:
    void Play(SoundSource& s) override { Traced(s.Object().Name() + ".play"); }
    void Stop(SoundSource&) override {}
    void PlayOneShot(SoundSource& s, SoundClip& c, float v) override;
    void VolumeChanged(SoundSource&) override {}
    void SourceGone(SoundSource&) override {}
    void MixerChanged(Mixer&) override {}
    void Update() override {}
};

class TracedPuzzleTest : public WorldTest {
protected:
    TracedPuzzleTest();
    ~TracedPuzzleTest() override;

    // Every shared flag back to its start-up value.
    static void ResetSharedFlags();

    // An object at `at` with a zone and a script of class S.
    template <class S>
    S& Interactable(const std::string& name, Vec3 at = {}) {
        GameObject& o = Make(name);
        o.SetPosition(at);
        AddZone(o);
        return o.Add<S>();
    }
    // A hidden panel whose button calls `handler` of `script`.
    template <class S>
    GameObject& PanelFor(S& script, void (std::type_identity_t<S>::*handler)(),
                         const std::string& name = "Panel") {
        GameObject& p = MakePanel(name);
        ButtonOf(p).AddHandler(script, handler);
        return p;
    }

    TracedClip& Clip(const std::string& name, std::vector<std::string> clips = {"Scene"});
    TracedAnimator& Messages(const std::string& name);
    SoundSource& Sound(const std::string& name);
    Ref<SoundClip> SoundAsset(const std::string& name);
    // An object with a mesh, like a hint marker.
    GameObject& Marker(const std::string& name);
    // An object whose showing and hiding is traced.
    GameObject& Item(const std::string& name, bool shown, GameObject* parent = nullptr);
    // The player with its character controller.
    GameObject& MakeControlledPlayer(Vec3 at = kFarAway);

    static bool MeshOn(GameObject& o) { return o.FindPtr<MeshDrawer>()->Enabled(); }
    static bool ControllerOn(GameObject& player) {
        return player.FindPtr<CharacterController>()->Enabled();
    }
    // Runs a frame and returns what was traced in it (the trace is cleared first).
    std::vector<std::string> TracedFrame(float dt = kPhysicsStep);
    void ClearTrace() { trace.lines.clear(); }

    Trace trace;

private:
    TracedAudio audio_;
    std::vector<std::unique_ptr<SoundClip>> clips_;
};

}  // namespace gloam::testing
