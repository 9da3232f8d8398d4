#pragma once
// The banner, the rewarded hint button and the rewarded secret star.

#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/registry.h"
#include "platform/script.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace gloam::game {

// Shows the banner at the top centre as soon as the service has one.
class Banner : public Script {
public:
    std::string gameId = Settings::AdsGameId();
    std::string placementId = "Banner";
    bool testMode = true;

    void OnCreate() override;

private:
    Sequence BannerSequence();
};

// A level's hint button: after a rewarded advertisement, the hint markers
// show for 10 seconds and the button stays locked for 30.
class Hint : public Script, public AdsListener {
public:
    std::vector<Ref<GameObject>> hint;
    bool timer = false;  // from a reward until the button unlocks; further rewards are ignored

    void OnCreate() override;
    void OnAdFinish(const std::string& placement, AdResult result) override;

    static void Describe(ClassBuilder<Hint>& c);

private:
    void ShowRewardedVideo();
    Sequence HintSequence();
    Sequence LockSequence();

    std::string gameId = Settings::AdsGameId();
    Ref<Button> myButton;

public:
    std::string myPlacementId = "rewardedVideo";
};

// The ad button of a secret star's panel: a watched advertisement collects the star.
class PlayAd : public Script, public AdsListener {
public:
    void OnCreate() override;
    void ShowRewardedVideo();
    void OnAdFinish(const std::string& placement, AdResult result) override;

    static void Describe(ClassBuilder<PlayAd>& c);

private:
    Sequence StarSequence();

    std::string gameId = Settings::AdsGameId();

public:
    std::string myPlacementId = "rewardedVideo";
    Ref<GameObject> Star;
    Ref<GameObject> Canvas;
};

}  // namespace gloam::game
