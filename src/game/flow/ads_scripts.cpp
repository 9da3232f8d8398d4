/*
 * Runs the game's advertisements: a banner that is polled for until it is ready, and two scripts
 * that turn a finished advertisement into a reward. Hint and PlayAd add themselves as listeners in
 * OnCreate, request an advertisement with Show, and learn the outcome later in OnAdFinish, which
 * starts their reward sequences. In Hint the flags asked and timer decide whether a finish counts;
 * PlayAd raises the stored star count and hides its objects.
 */
#include "game/flow/ads_scripts.h"

#include <utility>

#include "game/state/prefs_keys.h"
#include "platform/files.h"

namespace gloam::game {
namespace {
constexpr float kBannerCheckEvery = 0.5f;
constexpr float kHintLockedFor = 30.0f;
}  // namespace

// ---- Banner ----------------------------------------------------------------

void Banner::OnCreate() {
    Ads().Initialise(gameId, testMode);
    Ads().SetBannerPosition(BannerPosition::TopCentre);
    StartSequence(BannerSequence());
}

// Checks until the banner is ready, for as long as this object lives.
Sequence Banner::BannerSequence() {
    while (!Ads().IsReady(placementId)) co_await WaitSeconds(kBannerCheckEvery);
    // Reached only after IsReady has returned true; until then the loop sleeps half a second
    // between checks.
    Ads().ShowBanner(placementId);
}

GLOAM_SCRIPT(Banner) {
    c.Field("gameId", &Banner::gameId);
    c.Field("placementId", &Banner::placementId);
    c.Field("testMode", &Banner::testMode);
}

// ---- Hint ------------------------------------------------------------------

void Hint::OnCreate() {
    myButton = Object().Find<Button>();
    if (myButton.IsSet()) myButton->AddHandler(*this, &Hint::Ask, "Hint.Ask");
    // The question is part of every HUD; its buttons answer the hint that showed it.
    if (Question.IsSet()) {
        // A missing child, or one without a Button, is passed over, so a panel lacking "Leave"
        // still gets its "Watch" handler.
        if (Ref<GameObject> b = Question->FindPath("Watch"); b.IsSet())
            if (Ref<Button> button = b->Find<Button>(); button.IsSet())
                button->AddHandler(*this, &Hint::OnButtonWatch, "Hint.OnButtonWatch");
        if (Ref<GameObject> b = Question->FindPath("Leave"); b.IsSet())
            if (Ref<Button> button = b->Find<Button>(); button.IsSet())
                button->AddHandler(*this, &Hint::OnButtonLeave, "Hint.OnButtonLeave");
    }
    Ads().AddListener(*this);
    Ads().Initialise(gameId, true);
}

void Hint::Ask() {
    if (!Question.IsSet()) {
        ShowRewardedVideo();
        return;
    }
    Question->SetActive(true);
}

void Hint::OnButtonWatch() {
    if (Question.IsSet()) Question->SetActive(false);
    ShowRewardedVideo();
}

void Hint::OnButtonLeave() {
    Question->SetActive(false);
}

void Hint::ShowRewardedVideo() {
    // Set before Show, so that even a finish reported during the call would count as this hint's
    // own.
    asked = true;
    Ads().Show(myPlacementId);
}

void Hint::OnAdFinish(const std::string&, AdResult result) {
    // The claim is cleared whatever the result, so a failed advertisement leaves none behind for a
    // later finish. A finish while timer is still true also uses up the claim, but starts no
    // reward.
    bool mine = std::exchange(asked, false);
    if (result == AdResult::Failed) {
        LogWarning("The ad did not finish due to an error.");
    } else if (result == AdResult::Finished && mine && !timer) {
        StartSequence(HintSequence());
        StartSequence(LockSequence());
    }
}

// The markers stay: each goes dark when its step is done.
Sequence Hint::HintSequence() {
    timer = true;
    if (myButton.IsSet()) myButton->SetInteractable(false);
    for (const Ref<GameObject>& h : hint) h->SetActive(true);
    // Nothing is awaited here; co_return is what makes this function a coroutine.
    co_return;
}

Sequence Hint::LockSequence() {
    co_await WaitSeconds(kHintLockedFor);
    // Undoes both locks set in HintSequence; from here on a new finish can be rewarded again.
    if (myButton.IsSet()) myButton->SetInteractable(true);
    timer = false;
}

// As a static member it may name the private gameId, myButton and asked.
void Hint::Describe(ClassBuilder<Hint>& c) {
    c.Field("hint", &Hint::hint);
    c.Field("timer", &Hint::timer);
    c.Private("gameId", &Hint::gameId);
    c.Private("myButton", &Hint::myButton);
    c.Field("myPlacementId", &Hint::myPlacementId);
    c.Field("Question", &Hint::Question);
    c.Handler("OnButtonWatch", &Hint::OnButtonWatch);
    c.Handler("OnButtonLeave", &Hint::OnButtonLeave);
    c.Private("asked", &Hint::asked);
}

GLOAM_SCRIPT(Hint) {
    Hint::Describe(c);
}

// ---- PlayAd ----------------------------------------------------------------

void PlayAd::OnCreate() {
    Ads().AddListener(*this);
    Ads().Initialise(gameId, true);
}

void PlayAd::ShowRewardedVideo() {
    Ads().Show(myPlacementId);
}

void PlayAd::OnAdFinish(const std::string&, AdResult result) {
    if (result == AdResult::Failed)
        LogWarning("The ad did not finish due to an error.");
    else if (result == AdResult::Finished)
        StartSequence(StarSequence());
}

Sequence PlayAd::StarSequence() {
    // A stored 9 becomes 10, the one count at which MenuButtons::OnCreate does not disable its
    // Stars button.
    prefs::kSecret.Set(prefs::kSecret.Get() + 1);
    Star->SetActive(false);
    Canvas->SetActive(false);
    co_await WaitFrame();
}

void PlayAd::Describe(ClassBuilder<PlayAd>& c) {
    c.Private("gameId", &PlayAd::gameId);
    c.Field("myPlacementId", &PlayAd::myPlacementId);
    c.Field("Star", &PlayAd::Star);
    c.Field("Canvas", &PlayAd::Canvas);
    c.Handler("ShowRewardedVideo", &PlayAd::ShowRewardedVideo);
}

GLOAM_SCRIPT(PlayAd) {
    PlayAd::Describe(c);
}

}  // namespace gloam::game
