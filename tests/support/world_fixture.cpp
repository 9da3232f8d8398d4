/*
 * Builds the world a test drives and takes it down again: a new temporary data directory, a World
 * on it with local ads and a link opener that only reports success, and a Running scope tied to
 * that world. The helpers then add objects to it, and the stepping helpers all advance it through
 * Frame. Shared flags are reset both before and after a test, so no test sees another's. The
 * Running scope has to end before the world it refers to is destroyed.
 */
#include "support/world_fixture.h"

#include <unistd.h>

#include <atomic>
#include <random>

#include "backend/ads/local_ads.h"
#include "game/state/shared_flags.h"

namespace gloam::testing {

TempDir::TempDir() {
    // The process id separates test programs running at once, and the counter separates
    // directories within one process.
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path() /
                ("gloam-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                 "-" + std::to_string(rd()));
    std::filesystem::create_directories(base);
    path_ = base.string();
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have left the directory read-only, which would block removal. Both calls report
    // through `ec`, so this destructor does not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

static std::unique_ptr<World> TestWorld(const std::string& dir, bool editor = false) {
    WorldOptions o;
    o.dataDir = dir;
    o.editor = editor;
    o.echoLog = false;
    auto w = std::make_unique<World>(o);
    w->SetAds(std::make_unique<LocalAds>(*w));
    w->linkOpener = [](const std::string&) { return true; };
    return w;
}

// Class-wide game values start afresh in every test, as in a new run.
WorldTest::WorldTest() : world_(TestWorld(data_.path())) {
    running_.emplace(*world_);
    game::ResetSharedFlags();
    // A fixed seed makes random draws repeat from run to run; RestartWorld does not seed again.
    SeedRandom(1234);
}

LocalAds& WorldTest::localAds() {
    // The cast to a reference throws std::bad_cast when a test has installed another kind of ads
    // service.
    return dynamic_cast<LocalAds&>(*world_->adsDevice());
}

WorldTest::~WorldTest() {
    running_.reset();
    world_.reset();
    game::ResetSharedFlags();
}

void WorldTest::RestartWorld(bool editor) {
    running_.reset();
    world_.reset();
    world_ = TestWorld(data_.path(), editor);
    running_.emplace(*world_);
}

GameObject& WorldTest::Make(const std::string& name, GameObject* parent, const std::string& tag) {
    GameObject& o = world_->CreateObject(name, parent);
    o.SetTag(tag);
    return o;
}

GameObject& WorldTest::MakeInactive(const std::string& name, GameObject* parent) {
    GameObject& o = Make(name, parent);
    o.SetActive(false);
    return o;
}

GameObject& WorldTest::MakePlayer(Vec3 at) {
    GameObject& p = Make("Player", nullptr, "Player");
    p.SetPosition(at);
    auto& c = p.Add<CapsuleCollider>();
    c.radius = 0.3f;
    c.height = 1.8f;
    c.isBody = true;
    return p;
}

GameObject& WorldTest::MakeBody(const std::string& name, Vec3 at, const std::string& tag) {
    GameObject& b = Make(name, nullptr, tag);
    b.SetPosition(at);
    auto& c = b.Add<BoxCollider>();
    c.halfExtents = {0.2f, 0.2f, 0.2f};
    c.isBody = true;
    return b;
}

BoxCollider& WorldTest::AddZone(GameObject& o, Vec3 half) {
    auto& z = o.Add<BoxCollider>();
    z.halfExtents = half;
    z.isZone = true;
    return z;
}

GameObject& WorldTest::MakePanel(const std::string& name, GameObject* parent) {
    GameObject& p = Make(name, parent);
    p.Add<Button>();
    p.SetActive(false);
    return p;
}

Button& WorldTest::ButtonOf(GameObject& panel) {
    Button* b = panel.FindPtr<Button>();
    if (!b) b = &panel.Add<Button>();
    return *b;
}

void WorldTest::Frame(float dt) {
    world_->Frame(dt);
}

void WorldTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

void WorldTest::RunFor(float seconds, float dt) {
    // Rounds to the nearest whole frame, so a quotient such as 49.9999 still gives 50 frames, not
    // 49.
    int n = int(seconds / dt + 0.5f);
    Frames(n, dt);
}

void WorldTest::MoveTo(GameObject& o, Vec3 p) {
    o.SetPosition(p);
    Frame();
}

void WorldTest::Press(Button& b) {
    // The queue holds a Ref, not a plain pointer, so a button gone before the next frame is
    // skipped.
    Ref<Button> r(&b);
    world_->QueueUi([r] {
        if (Button* x = r.TryGet()) x->Press();
    });
}

void WorldTest::TapKey(Key k) {
    KeyDown(k);
    Frame();
    KeyUp(k);
}

}  // namespace gloam::testing
