#pragma once
// The world of scene objects and the frame loop.
//
// One frame: input -> due physics steps (each moves bodies, then delivers
// zone exit, enter and stay moments) -> pointer events and button presses
// -> per-frame calls -> due timed sequences -> clips -> late systems
// (character controller and look) -> ads notifications -> render -> end of
// frame: destructions, then a requested scene load.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scheduler.h"
#include "engine/input/input_state.h"
#include "engine/input/pointers.h"
#include "engine/physics/physics_world.h"
#include "engine/services/assets.h"
#include "engine/services/log.h"
#include "engine/services/prefs_store.h"
#include "platform/scene.h"

namespace gloam {

class Script;
class Collider;
class ClipPlayer;
class Animator;
class SoundSource;
class AudioDevice;
class CharacterController;
class RenderDevice;
class BackgroundJobs;
class AdsService;
class LocalAds;

struct WorldOptions {
    std::string dataDir;  // empty: $XDG_DATA_HOME/gloam or ~/.local/share/gloam
    bool editor = false;  // development mode
    bool echoLog = true;  // log lines to standard error too
    bool openPrefs = true;
};

enum class Phase {
    FrameStart,   // after input was read, before physics
    PhysicsStep,  // at the start of each physics step, before overlaps
    Late,         // after sequences and clips: character controller and look
    Ads,          // ads notifications
    Render,
    EndOfFrame,  // after destructions and scene loads
};

// Builds scene `buildIndex` into the world. It must check everything before
// calling world.ClearScene(), so a scene that fails never half-loads; it
// returns false (with the error logged) when the scene was not loaded.
using SceneSource = std::function<bool(World&, int buildIndex)>;

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // Objects.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Every live object, roots and children, in no particular order.
    const std::vector<GameObject*>& Objects() const { return objects_; }
    std::vector<GameObject*> Roots() const;
    // The first object with this name, searching the whole scene.
    GameObject* FindObject(std::string_view name) const;

    // The frame loop.
    void Frame(float realDt);
    // Lets scripts added since the last phase run their enable and creation.
    void FlushPending();

    // Time.
    float frameDuration = 0;  // scaled
    float realFrameDuration = 0;
    float timeScale = 1;
    double gameTime = 0;
    double realTime = 0;  // unscaled seconds of frames; sounds play in it
    long frameCount = 0;

    // Scenes.
    int activeBuildIndex = -1;
    void SetSceneSource(SceneSource s) { sceneSource_ = std::move(s); }
    void RequestLoad(int buildIndex) { pendingLoad_ = buildIndex; }
    std::optional<int> PendingLoad() const { return pendingLoad_; }
    // Loads now (outside a frame): at start-up and in tools.
    bool LoadNow(int buildIndex);
    // Destroys every object of the current scene, with their sequences.
    void ClearScene();

    bool quitRequested = false;
    // Called when a requested scene did not load, with the warnings its load
    // wrote; the game shows them on screen.
    std::function<void(int buildIndex, const std::vector<std::string>& problems)> onLoadFailed;
    // Opens links; tests and headless runs replace it. Empty: xdg-open.
    std::function<bool(const std::string&)> linkOpener;

    // Services.
    PhysicsWorld& physics() { return *physics_; }
    Scheduler& scheduler() { return scheduler_; }
    LogSink& log() { return log_; }
    PrefsStore& prefs() { return prefs_; }
    InputState& input() { return input_; }
    // Fingers and the mouse on on-screen elements; devices feed it.
    PointerRouter& pointers() { return pointers_; }
    // Sound clips and mixers by name; they live as long as the world.
    AssetStore& assets() { return assets_; }
    const WorldOptions& options() const { return options_; }
    const std::string& dataDir() const { return dataDir_; }
    // The background writer threads, started at first use.
    BackgroundJobs& backgroundJobs();
    AudioDevice* audio = nullptr;  // installed by the backend; null headless
    // The ads service scripts reach through Ads(): the built-in local one.
    AdsService& ads();
    LocalAds& localAds() { return *ads_; }
    RenderDevice* renderer = nullptr;

    void AddSystem(Phase p, std::function<void()> fn);
    void SetTimeScale(float s) { timeScale = s < 0 ? 0 : s; }
    // Runs `fn` in the pointer and button phase of the next frame.
    void QueueUi(std::function<void()> fn) { uiQueue_.push_back(std::move(fn)); }

    // Calls into a script at a handler boundary: a missing reference or any
    // other error stops only that call, with one warning in the log.
    template <class F>
    void Invoke(Script* s, F&& f, const char* what = "a handler") {
        try {
            f();
        } catch (...) {
            ReportFailure(s, std::current_exception(), what);
        }
    }
    void ReportFailure(Script* s, std::exception_ptr e, const char* what);

    // Engine internals used by components.
    void SetObjectActive(GameObject& o, bool active);
    void RefreshComponent(Component& c);
    void RequestDestroy(GameObject& o);
    void RequestDestroy(Component& c);
    void Adopt(GameObject& o, std::unique_ptr<Component> c);
    void Reparent(GameObject& o, GameObject* parent, bool keepWorldPlace);
    void DeliverZoneMoment(Collider& zone, Collider& other, int which);  // 0 enter, 1 stay, 2 exit
    void TrackFrame(Script& s, bool on);
    void RunCreation(Script& s) { RunCreations({&s}); }
    void TrackClip(ClipPlayer& c, bool on);
    void TrackAnimator(Animator& a, bool on);
    void TrackCharacter(CharacterController& c, bool on);

    void Warn(const std::string& line) { log_.Write(LogLevel::Warning, line); }
    void Info(const std::string& line) { log_.Write(LogLevel::Info, line); }

private:
    void RunSystems(Phase p);
    void PhysicsSteps();
    void EndFrame();
    void RefreshSubtree(GameObject& o, std::vector<Script*>& becameLive);
    void RunCreations(const std::vector<Script*>& scripts);
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void Unlink(GameObject& o);

    WorldOptions options_;
    std::string dataDir_;
    LogSink log_;
    std::unique_ptr<BackgroundJobs> jobs_;  // after log_: its jobs may log until they end
    PrefsStore prefs_;
    InputState input_;
    PointerRouter pointers_{*this};
    AssetStore assets_;
    Scheduler scheduler_{*this};
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<LocalAds> ads_;
    SceneSource sceneSource_;
    std::optional<int> pendingLoad_;
    double physicsTime_ = 0;

    std::vector<GameObject*> objects_;   // owned; index kept in each object
    std::vector<Handle> pending_;        // components awaiting admission
    std::vector<Handle> destroyQueue_;   // objects and components
    std::vector<Script*> frameScripts_;  // with tombstones (null)
    std::vector<Script*> stepScripts_;
    std::vector<ClipPlayer*> clips_;
    std::vector<Animator*> animators_;
    std::vector<Component*> animScratch_;  // reused each frame
    std::vector<CharacterController*> characters_;
    std::vector<std::function<void()>> uiQueue_;
    std::vector<std::pair<Phase, std::function<void()>>> systems_;
    std::set<std::pair<uint64_t, std::string>> warned_;
    bool frameListDirty_ = false;
    bool inFrame_ = false;
};

}  // namespace gloam
