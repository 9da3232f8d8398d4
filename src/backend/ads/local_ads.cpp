// The built-in ads service: loading, showing, and notifications in a later frame.
#include "backend/ads/local_ads.h"

#include <algorithm>

#include "engine/core/world.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam {

LocalAds::LocalAds(World& world) : world_(world) {}

LocalAds::~LocalAds() = default;

// ---- calls from scripts ------------------------------------------------------

void LocalAds::Initialise(std::string_view gameId, bool testMode) {
    ++calls_;
    // The first call wins. Repeating it with the same id and mode is silent, while a different
    // pair is warned about once and then remembered in ignoredInits_, so a script that calls every
    // frame does not flood the log.
    if (initialised_) {
        if (gameId == gameId_ && testMode == testMode_) return;
        std::pair<std::string, bool> key{std::string(gameId), testMode};
        if (std::find(ignoredInits_.begin(), ignoredInits_.end(), key) == ignoredInits_.end()) {
            ignoredInits_.push_back(key);
            world_.Warn("ADS: already initialised with game id " + gameId_ +
                        (testMode_ ? " in test mode" : "") + "; ignoring game id " + key.first +
                        (testMode ? " in test mode" : ""));
        }
        return;
    }
    initialised_ = true;
    gameId_ = std::string(gameId);
    testMode_ = testMode;
    for (auto& [name, p] : config_.placements) StartLoading(name);
}

void LocalAds::AddListener(AdsListener& listener) {
    ++calls_;
    for (const Listener& l : listeners_)
        if (l.listener == &listener) return;
    // The script reference is set only when the listener is also a Script, which lets Alive()
    // notice its destruction. The id names this registration, so Deliver() can tell it from a
    // later one of the same listener.
    Listener l{&listener, Ref<Script>(dynamic_cast<Script*>(&listener)), nextId_++};
    listeners_.push_back(l);
}

void LocalAds::RemoveListener(AdsListener& listener) {
    ++calls_;
    Forget(listener);
}

void LocalAds::Forget(AdsListener& listener) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Listener& l) { return l.listener == &listener; }),
                     listeners_.end());
}

bool LocalAds::IsReady(std::string_view placement) const {
    ++calls_;
    return Loaded(placement);
}

// IsReady() without the call count, so the service's own checks do not add to calls_.
bool LocalAds::Loaded(std::string_view placement) const {
    if (!initialised_) return false;
    auto it = state_.find(placement);
    if (it == state_.end() || !it->second.loaded) return false;
    // One card at a time: while one is up no other can be shown; the banner can.
    const LocalAdsConfig::Placement* p = Find(placement);
    return !showing_ || (p && p->kind == AdKind::Banner);
}

// Every refusal goes through Fail(), which queues an error and then a failed finish. A successful
// show queues its start here and its finish in EndShow().
void LocalAds::Show(std::string_view placementView) {
    ++calls_;
    std::string placement(placementView);
    const LocalAdsConfig::Placement* p = Find(placement);
    if (!initialised_) return Fail(placement, "the ads service is not initialised");
    if (!p || p->kind == AdKind::Banner)
        return Fail(placement, "no advertisement placement '" + placement + "'");
    // Has to come before the Loaded() check, which is also false for a card while another is up
    // and would report the wrong reason.
    if (showing_) return Fail(placement, "another advertisement is being shown");
    if (!Loaded(placement)) return Fail(placement, "placement '" + placement + "' is not ready");
    if (config_.failShows) {
        StartLoading(placement);  // the load was used up by the attempt
        return Fail(placement, "placement '" + placement + "' failed to show");
    }
    // Showing uses up the load; EndShow() starts the next one.
    state_[placement].loaded = false;
    float length =
        p->kind == AdKind::Rewarded ? config_.rewardedLength : config_.interstitialCloseAfter;
    showing_ = ShowState{placement, p->kind, std::max(0.0f, length)};
    BuildCard();
    Queue(NoteKind::Start, placement);
}

