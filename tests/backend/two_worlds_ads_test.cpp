// Two worlds in one process: an ads listener going away leaves the service
// it joined, whichever world ran last, and no other.
#include <memory>

#include "backend/ads/local_ads.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

struct Place {
    TempDir dir;
    std::unique_ptr<World> world;
    Place() {
        WorldOptions o;
        o.dataDir = dir.path();
        o.echoLog = false;
        o.openPrefs = false;
        world = std::make_unique<World>(o);
    }
    void Frame() { world->Frame(1.0f / 60.0f); }
};

struct Listener : AdsListener {};

TEST(TwoWorldsDevicesTest, AListenerLeavesTheServiceItJoinedOnly) {
    Place a, b;
    auto adsA = std::make_unique<LocalAds>(*a.world);
    auto adsB = std::make_unique<LocalAds>(*b.world);
    LocalAds& serviceA = *adsA;
    LocalAds& serviceB = *adsB;
    a.world->SetAds(std::move(adsA));
    b.world->SetAds(std::move(adsB));
    auto gone = std::make_unique<Listener>();
    Listener stays;
    serviceA.AddListener(*gone);
    serviceB.AddListener(stays);
    a.Frame();
    b.Frame();  // b runs last
    gone.reset();
    EXPECT_EQ(serviceA.ListenerCount(), 0u);
    EXPECT_EQ(serviceB.ListenerCount(), 1u);
}

}  // namespace
}  // namespace gloam::testing
