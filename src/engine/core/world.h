#pragma once
// The world of scene objects and the frame loop. World::Frame is the frame
// order; see the comment above it.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/handle_space.h"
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
class AdsDevice;
class PromptShortcut;
class FrameBuilder;

struct WorldOptions {
    std::string dataDir;  // empty: $XDG_DATA_HOME/gloam or ~/.local/share/gloam
    bool editor = false;  // development mode
    bool echoLog = true;  // log lines to standard error too
    bool openPrefs = true;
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

    // The world running on this thread: inside its frame or one of its
    // scripts' calls. Only platform calls that name no object use it.
    static World& Current();
    static World* CurrentOrNull();
    // While alive, `w` is the world running on this thread, and entities
    // made on it join w's handle table. Frames and script calls hold one.
    class Running {
    public:
        explicit Running(World& w);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        World* previous_;
        detail::HomeScope home_;
    };
    // The world an entity belongs to (by its handle), or null.
    static World* Of(const Entity& e) { return detail::WorldOf(e.handle()); }
    detail::HandleSpace& handles() { return handles_; }

    // Objects.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Every live object, roots and children, in no particular order.
    const std::vector<GameObject*>& Objects() const { return objects_; }
    std::vector<GameObject*> Roots() const;
    // The first object with this name, searching the whole scene.
    GameObject* FindObject(std::string_view name) const;

    // One frame, in this order:
    //  1. time advances; the prompt shortcut queues its button press (if in use)
    //  2. each due physics step: character controllers move, physics-step
    //     handlers, then overlaps, delivering every zone exit, enter and stay
    //  3. pointer events and button presses
    //  4. per-frame handlers
    //  5. due timed sequences
    //  6. clips and animators
    //  7. character controllers look
    //  8. audio follows the player and camera
    //  9. the ads service
    // 10. the renderer draws
    // 11. end of frame: destructions, a requested scene load, the ads card
    //     put back over it, input and files settled
    void Frame(float realDt);
    // Lets scripts added since the last phase run their enable and creation.
    void FlushPending();

    // Time.
    float frameDuration() const { return frameDuration_; }  // scaled
    float realFrameDuration() const { return realFrameDuration_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }  // unscaled seconds of frames; sounds play in it
    long frameCount() const { return frameCount_; }

    // Scenes.
    int activeBuildIndex() const { return activeBuildIndex_; }
    // The scene loader sets it before building, so creation handlers read it.
    void SetActiveBuildIndex(int buildIndex) { activeBuildIndex_ = buildIndex; }
    void SetSceneSource(SceneSource s) { sceneSource_ = std::move(s); }
    void RequestLoad(int buildIndex) { pendingLoad_ = buildIndex; }
    std::optional<int> PendingLoad() const { return pendingLoad_; }
    // Loads now (outside a frame): at start-up and in tools.
    bool LoadNow(int buildIndex);
    // Destroys every object of the current scene, with their sequences.
    void ClearScene();

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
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
    // The ads service scripts reach through Ads(): the installed one, or
    // one that never has an advertisement ready.
    AdsService& ads();
    // Installs (or, with null, removes) the ads service; the world owns it.
    void SetAds(std::unique_ptr<AdsDevice> ads);
    AdsDevice* adsDevice() const { return ads_.get(); }
    RenderDevice* renderer = nullptr;
    // The live cameras, meshes and lights the frame's view is built from.
    FrameBuilder& frames() { return *frames_; }
    // Draws the scene as it is again, no time passing (a window kept painted while it waits).
    void Redraw() { Render(); }

    // F and Enter press the prompt on screen (ui/prompt_shortcut.h); off in plain tests.
    void UsePromptShortcut(bool on);
    // Destroys the object (with its children) or component at the end of the frame.
    void RequestDestroy(GameObject& o);
    void RequestDestroy(Component& c);
    // Hands a physics step's zone moments to the zones' scripts, in order
    // (the frame does it at each step).
    void DeliverZoneEvents(const std::vector<ZoneEvent>& events);
    // Runs `fn` in the pointer and button phase of the next frame.
    void QueueUi(std::function<void()> fn) { uiQueue_.push_back(std::move(fn)); }

    // Calls into a script at a handler boundary: a missing reference or any
    // other error stops only that call, with one warning in the log.
    template <class F>
    void Invoke(Script* s, F&& f, const char* what = "a handler") {
        Running running(*this);
        try {
            f();
        } catch (...) {
            ReportFailure(s, std::current_exception(), what);
        }
    }
    void ReportFailure(Script* s, std::exception_ptr e, const char* what);

    void Warn(const std::string& line) { log_.Write(LogLevel::Warning, line); }
    void Info(const std::string& line) { log_.Write(LogLevel::Info, line); }

private:
    // Objects and components tell the world about themselves.
    friend class GameObject;
    friend class Component;
    friend class Script;
    friend class ClipPlayer;
    friend class Animator;
    friend class CharacterController;

    void SetObjectActive(GameObject& o, bool active);
    void RefreshComponent(Component& c);
    void Adopt(GameObject& o, std::unique_ptr<Component> c);
    void Reparent(GameObject& o, GameObject* parent, bool keepWorldPlace);
    void TrackFrame(Script& s, bool on);
    void RunCreation(Script& s) { RunCreations({&s}); }
    void TrackClip(ClipPlayer& c, bool on);
    void TrackAnimator(Animator& a, bool on);
    void TrackCharacter(CharacterController& c, bool on);

    // The steps of a frame, in order.
    void AdvanceTime(float realDt);
    void PhysicsSteps();
    void MoveCharacters();
    void StepHandlers();
    void DeliverZoneMoment(Collider& zone, Collider& other, ZoneMoment moment);
    void UiEvents();
    void FrameHandlers();
    void AdvanceClips();
    void CharactersLook();
    void UpdateAds();
    void Render();
    void EndFrame();
    void DestroyQueued();
    void SweepHandlerLists();
    template <class F>
    void EachCharacter(F&& fn);

    void RefreshSubtree(GameObject& o, std::vector<Script*>& becameLive);
    void RunCreations(const std::vector<Script*>& scripts);
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void Unlink(GameObject& o);

    // First in, last out: every entity of the world is gone before its table.
    detail::HandleSpace handles_{this};
    WorldOptions options_;
    std::string dataDir_;
    LogSink log_;
    std::unique_ptr<BackgroundJobs> jobs_;  // after log_: its jobs may log until they end
    PrefsStore prefs_;
    InputState input_;
    PointerRouter pointers_{*this};
    AssetStore assets_{&handles_};
    Scheduler scheduler_{*this};
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AdsDevice> ads_;  // outlives the objects: listeners leave it as they go
    SceneSource sceneSource_;
    std::optional<int> pendingLoad_;
    double physicsTime_ = 0;
    float frameDuration_ = 0;
    float realFrameDuration_ = 0;
    float timeScale_ = 1;
    double gameTime_ = 0;
    double realTime_ = 0;
    long frameCount_ = 0;
    int activeBuildIndex_ = -1;
    bool quitRequested_ = false;
    std::unique_ptr<PromptShortcut> promptShortcut_;
    std::unique_ptr<FrameBuilder> frames_;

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
    std::set<std::pair<uint64_t, std::string>> warned_;
    bool frameListDirty_ = false;
    bool inFrame_ = false;
};

}  // namespace gloam