void LocalAds::SetBannerPosition(BannerPosition position) {
    ++calls_;
    if (position == bannerPosition_) return;
    bannerPosition_ = position;
    // With no live banner object there is nothing to rebuild, and the stored position is enough.
    if (GameObject* b = bannerUi_.TryGet()) {
        Destroy(b);
        bannerUi_ = {};
        BuildBanner();
    }
}

void LocalAds::ShowBanner(std::string_view placementView) {
    ++calls_;
    std::string placement(placementView);
    const LocalAdsConfig::Placement* p = Find(placement);
    // Banner failures queue only an error, with no finish note as Show() would send. A successful
    // banner keeps its loaded state, so it can be shown again without reloading.
    if (!p || p->kind != AdKind::Banner)
        return Queue(NoteKind::Error, "no banner placement '" + placement + "'");
    if (!Loaded(placement))
        return Queue(NoteKind::Error, "banner '" + placement + "' is not ready");
    if (config_.failShows)
        return Queue(NoteKind::Error, "banner '" + placement + "' failed to show");
    if (banner_ == placement) return;
    banner_ = placement;
    if (GameObject* b = bannerUi_.TryGet()) Destroy(b);
    bannerUi_ = {};
    BuildBanner();
}

void LocalAds::SetLoadDelay(std::string_view placement, float seconds) {
    auto it = config_.placements.find(placement);
    if (it == config_.placements.end())
        it = config_.placements.emplace(std::string(placement), LocalAdsConfig::Placement{}).first;
    it->second.loadDelay = seconds;
    // A placement still loading (or new to a running service) loads for the new time from now.
    auto st = state_.find(placement);
    // StartLoading() reads the delay stored just above. At clock 10 a new delay of 5 makes the
    // placement ready at 15. One that is loaded, or whose card is up, has no readyAt and is left
    // alone; the new delay counts from its next load.
    if (initialised_ && (st == state_.end() || st->second.readyAt)) StartLoading(it->first);
}

// ---- the card's buttons ----------------------------------------------------

void LocalAds::SkipPressed() {
    // Only a rewarded card can be skipped, and only until its countdown ends; after that
    // ClosePressed() takes over.
    if (showing_ && showing_->kind == AdKind::Rewarded && !showing_->counted)
        EndShow(AdResult::Skipped);
}

void LocalAds::ClosePressed() {
    if (showing_ && showing_->counted) EndShow(AdResult::Finished);
}

bool LocalAds::PressSkip() {
    Button* b = card_.skip.TryGet();
    return b && b->Press();
}

bool LocalAds::PressClose() {
    Button* b = card_.close.TryGet();
    return b && b->Press();
}

// ---- every frame -------------------------------------------------------------

void LocalAds::Update(float realDt) {
    clock_ += double(realDt);
    for (auto& [name, st] : state_) {
        // The small tolerance keeps rounding in the summed clock from delaying a placement by one
        // more frame.
        if (!st.readyAt || clock_ + 1e-9 < *st.readyAt) continue;
        st.readyAt.reset();
        st.loaded = true;
        Queue(NoteKind::Ready, name);
    }
    if (showing_ && !showing_->counted) {
        // At 0 the card becomes closable but stays up until it is closed: with 0.5 left, a step of
        // 0.6 clamps to 0 and sets counted.
        showing_->remaining = std::max(0.0f, showing_->remaining - realDt);
        if (showing_->remaining <= 0) showing_->counted = true;
    }
    // Missing objects are rebuilt before the card is refreshed, and listeners run last, when this
    // frame's state is settled.
    RestoreUi();
    RefreshCard();
    Deliver();
}

// showing_ and banner_ decide what should be on screen; if something else destroyed the objects,
// they are built again from that state.
void LocalAds::RestoreUi() {
    if (showing_ && !card_.root.IsAlive()) BuildCard();
    if (banner_ && !bannerUi_.IsAlive()) BuildBanner();
}

// ---- inside ------------------------------------------------------------------

