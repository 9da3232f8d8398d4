// The world's ads service is an installed device: the world calls it at its
// ads step and at the end of each frame, scripts reach it through Ads(), and
// another service can take its place.
#include "engine/devices/ads_device.h"

#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// A service of its own, as a phone's ads library would be behind the interface.
class ListingAds final : public AdsDevice {
public:
    void Initialise(std::string_view gameId, bool) override {
        calls.push_back("init " + std::string(gameId));
    }
    void AddListener(AdsListener&) override { calls.push_back("add"); }
    void RemoveListener(AdsListener&) override { calls.push_back("remove"); }
    bool IsReady(std::string_view) const override { return true; }
    void Show(std::string_view placement) override {
        calls.push_back("show " + std::string(placement));
    }
    void SetBannerPosition(BannerPosition) override {}
    void ShowBanner(std::string_view) override {}
    void Update(float realDt) override { updates.push_back(realDt); }
    void RestoreUi() override { calls.push_back("restore"); }
    void Forget(AdsListener&) override { calls.push_back("forget"); }

    std::vector<std::string> calls;
    std::vector<float> updates;
};

class Watcher : public Script, public AdsListener {
public:
    void OnCreate() override { Ads().AddListener(*this); }
};

class AdsDeviceTest : public WorldTest {
protected:
    ListingAds& Install() {
        auto ads = std::make_unique<ListingAds>();
        ListingAds& a = *ads;
        world().SetAds(std::move(ads));
        return a;
    }
};

TEST_F(AdsDeviceTest, TheWorldCallsTheInstalledServiceEachFrameOnRealTime) {
    ListingAds& ads = Install();
    Ads().Initialise("game", true);
    Ads().Show("video");
    EXPECT_TRUE(Ads().IsReady("any"));
    Frame(0.02f);
    world().SetTimeScale(0);
    Frame(0.05f);
    EXPECT_EQ(ads.updates, (std::vector<float>{0.02f, 0.05f}));
    EXPECT_EQ(ads.calls,
              (std::vector<std::string>{"init game", "show video", "restore", "restore"}));
}

TEST_F(AdsDeviceTest, AListenerThatGoesAwayIsForgottenByTheService) {
    ListingAds& ads = Install();
    GameObject& o = Make("Watcher");
    o.Add<Watcher>();
    Frame();
    Destroy(&o);
    Frame();
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"add", "restore", "forget", "restore"}));
}

TEST_F(AdsDeviceTest, WithNoServiceNothingIsEverReadyAndCallsAreHarmless) {
    world().SetAds(nullptr);
    GameObject& o = Make("Watcher");
    o.Add<Watcher>();
    Ads().Initialise("game", true);
    Ads().Show("video");
    Frames(3);
    EXPECT_FALSE(Ads().IsReady("video"));
    Destroy(&o);
    Frame();
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
}  // namespace gloam::testing
