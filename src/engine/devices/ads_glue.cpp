// Scripts reach the world's installed ads service through Ads().
#include <vector>

#include "engine/core/world.h"
#include "engine/devices/ads_device.h"

namespace gloam {
namespace {

// What scripts reach with no service installed (tools, plain tests).
class NoAds final : public AdsService {
public:
    void Initialise(std::string_view, bool) override {}
    void AddListener(AdsListener&) override {}
    void RemoveListener(AdsListener&) override {}
    bool IsReady(std::string_view) const override { return false; }
    void Show(std::string_view) override {}
    void SetBannerPosition(BannerPosition) override {}
    void ShowBanner(std::string_view) override {}
};

}  // namespace

AdsService& Ads() {
    return World::Current().ads();
}

AdsService& World::ads() {
    static NoAds none;
    if (ads_) return *ads_;
    return none;
}

// A listener does not know which world's service it joined, so it leaves
// every live one: forgetting an unknown listener changes nothing.
std::vector<AdsDevice*>& LiveAdsDevices() {
    static std::vector<AdsDevice*> devices;
    return devices;
}

AdsDevice::AdsDevice() {
    LiveAdsDevices().push_back(this);
}

AdsDevice::~AdsDevice() {
    std::erase(LiveAdsDevices(), this);
}

AdsListener::~AdsListener() {
    for (AdsDevice* d : LiveAdsDevices()) d->Forget(*this);
}

}  // namespace gloam
