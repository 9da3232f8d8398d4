/*
 * Gives the puzzle tests one ordered record of what a script did, with clip starts, sounds and the
 * showing of objects written as lines of text. The fixture's constructor points the global trace
 * at its own and installs the recording sound device, and its destructor takes both away. The
 * class-wide flags outlive a world, so they are reset at both ends. The helpers build named
 * objects, and those names begin the traced lines.
 */
#include "trace_fixture.h"

#include "game/state/shared_flags.h"

namespace gloam::testing {

namespace {
Trace* gTrace = nullptr;
}  // namespace

Trace* CurrentTrace() {
    return gTrace;
}

void Traced(std::string line) {
    if (gTrace) gTrace->Add(std::move(line));
}

void TracedClip::Evaluate(const Clip& c, float t) {
    // Play evaluates at 0 right after recording the request; later
    // evaluations come from the clip advancing.
    if (t == 0 && PlayRequests().size() != seen_) Traced(Object().Name() + "." + c.name);
    // Updated on every evaluation, so a later one at time 0 without a new request is not taken for
    // another start.
    seen_ = PlayRequests().size();
}

void TracedAudio::PlayOneShot(SoundSource& s, SoundClip& c, float v) {
    char volume[32];
    // %g drops trailing zeros, so a volume of 2.0 is traced as "2".
    std::snprintf(volume, sizeof volume, "%g", v);
    Traced(s.Object().Name() + ".once " + c.Name() + " " + volume);
}

TracedPuzzleTest::TracedPuzzleTest() {
    ResetSharedFlags();
    gTrace = &trace;
    world().audio = &audio_;
}

TracedPuzzleTest::~TracedPuzzleTest() {
    // audio_ is destroyed before the base class, so the world must not keep pointing at it.
    world().audio = nullptr;
    gTrace = nullptr;
    ResetSharedFlags();
}

// A new class-wide flag has to be added here, or its value carries over into the next test.
void TracedPuzzleTest::ResetSharedFlags() {
    using namespace game;
    TakeKeyShared::Key = TakeKeyEyeShared::Key = TakeBookShared::Key = false;
    TakeAxeShared::Axe = TakeHammerShared::Hammer = UnlockLevel3Shared::Cheie = false;
    TakeEyeShared::Eye = TakeEyeHandShared::Eye = DogShared::Eyes = DogHandShared::Eyes = 0;
    ChestFullShared::Open = 0;
    SharedFlagsAccess::LeverCount() = 0;
    BookShelfStatueShared::isPressed = LVL5BookshelfShared::isPressed = false;
    BookshelfanimShared::isPressed = LeverStatueShared::isPressed = false;
    UnlockLevel1Shared::isPressed = DoorLVL11Shared::isPressed = false;
    DoorTeleportShared::isPressed = BookshelfOpenShared::isPressed = false;
}

TracedClip& TracedPuzzleTest::Clip(const std::string& name, std::vector<std::string> clips) {
    auto& c = Make(name).Add<TracedClip>();
    // Short clips, so a clip played again a frame later starts over.
    for (auto& n : clips) c.AddClip(n, 0.01f);
    return c;
}

TracedAnimator& TracedPuzzleTest::Messages(const std::string& name) {
    return Make(name).Add<TracedAnimator>();
}

SoundSource& TracedPuzzleTest::Sound(const std::string& name) {
    return Make(name).Add<SoundSource>();
}

Ref<SoundClip> TracedPuzzleTest::SoundAsset(const std::string& name) {
    // Owned here until the fixture goes. Each clip has its own allocation, so references stay good
    // when the vector grows.
    clips_.push_back(std::make_unique<SoundClip>(name));
    return Ref<SoundClip>(clips_.back().get());
}

GameObject& TracedPuzzleTest::Marker(const std::string& name) {
    GameObject& o = Make(name);
    o.Add<MeshDrawer>();
    return o;
}

GameObject& TracedPuzzleTest::Item(const std::string& name, bool shown, GameObject* parent) {
    GameObject& o = Make(name, parent);
    o.Add<ShownTracer>();
    o.SetActive(shown);
    return o;
}

GameObject& TracedPuzzleTest::MakeControlledPlayer(Vec3 at) {
    GameObject& p = MakePlayer(at);
    // These tests place the player by hand, with no floor: it stays where it is put.
    p.Add<CharacterController>().gravity = 0;
    return p;
}

std::vector<std::string> TracedPuzzleTest::TracedFrame(float dt) {
    ClearTrace();
    Frame(dt);
    return trace.lines;
}

}  // namespace gloam::testing
