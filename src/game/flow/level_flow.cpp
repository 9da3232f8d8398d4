/*
 * Carries the player from one build index to the next and keeps the furthest one reached. Entering
 * the exit zone plays the transition, may show an advertisement and loads the next scene; a
 * SaveGame in a scene raises the stored level to that scene's index. End puts the stored level
 * back to 1 and returns to scene 0, and NewGame reads that 1 as no progress to load.
 */
#include "game/flow/level_flow.h"

#include "game/state/prefs_keys.h"
#include "game/state/zones.h"
#include "platform/files.h"
#include "platform/level.h"

namespace gloam::game {
namespace {
// The first build index whose exit shows an advertisement is the one above this.
constexpr int kLastLevelWithoutAds = 5;
}  // namespace

// ---- NextLevel -------------------------------------------------------------

void NextLevel::OnCreate() {
    int b = ActiveScene().buildIndex;
    // ShowRewardedVideo tests the same limit, so scenes up to 5 neither set up the service nor ask
    // for an advertisement; 6 is the first that does.
    if (b > kLastLevelWithoutAds) {
        Ads().AddListener(*this);
        Ads().Initialise(gameId, testMode);
    }
}

void NextLevel::OnZoneEnter(Collider& other) {
    // No guard: every entry by the player starts another sequence.
    if (zones::PlayerEntered(other)) StartSequence(ExitSequence());
}

Sequence NextLevel::ExitSequence() {
    transition->SetTrigger("Stop");
    // Gives the transition a second to play before the scene is replaced.
    co_await WaitSeconds(1);
    ShowRewardedVideo();
    // Loaded without waiting for the advertisement's outcome.
    LoadScene(ActiveScene().buildIndex + 1);
}

void NextLevel::ShowRewardedVideo() {
    if (ActiveScene().buildIndex <= kLastLevelWithoutAds) return;
    if (Ads().IsReady(mySurfacingId))
        Ads().Show(mySurfacingId);
    else
        Log("Rewarded video is not ready at the moment! Please try again later!");
}

void NextLevel::OnDestroyed() {
    // The service must not keep a listener that is gone.
    Ads().RemoveListener(*this);
}

// The exit asks for readiness itself when it needs it.
void NextLevel::OnAdReady(const std::string&) {}

void NextLevel::OnAdError(const std::string&) {}
void NextLevel::OnAdStart(const std::string&) {}

void NextLevel::OnAdFinish(const std::string&, AdResult result) {
    if (result == AdResult::Failed) LogWarning("The ad did not finish due to an error.");
}

void NextLevel::Describe(ClassBuilder<NextLevel>& c) {
    c.Field("transition", &NextLevel::transition).Sets("Stop");
    c.Private("gameId", &NextLevel::gameId);
    c.Private("mySurfacingId", &NextLevel::mySurfacingId);
    c.Private("testMode", &NextLevel::testMode);
    c.Handler("ShowRewardedVideo", &NextLevel::ShowRewardedVideo);
    c.LoadsNextBuildIndex();
}

GLOAM_SCRIPT(NextLevel) {
    NextLevel::Describe(c);
}

// ---- SaveGame, End, NewGame ------------------------------------------------

void SaveGame::OnCreate() {
    int b = ActiveScene().buildIndex;
    int s = prefs::kLevel.Get();
    // The stored level only rises here: replaying 3 with 7 stored leaves 7.
    if (b > s) prefs::kLevel.Set(b);
}

GLOAM_SCRIPT(SaveGame) {}

void End::OnCreate() {
    prefs::kLevel.Set(1);
    LoadScene(0);
}

GLOAM_SCRIPT(End) {}

void NewGame::OnCreate() {
    // End stores this same 1, so a finished game offers New again.
    if (prefs::kLevel.Get() == 1) {
        New->SetActive(true);
        Load->SetActive(false);
    } else {
        New->SetActive(false);
        Load->SetActive(true);
    }
}

GLOAM_SCRIPT(NewGame) {
    c.Field("New", &NewGame::New);
    c.Field("Load", &NewGame::Load);
}

}  // namespace gloam::game
