#pragma once
// The ads service: banners, interstitial and rewarded advertisements.
// Every call returns at once; outcomes come back later as notifications to
// the registered listeners, on the main thread, in a later frame.

#include <string>
#include <string_view>

namespace gloam {

// How an advertisement ended.
enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };

enum class BannerPosition { TopCentre, BottomCentre };

// Receives the service's notifications while registered. A listener that is
// a script also stops receiving them once its object is destroyed.
class AdsListener {
public:
    AdsListener() = default;
    AdsListener(const AdsListener&) = delete;
    AdsListener& operator=(const AdsListener&) = delete;
    // Leaves every service it may have joined, so nothing reaches a dead listener.
    virtual ~AdsListener();

    // A placement has loaded and can be shown.
    virtual void OnAdReady(const std::string& /*placement*/) {}
    virtual void OnAdError(const std::string& /*message*/) {}
    // An advertisement of the placement started over the game.
    virtual void OnAdStart(const std::string& /*placement*/) {}
    virtual void OnAdFinish(const std::string& /*placement*/, AdResult /*result*/) {}
};

class AdsService {
public:
    virtual ~AdsService() = default;
    // Repeated calls with the same values change nothing.
    virtual void Initialise(std::string_view gameId, bool testMode) = 0;
    // Adding a listener twice registers it once.
    virtual void AddListener(AdsListener& listener) = 0;
    // Also drops the notifications already queued for it.
    virtual void RemoveListener(AdsListener& listener) = 0;
    // True when an advertisement of the placement can be shown now.
    virtual bool IsReady(std::string_view placement) const = 0;
    // Starts the advertisement over the game; start and finish follow.
    virtual void Show(std::string_view placement) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    // Shows the banner of the placement; it stays.
    virtual void ShowBanner(std::string_view placement) = 0;
};

// The running world's ads service.
AdsService& Ads();

}  // namespace gloam
