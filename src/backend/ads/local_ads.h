#pragma once
// The built-in ads service: no network. Each placement loads for a set time,
// a shown advertisement is a full-screen card drawn by the UI, and every
// outcome reaches the listeners as a notification in a later frame.
//
// Its clock runs on real time, not game time: a player who pauses the game
// still sees ads load, and a card's countdown still runs at time scale 0.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/devices/ads_device.h"
#include "platform/ref.h"

namespace gloam {

class Button;
class GameObject;
class Script;
class TextLabel;
class World;

enum class AdKind { Interstitial, Rewarded, Banner };

struct LocalAdsConfig {
    struct Placement {
        AdKind kind = AdKind::Interstitial;
        float loadDelay = 2.0f;  // seconds of real time until ready, after initialise or a show
    };
    std::map<std::string, Placement, std::less<>> placements{
        {"video", {AdKind::Interstitial, 2.0f}},
        {"rewardedVideo", {AdKind::Rewarded, 2.0f}},
        {"Banner", {AdKind::Banner, 2.0f}},
    };
    float rewardedLength = 15.0f;         // a rewarded ad counts as watched after this
    float interstitialCloseAfter = 5.0f;  // an interstitial offers its close button after this
    bool failShows = false;               // every show fails: for tests and demos
};

class LocalAds : public AdsDevice {
public:
    explicit LocalAds(World& world);
    ~LocalAds() override;

    void Initialise(std::string_view gameId, bool testMode) override;
    void AddListener(AdsListener& listener) override;
    void RemoveListener(AdsListener& listener) override;
    bool IsReady(std::string_view placement) const override;
    void Show(std::string_view placement) override;
    void SetBannerPosition(BannerPosition position) override;
    void ShowBanner(std::string_view placement) override;

    LocalAdsConfig& config() { return config_; }
    // Sets one placement's load time (adds the placement as an interstitial
    // when it is unknown).
    void SetLoadDelay(std::string_view placement, float seconds);

    // Once per frame, at the world's ads step: advances the clock, loads,
    // counts down, then delivers the notifications queued in earlier frames.
    void Update(float realDt) override;
    // Puts the card and the banner back after a scene load cleared them.
    void RestoreUi() override;
    void Forget(AdsListener& listener) override;

    // The card's buttons.
    void SkipPressed();
    void ClosePressed();

    // State, for tests and tools.
    bool Initialised() const { return initialised_; }
    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }
    bool Showing() const { return showing_.has_value(); }
    std::string ShowingPlacement() const { return showing_ ? showing_->placement : std::string(); }
    float Remaining() const { return showing_ ? showing_->remaining : 0.0f; }
    Ref<GameObject> Card() const { return card_.root; }
    Ref<Button> SkipButton() const { return card_.skip; }
    Ref<Button> CloseButton() const { return card_.close; }
    bool BannerShown() const { return banner_.has_value(); }
    Ref<GameObject> BannerObject() const { return bannerUi_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    size_t ListenerCount() const { return listeners_.size(); }
    size_t QueuedNotifications() const { return queue_.size(); }
    // How many times scripts called the service, whatever the call.
    long Calls() const { return calls_; }
    // Presses a card button as the player would; false when it is not offered.
    bool PressSkip();
    bool PressClose();

private:
    struct PlacementState {
        bool loaded = false;
        std::optional<double> readyAt;  // loading until then
    };
    struct Listener {
        AdsListener* listener;
        Ref<Script> script;  // set when the listener is a script
        uint64_t id;
    };
    enum class NoteKind { Ready, Error, Start, Finish };
    struct Note {
        NoteKind kind;
        std::string text;  // placement, or the message of an error
        AdResult result = AdResult::Failed;
        long frame;  // queued in this frame; delivered in a later one
    };
    struct ShowState {
        std::string placement;
        AdKind kind;
        float remaining;
        bool counted = false;  // the countdown ran out
    };
    struct CardUi {
        Ref<GameObject> root;
        Ref<TextLabel> countdown;
        Ref<Button> skip, close;
        Ref<GameObject> skipObject, closeObject;
    };

    const LocalAdsConfig::Placement* Find(std::string_view placement) const;
    bool Loaded(std::string_view placement) const;
    void StartLoading(const std::string& placement);
    void Queue(NoteKind kind, std::string text, AdResult result = AdResult::Failed);
    void Fail(const std::string& placement, const std::string& message);
    void EndShow(AdResult result);
    void Deliver();
    bool Alive(const Listener& l) const;
    void BuildCard();
    void BuildBanner();
    void RefreshCard();
    std::string Caption() const;

    World& world_;
    LocalAdsConfig config_;
    bool initialised_ = false;
    std::string gameId_;
    bool testMode_ = true;
    std::vector<std::pair<std::string, bool>> ignoredInits_;
    double clock_ = 0;
    std::map<std::string, PlacementState, std::less<>> state_;
    std::vector<Listener> listeners_;
    uint64_t nextId_ = 1;
    std::vector<Note> queue_;
    std::optional<ShowState> showing_;
    CardUi card_;
    BannerPosition bannerPosition_ = BannerPosition::TopCentre;
    std::optional<std::string> banner_;
    Ref<GameObject> bannerUi_;
    mutable long calls_ = 0;
};

}  // namespace gloam
