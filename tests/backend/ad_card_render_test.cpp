// The local ads service's card and banner as the renderer draws them.
#include <cstdlib>

#include "backend/ads/local_ads.h"
#include "backend/gl_fixture.h"
#include "platform/ui.h"

namespace gloam::testing {
namespace {

class AdCardRenderTest : public GlTest {
protected:
    // A bright game panel over the whole screen, for the card to hide.
    void GamePanel() {
        GameObject& root = Make("Hud");
        root.Add<Canvas>();
        GameObject& p = Make("Panel", &root);
        p.SetLocalPosition({640, 360, 0});
        p.Add<UiElement>().size = {1280, 720};
        p.Add<Image>().colour = {1, 1, 1};
    }
    // The pixel at reference position (x, y) of a 1280 x 720 layout.
    Vec3 At(const std::vector<uint8_t>& px, float x, float y) {
        int sx = int(x * float(width) / 1280.0f), sy = height - 1 - int(y * float(height) / 720.0f);
        const uint8_t* p = &px[(size_t(sy) * size_t(width) + size_t(sx)) * 3];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    LocalAds& ads() { return localAds(); }
};

TEST_F(AdCardRenderTest, RewardedCardCoversTheGameAndShowsItsSkipButton) {
    ScreenSize(640, 360);
    GamePanel();
    ads().config().placements["rewardedVideo"].loadDelay = 0;
    ads().config().placements["Banner"].loadDelay = 0;
    ads().Initialise("1234567", true);
    ads().Show("rewardedVideo");
    ads().ShowBanner("Banner");
    Frame();
    std::vector<uint8_t> px = FrameAndRead();
    if (const char* out = std::getenv("GLOAM_AD_CARD_PNG")) WritePng(out, width, height, px);
    Vec3 middle = At(px, 200, 200);
    EXPECT_LT(middle.x, 0.2f);  // the dark card, not the white panel
    Vec3 skip = At(px, 1120 - 90, 80);
    EXPECT_GT(skip.x, 0.6f);
    // The banner is drawn under the card: gone from view while an ad plays.
    EXPECT_LT(At(px, 640 - 300, 700).x, 0.2f);
}

TEST_F(AdCardRenderTest, BannerIsDrawnAtTheTopCentre) {
    ScreenSize(640, 360);
    ads().config().placements["Banner"].loadDelay = 0;
    ads().Initialise("1234567", true);
    ads().ShowBanner("Banner");
    Frame();
    std::vector<uint8_t> px = FrameAndRead();
    if (const char* out = std::getenv("GLOAM_AD_BANNER_PNG")) WritePng(out, width, height, px);
    EXPECT_GT(At(px, 640 - 300, 710).x, 0.6f);  // inside the strip, off its caption
    EXPECT_LT(At(px, 640, 600).x, 0.3f);        // below it: nothing drawn
    EXPECT_LT(At(px, 100, 710).x, 0.3f);        // beside it
}

}  // namespace
}  // namespace gloam::testing
