/*
 * Keeps the object tree and its raw owning list, admits components, and drives scripts through
 * their enable, per-frame and destruction handlers. Liveness is the hub: activation, reparenting
 * and admission lead to RefreshComponent, which tells a component when its state flips, and the
 * component then joins or leaves the per-frame lists. Script code runs inside Invoke, so an
 * exception ends one handler and goes to ReportFailure. Handlers can change the scene while it is
 * being walked, so loops here use handles, indexes or copies instead of iterators. Requested
 * destruction only sets a flag and queues a handle; memory is freed by DestroyNow and
 * DestroyComponentNow, in a frame mostly from EndFrame.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/devices/ads_device.h"
#include "engine/devices/audio_device.h"
#include "engine/devices/frame_builder.h"
#include "engine/devices/render_device.h"
#include "engine/services/background_jobs.h"
#include "engine/services/settings.h"
#include "engine/ui/prompt_shortcut.h"
#include "platform/animation.h"
#include "platform/character.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/script.h"
#include "platform/time.h"

namespace gloam {
namespace {

// One pointer per thread, null while no world runs there; Running sets and restores it.
thread_local World* tCurrent = nullptr;
constexpr int kMaxStepsPerFrame = 50;

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/x the result is /x/gloam;
// without it, HOME=/h gives /h/.local/share/gloam. The last fallback is relative, and the
// constructor makes it absolute.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/gloam";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/gloam";
    return "./gloam-data";
}

}  // namespace

World::World(WorldOptions options)
    : options_(std::move(options)), frames_(std::make_unique<FrameBuilder>()) {
    input_.virtuals().home = &handles_;
    dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
    // Fixed as an absolute path now, so a later change of working directory cannot move the log
    // and preferences.
    dataDir_ = std::filesystem::absolute(dataDir_).lexically_normal().string();
    // The log is set up before preferences and settings are read, because both report their
    // problems through Warn.
    log_.SetEcho(options_.echoLog);
    if (!log_.OpenFile(dataDir_))
        Warn("LOG: cannot write " + dataDir_ + "/gloam.log; logging to standard error only");
    physics_ = std::make_unique<PhysicsWorld>();
    if (options_.openPrefs) prefs_.Open(dataDir_, [this](const std::string& w) { Warn(w); });
    UseSettings(ReadSettings(SettingsPath(), [this](const std::string& w) { Warn(w); }));
}

World::~World() {
    Running running(*this);  // the world's own scripts run as it goes
    // Files still being written are finished before the game goes.
    if (jobs_) jobs_->Finish();
    // Done by hand instead of left to the members' destructors, because disable and destroyed
    // handlers still run here and may use the scheduler, preferences, log and physics. Physics is
    // released last, after the objects are gone.
    for (GameObject* r : Roots()) DestroyNow(*r);
    scheduler_.Clear();
    prefs_.Flush();
    log_.Flush();
    physics_.reset();
}

// Scopes nest: the previous world is remembered and put back, so a call into a second world
// returns to the first one correctly. Scopes on a thread must therefore end in reverse order of
// their creation.
World::Running::Running(World& w) : previous_(tCurrent), home_(w.handles_) {
    tCurrent = &w;
}
World::Running::~Running() {
    tCurrent = previous_;
}

// Aborts instead of returning null, so callers need no check; code that may run outside a world
// uses CurrentOrNull.
World& World::Current() {
    if (!tCurrent) {
        std::fputs("gloam: a platform call with no world running on this thread\n", stderr);
        std::abort();
    }
    return *tCurrent;
}

BackgroundJobs& World::backgroundJobs() {
    if (!jobs_) jobs_ = std::make_unique<BackgroundJobs>(log_);
    return *jobs_;
}
void World::SetAds(std::unique_ptr<AdsDevice> ads) {
    ads_ = std::move(ads);
}
World* World::CurrentOrNull() {
    return tCurrent;
}

void World::UsePromptShortcut(bool on) {
    if (!on)
        promptShortcut_.reset();
    else if (!promptShortcut_)
        promptShortcut_ = std::make_unique<PromptShortcut>(activeBuildIndex_);
}

// ---- objects ---------------------------------------------------------------

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    // The new object's handle must come from this world's table even when another world, or none,
    // is running on the thread.
    detail::HomeScope home(handles_);
    auto* o = new GameObject(*this, std::move(name));
    // slot_ is the object's index in objects_, which lets DestroyNow remove it without a search.
    // Whatever moves an entry must update it.
    o->slot_ = uint32_t(objects_.size());
    objects_.push_back(o);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    return *o;
}

// Returns a fresh vector, so callers can destroy objects while walking it even though objects_ is
// reordered underneath.
std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> r;
    for (GameObject* o : objects_)
        if (!o->parent_) r.push_back(o);
    return r;
}

// Inactive objects are found too, but ones awaiting destruction are skipped. Removal moves the
// last object into the gap, so among objects sharing a name the one returned can change after a
// destruction.
GameObject* World::FindObject(std::string_view name) const {
    for (GameObject* o : objects_)
        if (o->name_ == name && !o->destroyed_) return o;
    return nullptr;
}

void World::Adopt(GameObject& o, std::unique_ptr<Component> c) {
    c->object_ = &o;
    handles_.Take(*c);  // made outside the world's work: its handle moves here
    // Queued only after Take, since the handle from before the move would not be the component's
    // handle in this world. The component stays out of play until FlushPending admits it.
    pending_.push_back(c->handle());
    o.components_.push_back(std::move(c));
}

void World::FlushPending() {
    // Handlers run from here may add more components, which land in the emptied pending_ and are
    // handled by another round. Swapping the batch out keeps those additions from disturbing the
    // loop over it.
    while (!pending_.empty()) {
        std::vector<Handle> batch;
        batch.swap(pending_);
        std::vector<Script*> live;
        for (Handle h : batch) {
            auto* c = static_cast<Component*>(detail::Resolve(h));
            if (!c || c->admitted_) continue;
            c->admitted_ = true;
            bool was = c->live_;
            RefreshComponent(*c);
            // Liveness is read again after the refresh because the enable handler may have
            // switched the script off. Creation waits until the whole batch is enabled, so a
            // creation handler can rely on its batch mates having had their enable call.
            if (!was && c->live_)
                if (Script* s = c->AsScript()) live.push_back(s);
        }
        RunCreations(live);
    }
}

void World::RefreshComponent(Component& c) {
    bool should = c.admitted_ && c.enabled_ && !c.destroyed_ && !c.object_->destroyed_ &&
                  c.object_->ActiveInScene();
    if (should == c.live_) {
        // A disabled script's sequences go on, but still end with its object.
        if (Script* s = c.AsScript();
            s && !should && s->firstSequence_ && !c.object_->ActiveInScene())
            scheduler_.StopAll(*s);
        return;
    }
    // Stored before the notification, so a handler that causes another refresh of this component
    // sees the new state and is not notified twice.
    c.live_ = should;
    c.OnLiveChanged(should);
}

void World::RefreshSubtree(GameObject& o, std::vector<Script*>& becameLive) {
    // Walked by index with the size read each time, because enable handlers may add components or
    // children and reallocate these vectors. An object's own components are refreshed before its
    // children.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        bool was = c.live_;
        RefreshComponent(c);
        if (!was && c.live_)
            if (Script* s = c.AsScript()) becameLive.push_back(s);
    }
    for (size_t i = 0; i < o.children_.size(); ++i) RefreshSubtree(*o.children_[i], becameLive);
}

// Works from handles because one creation handler may get a later script destroyed. A script
// switched off in the meantime is skipped with created_ still false, so a later call can create
// it.
void World::RunCreations(const std::vector<Script*>& scripts) {
    std::vector<Handle> handles;
    handles.reserve(scripts.size());
    for (Script* s : scripts) handles.push_back(s->handle());
    for (Handle h : handles) {
        auto* s = static_cast<Script*>(detail::Resolve(h));
        if (!s || !s->live_ || s->created_) continue;
        // Set before the call, so creation runs at most once even if the handler throws or leads
        // back here.
        s->created_ = true;
        Invoke(
            s, [s] { s->OnCreate(); }, "the creation handler");
    }
}

// The whole subtree is refreshed before any creation handler runs. Children whose own flag is off
// stay off, since only this object's flag changes.
void World::SetObjectActive(GameObject& o, bool active) {
    if (o.active_ == active) return;
    o.active_ = active;
    std::vector<Script*> live;
    RefreshSubtree(o, live);
    RunCreations(live);
}

void World::Reparent(GameObject& o, GameObject* parent, bool keepWorldPlace) {
    // Walks up from the new parent; meeting `o` on the way, or as the parent itself, would close a
    // loop that the recursive walks could never leave. A null parent passes and makes `o` a root.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == &o) {
            Warn("SCENE: cannot make '" + o.name_ + "' a child of its own descendant");
            return;
        }
    // World values are read before Unlink, while the old parent still contributes to them.
    Vec3 pos = o.Position();
    Quat rot = o.Rotation();
    Vec3 scale = o.WorldScale();
    Unlink(o);
    o.parent_ = parent;
    if (parent) parent->children_.push_back(&o);
    if (keepWorldPlace) {
        o.SetPosition(pos);
        o.SetRotation(rot);
        Vec3 ps = parent ? parent->WorldScale() : Vec3{1, 1, 1};
        // The local scale is the world scale divided by the new parent's: 6 under a parent of 2
        // becomes 3. An axis where the parent is 0 keeps the world value instead of dividing by
        // zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        o.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    o.TouchTransform();
    std::vector<Script*> live;
    // The new parent may be inactive, or the old one may have been, so the move can switch the
    // subtree on or off.
    RefreshSubtree(o, live);
    RunCreations(live);
}

void World::Unlink(GameObject& o) {
    if (!o.parent_) return;
    auto& ch = o.parent_->children_;
    // Keeps the order of the remaining siblings. Liveness is not refreshed here; Reparent does
    // that after relinking.
    ch.erase(std::remove(ch.begin(), ch.end(), &o), ch.end());
    o.parent_ = nullptr;
}

void World::RequestDestroy(GameObject& o) {
    if (o.destroyed_) return;
    // The flag shows at once, to FindObject for instance, while the object stays in memory and in
    // objects_ until the queue is emptied. It also keeps repeated requests from queuing the object
    // twice.
    o.destroyed_ = true;
    destroyQueue_.push_back(o.handle());
}

void World::RequestDestroy(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    destroyQueue_.push_back(c.handle());
}

void World::DestroyComponentNow(Component& c) {
    c.destroyed_ = true;
    // Disable comes before destroyed, and live_ is cleared first so the disable handler runs only
    // once. A component that was not live skips straight to the destroyed handler.
    if (c.live_) {
        c.live_ = false;
        c.OnLiveChanged(false);
    }
    if (Script* s = c.AsScript()) {
        scheduler_.StopAll(*s);
        Invoke(
            s, [s] { s->OnDestroyed(); }, "the destroyed handler");
        // Repeated for anything the destroyed handler left running: the scheduler keeps a raw
        // owner pointer, which would dangle once the script is freed.
        scheduler_.StopAll(*s);
    }
    // Objects going away drop their components last first: search from the back.
    auto& list = c.object_->components_;
    auto it = std::find_if(list.rbegin(), list.rend(), [&](auto& p) { return p.get() == &c; });
    if (it != list.rend()) {
        // Ownership moves to a local and the entry is erased first, so the destructor runs at the
        // end of this block with the list already consistent. next(it).base() is the forward
        // iterator to the same element: for the last of three, that is index 2. `c` must not be
        // used after this.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(std::next(it).base());
    }
}

// Children go first, then components, each from the back. The loops test for emptiness instead of
// counting, so anything a handler adds during teardown is removed too.
void World::DestroyNow(GameObject& o) {
    o.destroyed_ = true;
    while (!o.children_.empty()) DestroyNow(*o.children_.back());
    while (!o.components_.empty()) DestroyComponentNow(*o.components_.back());
    Unlink(o);
    uint32_t slot = o.slot_;
    // The last object fills the gap and takes over its index: removing slot 1 of four moves the
    // object from slot 3 to slot 1. When `o` is itself the last, this is a harmless
    // self-assignment.
    objects_[slot] = objects_.back();
    objects_[slot]->slot_ = slot;
    objects_.pop_back();
    delete &o;
}

void World::ClearScene() {
    for (GameObject* r : Roots()) DestroyNow(*r);
    // Cleared after the teardown, so requests made by its handlers go too, and clicks meant for
    // the old scene never reach the next one.
    destroyQueue_.clear();
    pending_.clear();
    uiQueue_.clear();
}

// ---- scripts ---------------------------------------------------------------

void World::TrackFrame(Script& s, bool on) {
    // Per-frame and physics-step lists keep their order; removal leaves a
    // tombstone that the end of the frame sweeps away.
    auto track = [&](std::vector<Script*>& list, uint32_t& index) {
        // UINT32_MAX means not listed, so repeated calls in the same direction do nothing. A
        // script switched off and on again within a frame leaves a null at its old place and joins
        // at the end.
        if (on && index == UINT32_MAX) {
            index = uint32_t(list.size());
            list.push_back(&s);
        } else if (!on && index != UINT32_MAX) {
            list[index] = nullptr;
            index = UINT32_MAX;
            frameListDirty_ = true;
        }
    };
    if (s.moments_.frame) track(frameScripts_, s.listIndex_[0]);
    if (s.moments_.physicsStep) track(stepScripts_, s.listIndex_[1]);
}

void World::TrackClip(ClipPlayer& c, bool on) {
    if (on) {
        clips_.push_back(&c);
    } else if (auto it = std::find(clips_.begin(), clips_.end(), &c); it != clips_.end()) {
        clips_.erase(it);  // listed once, while live
    }
}

void World::TrackAnimator(Animator& a, bool on) {
    if (on)
        animators_.push_back(&a);
    else
        animators_.erase(std::remove(animators_.begin(), animators_.end(), &a), animators_.end());
}

void World::TrackCharacter(CharacterController& c, bool on) {
    // Removed first in both cases, so a controller is never listed twice and switching it on again
    // puts it last.
    characters_.erase(std::remove(characters_.begin(), characters_.end(), &c), characters_.end());
    if (on) characters_.push_back(&c);
}

void World::ReportFailure(Script* s, std::exception_ptr e, const char* what) {
    std::string where = s ? std::string(s->ClassName()) + " on '" + s->Object().Name() + "'"
                          : std::string("engine");
    std::string detail, key;
    try {
        // Rethrown so the catch clauses can sort it by type; the more specific MissingReference
        // has to be tried before std::exception.
        std::rethrow_exception(e);
    } catch (const MissingReference& m) {
        std::string field = "a reference";
        if (s)
            if (const ClassInfo* ci = Registry::Get().Find(std::type_index(typeid(*s))))
                for (const FieldInfo& f : ci->fields)
                    if (f.Holds(*s, m.ref())) field = "field '" + f.name + "'";
        detail = field + (m.wasSet() ? " refers to a destroyed object" : " is not set");
        key = detail;
    } catch (const std::exception& x) {
        detail = std::string("error: ") + x.what();
        key = detail;
    } catch (...) {
        detail = "unknown error";
        key = detail;
    }
    // Index and generation are packed together, so a new script reusing an index still gets its
    // own warnings: index 3, generation 2 gives 3 * 2^32 + 2 = 12884901890. Failures without a
    // script share id 0, so an identical message from different engine calls is logged once.
    uint64_t id = s ? (uint64_t(s->handle().index) << 32 | s->handle().generation) : 0;
    if (!warned_.insert({id, key}).second) return;  // one warning per script and cause
    Warn("SCRIPT: " + where + ": " + detail + "; " + what + " stopped there");
}

// ---- the frame -------------------------------------------------------------

void World::Frame(float realDt) {
    Running running(*this);
    inFrame_ = true;
    AdvanceTime(realDt);
    if (promptShortcut_) promptShortcut_->FrameStart(*this);
    FlushPending();
    PhysicsSteps();
    UiEvents();
    FrameHandlers();
    // Receives this frame's number, so a one-frame wait begun in the handlers just before is not
    // resumed until the next frame.
    scheduler_.RunDue(gameTime_, frameCount_);
    FlushPending();
    AdvanceClips();
    CharactersLook();
    if (audio) audio->Update();  // after the player and camera moved
    UpdateAds();
    Render();
    EndFrame();
    inFrame_ = false;
}

void World::AdvanceTime(float realDt) {
    realFrameDuration_ = realDt;
    // At time scale 0.5, a real 0.02 s adds 0.01 to game time and 0.02 to real time.
    frameDuration_ = realDt * timeScale_;
    gameTime_ += frameDuration_;
    realTime_ += realDt;
    ++frameCount_;
}

void World::PhysicsSteps() {
    // With time stopped no step runs, and the unused remainder stays for when it resumes.
    if (frameDuration_ <= 0) return;
    physicsTime_ += frameDuration_;
    int steps = 0;
    // Time is banked and spent in fixed steps: with 2.5 steps banked, two run and half a step
    // carries over. The small tolerance keeps rounding error from delaying a step that is due.
    while (physicsTime_ + 1e-7 >= double(kPhysicsStep) && steps < kMaxStepsPerFrame) {
        physicsTime_ -= double(kPhysicsStep);
        ++steps;
        MoveCharacters();
        StepHandlers();
        DeliverZoneEvents(physics_->Step());
        // Scripts that step or zone handlers added are admitted before the next step, not at the
        // next frame.
        FlushPending();
    }
    // After a long stall the clock catches up instead of spiralling.
    if (steps == kMaxStepsPerFrame) physicsTime_ = 0;
}

// A controller's handler may destroy another controller: walk handles.
template <class F>
void World::EachCharacter(F&& fn) {
    // Handles are collected first because characters_ itself changes when a controller goes on or
    // off. Each is checked again just before its call.
    std::vector<Handle> live;
    live.reserve(characters_.size());
    for (CharacterController* c : characters_) live.push_back(c->handle());
    for (Handle h : live)
        if (auto* c = static_cast<CharacterController*>(detail::Resolve(h)); c && c->IsLive())
            Invoke(
                nullptr, [&] { fn(*c); }, "the character controller");
}

void World::MoveCharacters() {
    EachCharacter([](CharacterController& c) { c.Step(kPhysicsStep); });
}

void World::CharactersLook() {
    EachCharacter([](CharacterController& c) { c.LookFrame(); });
}

void World::StepHandlers() {
    // The count is taken up front, so scripts enabled by a handler begin at the next step. Access
    // is by index because the list may grow and reallocate, and a null marks a script that has
    // left.
    const size_t n = stepScripts_.size();
    for (size_t i = 0; i < n; ++i) {
        Script* s = stepScripts_[i];
        if (s && s->live_)
            Invoke(
                s, [s] { s->OnPhysicsStep(); }, "the physics step handler");
    }
    FlushPending();
}

void World::DeliverZoneEvents(const std::vector<ZoneEvent>& events) {
    // Handlers of earlier moments may destroy or hide either side of later ones.
    for (const ZoneEvent& e : events) {
        auto* zone = static_cast<Collider*>(detail::Resolve(e.zone));
        auto* other = static_cast<Collider*>(detail::Resolve(e.other));
        // Only the zone has to be live: the other collider may already be hidden, and the zone's
        // scripts still hear of it, as with an exit.
        if (!zone || !other || !zone->IsLive()) continue;
        DeliverZoneMoment(*zone, *other, e.moment);
    }
}

void World::DeliverZoneMoment(Collider& zone, Collider& other, ZoneMoment moment) {
    GameObject& o = zone.Object();
    Handle otherHandle = other.handle();
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Script* s = o.components_[i]->AsScript();
        if (!s || !s->live_ || !s->moments_.zones) continue;
        // Looked up again for each script, since an earlier handler may have destroyed the other
        // collider; the remaining scripts are then skipped.
        auto* oc = static_cast<Collider*>(detail::Resolve(otherHandle));
        if (!oc) return;
        switch (moment) {
            case ZoneMoment::Enter:
                Invoke(
                    s, [&] { s->OnZoneEnter(*oc); }, "the zone enter handler");
                break;
            case ZoneMoment::Stay:
                Invoke(
                    s, [&] { s->OnZoneStay(*oc); }, "the zone stay handler");
                break;
            case ZoneMoment::Exit:
                Invoke(
                    s, [&] { s->OnZoneExit(*oc); }, "the zone exit handler");
                break;
        }
    }
}

void World::UiEvents() {
    std::vector<std::function<void()>> ui;
    // Events queued by these handlers go into the emptied queue and wait for the next frame, so an
    // event that requeues itself cannot hold up this one.
    ui.swap(uiQueue_);
    for (auto& f : ui) {
        Invoke(nullptr, f, "a pointer or button event");
        FlushPending();
    }
}

void World::FrameHandlers() {
    // As with physics steps, a script enabled during the pass waits for the next one, so one that
    // is switched off and on again after its turn does not run twice in a frame.
    const size_t n = frameScripts_.size();
    for (size_t i = 0; i < n; ++i) {
        Script* s = frameScripts_[i];
        if (s && s->live_)
            Invoke(
                s, [s] { s->OnFrame(); }, "the per-frame handler");
    }
    FlushPending();
}

void World::AdvanceClips() {
    // A clip may hide clip players (its own among them), which leave the list
    // at once; walk a copy so that none of the others misses this frame.
    animScratch_.assign(clips_.begin(), clips_.end());
    for (Component* c : animScratch_)
        if (c->IsLive()) static_cast<ClipPlayer*>(c)->Advance(frameDuration_);
    animScratch_.assign(animators_.begin(), animators_.end());
    for (Component* c : animScratch_)
        if (c->IsLive()) static_cast<Animator*>(c)->Advance(frameDuration_);
}

void World::UpdateAds() {
    if (ads_) ads_->Update(realFrameDuration_);
}

void World::Render() {
    // Without a renderer, as in headless runs, drawing is skipped and the rest of the frame is
    // unaffected.
    if (renderer) frames_->DrawFrame(*this, *renderer);
}

void World::EndFrame() {
    // Destruction comes first because it leaves nulls in the handler lists, which the sweep then
    // removes in the same frame.
    DestroyQueued();
    SweepHandlerLists();
    if (pendingLoad_) {
        int n = *pendingLoad_;
        // Cleared before loading, so a load requested by a creation handler of the new scene
        // survives and is carried out at the end of the next frame.
        pendingLoad_.reset();
        LoadNow(n);
    }
    if (ads_) ads_->RestoreUi();
    input_.EndFrame();
    prefs_.Flush();
    log_.SyncFile();
}

void World::DestroyQueued() {
    // Repeats because destroyed handlers may request further destruction. A child queued along
    // with its parent is already gone when its turn comes; its handle then resolves to null and is
    // skipped.
    while (!destroyQueue_.empty()) {
        std::vector<Handle> q;
        q.swap(destroyQueue_);
        for (Handle h : q) {
            Entity* e = detail::Resolve(h);
            if (!e) continue;
            if (auto* o = dynamic_cast<GameObject*>(e))
                DestroyNow(*o);
            else if (auto* c = dynamic_cast<Component*>(e))
                DestroyComponentNow(*c);
        }
    }
}

// Closes the gaps in place, keeping order: [A, null, B] becomes [A, B], and B's stored index goes
// from 2 to 1. This must not run during a handler pass, which walks the same lists by index.
void World::SweepHandlerLists() {
    if (!frameListDirty_) return;
    for (int k = 0; k < 2; ++k) {
        auto& list = k == 0 ? frameScripts_ : stepScripts_;
        size_t w = 0;
        for (Script* s : list)
            if (s) {
                s->listIndex_[k] = uint32_t(w);
                list[w++] = s;
            }
        list.resize(w);
    }
    frameListDirty_ = false;
}

bool World::LoadNow(int buildIndex) {
    if (!sceneSource_) {
        Warn("SCENE: no scene source; build index " + std::to_string(buildIndex) + " not loaded");
        return false;
    }
    // Set before building, so creation handlers that run during the build
    // read the new index; put back when the scene did not load.
    int previous = activeBuildIndex_;
    activeBuildIndex_ = buildIndex;
    // The count before the load marks where its own messages begin.
    const uint64_t logged = log_.EntriesWritten();
    bool loaded = sceneSource_(*this, buildIndex);
    if (!loaded) {
        activeBuildIndex_ = previous;
        if (onLoadFailed) {
            const auto& h = log_.History();
            // The newest entries are at the back: if 3 were written and 200 are kept, indexes 197
            // to 199 are examined. The minimum guards against more having been written than the
            // history still holds.
            size_t fresh = size_t(std::min<uint64_t>(log_.EntriesWritten() - logged, h.size()));
            std::vector<std::string> problems;
            for (size_t i = h.size() - fresh; i < h.size(); ++i)
                if (h[i].level == LogLevel::Warning) problems.push_back(h[i].text);
            onLoadFailed(buildIndex, problems);
        }
    }
    return loaded;
}

}  // namespace gloam
