/*
 * Builds the scene pieces that the puzzle tests wire into their scripts, and clears the class-wide
 * flags before and after each test. Most builders make a named object, set it up and return a
 * reference to it or to its component. Sound clips differ: the fixture owns them and hands out
 * refs, which must not be used after it is gone.
 */
#include "puzzle_fixture.h"

#include "platform/physics.h"

namespace gloam::testing {

using namespace game;

PuzzleTest::PuzzleTest() {
    ClearFlags();
}

PuzzleTest::~PuzzleTest() {
    ClearFlags();
}

void PuzzleTest::ClearFlags() {
    ResetSharedFlags();
}

GameObject& PuzzleTest::MakeZone(const std::string& name, Vec3 at) {
    GameObject& o = Make(name);
    o.SetPosition(at);
    AddZone(o, {1, 1, 1});
    return o;
}

GameObject& PuzzleTest::MakeItem(const std::string& name, bool active) {
    GameObject& o = Make(name);
    o.SetActive(active);
    return o;
}

Animator& PuzzleTest::MakeAnimator(const std::string& name) {
    return Make(name).Add<Animator>();
}

ClipPlayer& PuzzleTest::MakeClips(const std::string& name, std::vector<std::string> clips,
                                  float length) {
    auto& p = Make(name).Add<ClipPlayer>();
    for (auto& c : clips) p.AddClip(c, length);
    return p;
}

SoundSource& PuzzleTest::MakeSound(const std::string& name) {
    auto& s = Make(name).Add<SoundSource>();
    s.clip = MakeSoundClip(name + "Clip");
    return s;
}

Ref<SoundClip> PuzzleTest::MakeSoundClip(const std::string& name) {
    // Each clip has its own allocation, so refs given out earlier stay valid when the vector
    // grows.
    clips_.push_back(std::make_unique<SoundClip>(name));
    return Ref<SoundClip>(clips_.back().get());
}

GameObject& PuzzleTest::MakeHint(const std::string& name) {
    GameObject& o = Make(name);
    o.Add<MeshDrawer>();
    return o;
}

GameObject& PuzzleTest::MakeBlocker(const std::string& name, Vec3 at) {
    GameObject& o = Make(name);
    o.SetPosition(at);
    // Half extents: the box measures 2 by 2 by 0.4.
    o.Add<BoxCollider>().halfExtents = {1, 1, 0.2f};
    return o;
}

bool PuzzleTest::Blocked(Vec3 at) {
    return world().physics().CapsuleOverlaps(0.3f, 1.8f, at, nullptr);
}

std::vector<SoundEvent> PuzzleTest::EventsOf(const SoundSource& s, SoundEvent::Kind kind) {
    std::vector<SoundEvent> out;
    for (const SoundEvent& e : s.Events())
        if (e.kind == kind) out.push_back(e);
    return out;
}

}  // namespace gloam::testing
