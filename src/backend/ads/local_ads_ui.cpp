// The local ads service's card and banner, made of ordinary UI components
// so that the renderer draws them and the pointer presses their buttons.
#include <cmath>

#include "backend/ads/local_ads.h"
#include "engine/core/world.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam {
namespace {

// Above every canvas a level uses, so the card covers the game and takes its presses.
constexpr int kCardSortOrder = 10000;
constexpr int kBannerSortOrder = 9000;
constexpr Vec2 kReference{1280, 720};

// Forwards the card's button presses to the world's service, if it is still a local one.
class AdCardControls final : public Script {
public:
    void Skip() {
        if (LocalAds* ads = Service()) ads->SkipPressed();
    }
    void Close() {
        if (LocalAds* ads = Service()) ads->ClosePressed();
    }

private:
    LocalAds* Service() { return dynamic_cast<LocalAds*>(Object().world().adsDevice()); }
};

GameObject& Element(World& w, GameObject& parent, const char* name, Vec2 centre, Vec2 size,
                    int order) {
    GameObject& o = w.CreateObject(name, &parent);
    o.SetLocalPosition({centre.x, centre.y, 0});
    auto& e = o.Add<UiElement>();
    e.size = size;
    e.order = order;
    return o;
}

TextLabel& Text(World& w, GameObject& parent, const char* name, Vec2 centre,
                const std::string& text, float fontSize, int order) {
    GameObject& o = Element(w, parent, name, centre, {1000, fontSize * 1.6f}, order);
    o.FindPtr<UiElement>()->receivesPointer = false;
    auto& t = o.Add<TextLabel>();
    t.SetText(text);
    t.fontSize = fontSize;
    return t;
}

Button& CardButton(World& w, GameObject& parent, const char* name, Vec2 centre, const char* caption,
                   AdCardControls& controls, void (AdCardControls::*handler)()) {
    GameObject& o = Element(w, parent, name, centre, {220, 72}, 3);
    auto& img = o.Add<Image>();
    img.colour = {0.85f, 0.85f, 0.85f};
    img.cornerRadius = 12;
    auto& b = o.Add<Button>();
    b.normalColour = {0.85f, 0.85f, 0.85f};
    b.pressedColour = {1.0f, 1.0f, 1.0f};
    b.AddHandler(controls, handler, std::string("ads.") + name);
    TextLabel& t = Text(w, o, "Caption", {0, 0}, caption, 30, 4);
    t.colour = {0.05f, 0.05f, 0.05f};
    return b;
}

}  // namespace

std::string LocalAds::Caption() const {
    return testMode_ ? "TEST ADVERTISEMENT" : "Advertisement";
}

void LocalAds::BuildCard() {
    if (!showing_) return;
    World& w = world_;
    GameObject& root = w.CreateObject("AdCard");
    auto& canvas = root.Add<Canvas>();
    canvas.referenceResolution = kReference;
    canvas.sortOrder = kCardSortOrder;
    auto& controls = root.Add<AdCardControls>();

    // Opaque and larger than the reference screen, so that it still covers
    // screens of another shape: presses never reach the game underneath.
    GameObject& back =
        Element(w, root, "Backdrop", {kReference.x / 2, kReference.y / 2}, kReference * 3.0f, 0);
    back.FindPtr<UiElement>()->modal = true;  // the cursor is free for its buttons
    auto& img = back.Add<Image>();
    img.colour = {0.06f, 0.06f, 0.08f};

    Text(w, root, "Label", {640, 600}, Caption(), 44, 1);
    bool rewarded = showing_->kind == AdKind::Rewarded;
    Text(w, root, "Kind", {640, 470},
         rewarded ? "Watch to the end for your reward" : "Advertisement break", 32, 1);
    TextLabel& count = Text(w, root, "Countdown", {640, 340}, "", 96, 1);

    card_.root = Ref<GameObject>(root);
    card_.countdown = Ref<TextLabel>(count);
    card_.skip = {};
    card_.skipObject = {};
    if (rewarded) {
        Button& skip =
            CardButton(w, root, "Skip", {1120, 80}, "Skip", controls, &AdCardControls::Skip);
        card_.skip = Ref<Button>(skip);
        card_.skipObject = Ref<GameObject>(skip.Object());
    }
    Button& close =
        CardButton(w, root, "Close", {1120, 650}, "Close", controls, &AdCardControls::Close);
    card_.close = Ref<Button>(close);
    card_.closeObject = Ref<GameObject>(close.Object());
    RefreshCard();
}

void LocalAds::RefreshCard() {
    if (!showing_ || !card_.root.IsAlive()) return;
    if (TextLabel* t = card_.countdown.TryGet()) {
        if (!showing_->counted)
            t->SetText(std::to_string(int(std::ceil(showing_->remaining))));
        else
            t->SetText(showing_->kind == AdKind::Rewarded ? "Reward earned" : "");
    }
    // Skip while the countdown runs; close once it has run out.
    if (GameObject* s = card_.skipObject.TryGet()) s->SetActive(!showing_->counted);
    if (GameObject* c = card_.closeObject.TryGet()) c->SetActive(showing_->counted);
}

void LocalAds::BuildBanner() {
    if (!banner_) return;
    World& w = world_;
    GameObject& root = w.CreateObject("AdBanner");
    auto& canvas = root.Add<Canvas>();
    canvas.referenceResolution = kReference;
    canvas.sortOrder = kBannerSortOrder;
    const Vec2 size{728, 90};
    float y = bannerPosition_ == BannerPosition::TopCentre ? kReference.y - size.y / 2 : size.y / 2;
    GameObject& strip = Element(w, root, "Strip", {kReference.x / 2, y}, size, 0);
    strip.FindPtr<UiElement>()->receivesPointer = false;
    auto& img = strip.Add<Image>();
    img.colour = {0.9f, 0.88f, 0.8f};
    TextLabel& t = Text(w, strip, "Label", {0, 0}, Caption(), 28, 1);
    t.colour = {0.1f, 0.1f, 0.1f};
    bannerUi_ = Ref<GameObject>(root);
}

}  // namespace gloam