const LocalAdsConfig::Placement* LocalAds::Find(std::string_view placement) const {
    auto it = config_.placements.find(placement);
    return it == config_.placements.end() ? nullptr : &it->second;
}

void LocalAds::StartLoading(const std::string& placement) {
    const LocalAdsConfig::Placement* p = Find(placement);
    if (!p) return;
    PlacementState& st = state_[placement];
    st.loaded = false;
    st.readyAt = clock_ + double(std::max(0.0f, p->loadDelay));
    // A zero or negative delay loads at once, but its ready note still waits in the queue for a
    // later frame.
    if (*st.readyAt <= clock_) {
        st.readyAt.reset();
        st.loaded = true;
        Queue(NoteKind::Ready, placement);
    }
}

void LocalAds::Queue(NoteKind kind, std::string text, AdResult result) {
    // The frame stamp is what lets Deliver() hold the note back until a later frame.
    queue_.push_back(Note{kind, std::move(text), result, world_.frameCount()});
}

void LocalAds::Fail(const std::string& placement, const std::string& message) {
    Queue(NoteKind::Error, message);
    Queue(NoteKind::Finish, placement, AdResult::Failed);
}

void LocalAds::EndShow(AdResult result) {
    // Copied first, because reset() destroys the string. With no load delay, StartLoading() below
    // queues the ready note ahead of this show's finish.
    std::string placement = showing_->placement;
    showing_.reset();
    if (GameObject* c = card_.root.TryGet()) Destroy(c);
    card_ = {};
    StartLoading(placement);
    Queue(NoteKind::Finish, placement, result);
}

bool LocalAds::Alive(const Listener& l) const {
    // A listener that is not a script cannot be tracked, so it counts as alive until it is removed
    // explicitly.
    if (!l.script.IsSet()) return true;
    Script* s = l.script.TryGet();
    if (!s || s->IsDestroyed()) return false;
    // Destroying a parent takes the whole subtree with it at the end of the frame.
    for (const GameObject* o = &s->Object(); o; o = o->ParentPtr())
        if (o->IsDestroyed()) return false;
    return true;
}

void LocalAds::Deliver() {
    std::vector<Note> due;
    // Notes from the current frame stay queued: one queued in frame 7 goes out in frame 8 at the
    // earliest. The stable partition keeps both groups in order, and moving the due notes out
    // first lets handlers queue new ones without disturbing the loop below.
    auto split = std::stable_partition(queue_.begin(), queue_.end(), [&](const Note& n) {
        return n.frame >= world_.frameCount();
    });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
    queue_.erase(split, queue_.end());

    for (const Note& n : due) {
        // Whoever is registered now hears it; a listener removed by an earlier
        // handler of this same delivery hears nothing more.
        std::vector<uint64_t> ids;
        // Handlers may add or remove listeners, which would invalidate iterators, so the ids are
        // copied and each is looked up again. A listener added during one note hears the next due
        // note, not the current one.
        for (const Listener& l : listeners_) ids.push_back(l.id);
        for (uint64_t id : ids) {
            auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                   [&](const Listener& l) { return l.id == id; });
            if (it == listeners_.end()) continue;
            if (!Alive(*it)) {
                listeners_.erase(it);
                continue;
            }
            // Taken out of the entry because a handler that removes its own listener would leave
            // the iterator invalid.
            AdsListener* target = it->listener;
            world_.Invoke(
                it->script.TryGet(),
                [&] {
                    switch (n.kind) {
                        case NoteKind::Ready:
                            target->OnAdReady(n.text);
                            break;
                        case NoteKind::Error:
                            target->OnAdError(n.text);
                            break;
                        case NoteKind::Start:
                            target->OnAdStart(n.text);
                            break;
                        case NoteKind::Finish:
                            target->OnAdFinish(n.text, n.result);
                            break;
                    }
                },
                "an ads notification");
        }
    }
    world_.FlushPending();
}

}  // namespace gloam
