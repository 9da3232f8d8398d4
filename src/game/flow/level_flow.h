#pragma once
// Moving from level to level and remembering the furthest one reached.

#include <string>

#include "platform/ads.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/script.h"
#include "platform/settings.h"

namespace gloam::game {

// The exit zone of a level: the transition, a second, the exit advertisement
// from build index 6 on, then the next build index.
class NextLevel : public Script, public AdsListener {
public:
    Ref<Animator> transition;

    void OnCreate() override;
    void OnZoneEnter(Collider& other) override;
    void OnDestroyed() override;
    void ShowRewardedVideo();

    void OnAdReady(const std::string& placement) override;
    void OnAdError(const std::string& message) override;
    void OnAdStart(const std::string& placement) override;
    void OnAdFinish(const std::string& placement, AdResult result) override;

    static void Describe(ClassBuilder<NextLevel>& c);

private:
    Sequence ExitSequence();

    std::string gameId = Settings::AdsGameId();
    std::string mySurfacingId = "video";
    bool testMode = true;
};

// Raises "Level" to this level's build index when it is higher.
class SaveGame : public Script {
public:
    void OnCreate() override;
};

// The closing scene: progress back to the first level, then the main menu.
class End : public Script {
public:
    void OnCreate() override;
};

// The main menu offers a new game or to continue, by the stored progress.
class NewGame : public Script {
public:
    Ref<GameObject> New;
    Ref<GameObject> Load;

    void OnCreate() override;
};

}  // namespace gloam::game
