#pragma once
// Builds a world in code and drives it: objects, tags, scripts, colliders,
// zones and panels; frames and physics steps; moving a collider into and out
// of a zone; pressing a button; keys. Every test runs the real engine.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/script.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace gloam {
class LocalAds;
}

namespace gloam::testing {

// A fresh temporary directory, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Every test world has the local ads service installed, as the game has.
class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;

    World& world() { return *world_; }
    LogSink& log() { return world_->log(); }
    // The world's ads service, the local one unless a test installed another.
    LocalAds& localAds();
    const std::string& dataDir() const { return data_.path(); }
    // Ends the world and starts a new one on the same data directory
    // (`editor`: in the development mode).
    void RestartWorld(bool editor = false);

    GameObject& Make(const std::string& name, GameObject* parent = nullptr,
                     const std::string& tag = "");
    GameObject& MakeInactive(const std::string& name, GameObject* parent = nullptr);
    template <class T>
    T& Add(GameObject& o) {
        return o.Add<T>();
    }
    // The player: tagged "Player", with a capsule body, far from every zone.
    GameObject& MakePlayer(Vec3 at = kFarAway);
    // A body collider (a box) that is not the player.
    GameObject& MakeBody(const std::string& name, Vec3 at = kFarAway, const std::string& tag = "");
    // A box zone of half size `half` on an object.
    BoxCollider& AddZone(GameObject& o, Vec3 half = {1, 1, 1});
    // A hidden prompt panel holding a button.
    GameObject& MakePanel(const std::string& name, GameObject* parent = nullptr);
    Button& ButtonOf(GameObject& panel);

    // One frame of `dt` seconds (one physics step at the default).
    void Frame(float dt = kPhysicsStep);
    void Frames(int n, float dt = kPhysicsStep);
    // Frames of `dt` until `seconds` of real time have passed.
    void RunFor(float seconds, float dt = kPhysicsStep);

    // Places an object and runs one frame, so zones see it there.
    void MoveTo(GameObject& o, Vec3 p);
    void Enter(GameObject& who, GameObject& zoneObject) { MoveTo(who, zoneObject.Position()); }
    void Leave(GameObject& who) { MoveTo(who, kFarAway); }

    // Presses a button in the button phase of the next frame.
    void Press(Button& b);
    void Press(GameObject& panel) { Press(ButtonOf(panel)); }
    // Presses and runs that frame.
    void PressNow(GameObject& panel) {
        Press(panel);
        Frame();
    }

    // Keys for the next frame.
    void KeyDown(Key k) { world_->input().KeyDown(k); }
    void KeyUp(Key k) { world_->input().KeyUp(k); }
    void TapKey(Key k);  // down for one frame, then up

    int Warnings(const std::string& part = "") { return log().CountWarnings(part); }
    int LogCount(const std::string& part) { return log().Count(part); }

    static constexpr Vec3 kFarAway{1000, 1000, 1000};

private:
    TempDir data_;
    std::unique_ptr<World> world_;
    // The test body drives its world as a frame does: platform calls made
    // from it reach that world.
    std::optional<World::Running> running_;
};

}  // namespace gloam::testing
