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

// A level's hint button: it first asks (its question panel names the
// cost); after the advertisement it asked for, the hint markers show until
// their steps are done and the button stays locked for 30 seconds.
class Hint : public Script, public AdsListener {
public:
    std::vector<Ref<GameObject>> hint;
    bool timer = false;  // from a reward until the button unlocks; further rewards are ignored
    // The question shown before the advertisement, with buttons "Watch" and
    // "Leave"; unset, the button plays the advertisement at once.
    Ref<GameObject> Question;

    void OnCreate() override;
    void OnAdFinish(const std::string& placement, AdResult result) override;
    // The question's buttons.
    void OnButtonWatch();
    void OnButtonLeave();

    static void Describe(ClassBuilder<Hint>& c);

private:
    void Ask();
    void ShowRewardedVideo();
    Sequence HintSequence();
    Sequence LockSequence();

    std::string gameId = Settings::AdsGameId();
    Ref<Button> myButton;
    // An advertisement this hint asked for is on: only its finish is a
    // reward, so one finishing elsewhere (the previous level's exit) spends nothing here.
    bool asked = false;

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
