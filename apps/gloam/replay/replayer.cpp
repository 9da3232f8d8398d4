/*
 * Plays a recording back on a Stage and compares the world with the recorded checkpoints, and also
 * records runs of a Stage. Replay reads the file, lets Accept compare build and content, sets the
 * stage up from the header, then feeds sizes, events and durations frame by frame. It returns 0
 * when no difference was found, 1 at a difference and kRefused when it will not play.
 * StageRecording hooks the stage's callbacks, so each frame is recorded as it runs.
 */
#include "replay/replayer.h"

#include <cstdio>

#include "backend/game_setup.h"
#include "backend/sample_room.h"
#include "engine/core/world.h"
#include "replay/digest.h"
#include "stage.h"

namespace gloam::replay {
namespace {

constexpr int kRefused = 3;

std::vector<int> ScenesOf(const std::vector<ContentItem>& items) {
    std::vector<int> scenes;
    // Undoes the naming in ContentUsed: six characters are skipped, and atoi stops at the next
    // space, so "scene 1 level1.json" gives 1.
    for (const ContentItem& c : items)
        if (c.name.starts_with("scene ")) scenes.push_back(std::atoi(c.name.c_str() + 6));
    return scenes;
}

// What differs between the content recorded and this content, one line each.
std::vector<std::string> ContentChanges(const std::vector<ContentItem>& recorded,
                                        const std::vector<ContentItem>& now) {
    // Matches by name, so a renamed item shows up twice, once as gone and once as new.
    std::vector<std::string> changes;
    for (const ContentItem& r : recorded) {
        auto it = std::find_if(now.begin(), now.end(), [&](auto& n) { return n.name == r.name; });
        if (it == now.end())
            changes.push_back(r.name + " is gone");
        else if (it->hash != r.hash)
            changes.push_back(r.name + " has changed");
    }
    for (const ContentItem& n : now)
        if (std::none_of(recorded.begin(), recorded.end(),
                         [&](auto& r) { return r.name == n.name; }))
            changes.push_back(n.name + " is new");
    return changes;
}

bool Accept(const Recording& r, const ReplayOptions& o) {
    // Both checks run even if the first fails, so one attempt names every reason. The result stays
    // false under --force; the caller decides whether to go on.
    bool ok = true;
    if (r.header.build != BuildVersion()) {
        std::fprintf(stderr, "gloam: %s was recorded by %s; this is %s\n", o.file.c_str(),
                     r.header.build.c_str(), BuildVersion().c_str());
        ok = false;
    }
    auto changes =
        ContentChanges(r.content, ContentUsed(ContentDir(o.content), ScenesOf(r.content)));
    if (!changes.empty()) {
        std::fprintf(stderr, "gloam: %s was recorded with other content:", o.file.c_str());
        for (const std::string& c : changes) std::fprintf(stderr, " %s;", c.c_str());
        std::fprintf(stderr, "\n");
        ok = false;
    }
    if (!ok && !o.force)
        std::fprintf(stderr,
                     "gloam: refusing to replay it (--force plays it anyway and reports the first "
                     "frame that differs)\n");
    return ok;
}

}  // namespace

int Replay(const ReplayOptions& o) {
    std::string error;
    auto r = ReadRecording(o.file, &error);
    if (!r) {
        std::fprintf(stderr, "gloam: refusing to replay %s\n", error.c_str());
        return kRefused;
    }
    bool accepted = Accept(*r, o);
    if (!accepted && !o.force) return kRefused;
    StageOptions so;
    so.content = o.content;
    so.echoLog = o.echoLog;
    so.width = r->header.width;
    so.height = r->header.height;
    so.seed = r->header.seed;
    so.prefs = r->header.prefs;
    so.adsFail = r->header.adsFail;
    Stage stage(so);
    World& w = stage.world();
    if (!w.LoadNow(r->header.scene)) {
        w.ClearScene();
        BuildSampleRoom(w);  // as the game does
    }
    bool compare = o.verify || o.force;
    // Each index only moves forward through its own list, which relies on the entries being in
    // frame order.
    size_t ei = 0, si = 0, ci = 0, matched = 0;
    long diverged = -1;
    for (long f = 0; f < long(r->frames.size()); ++f) {
        // Sizes and events numbered f go in before frame f runs, as they did in the recording.
        // Events numbered after the last frame are not applied.
        for (; si < r->sizes.size() && r->sizes[si].frame == f; ++si)
            stage.SetScreenSize(r->sizes[si].width, r->sizes[si].height);
        for (; ei < r->events.size() && r->events[ei].frame == f; ++ei)
            stage.feed().Apply(r->events[ei].event);
        stage.Frame(r->frames[size_t(f)]);
        for (; ci < r->checkpoints.size() && r->checkpoints[ci].frame == f; ++ci) {
            // Once a difference is found, later checkpoints are passed over without computing a
            // digest, and only the first difference is reported.
            if (!compare || diverged >= 0) continue;
            if (WorldDigest(w) == r->checkpoints[ci].digest) {
                ++matched;
                continue;
            }
            diverged = f;
            // Comparing stops at the first mismatch, so the checkpoint just before this one must
            // have matched.
            long before = ci > 0 ? r->checkpoints[ci - 1].frame : -1;
            std::printf(
                "gloam: the replay differs from the recording at frame %ld%s\n", f,
                before >= 0
                    ? (" (it still matched at frame " + std::to_string(before) + ")").c_str()
                    : " (the first checkpoint)");
            // With --force the run plays on to its last frame and still returns 1 at the end.
            if (!o.force) return 1;
        }
    }
    std::printf("gloam: replayed %zu frames and %zu input events of %s", r->frames.size(),
                r->events.size(), o.file.c_str());
    if (compare && diverged < 0)
        std::printf(": the world matches the recording at all %zu checkpoints", matched);
    std::printf("\n");
    return diverged >= 0 ? 1 : 0;
}

bool StageRecording::Start(Stage& stage, const std::string& path, int startScene,
                           std::string* error) {
    Header h;
    h.build = BuildVersion();
    h.seed = stage.options().seed;
    h.scene = startScene;
    h.width = stage.options().width;
    h.height = stage.options().height;
    h.adsFail = stage.options().adsFail;
    h.prefs = stage.options().prefs;
    // Hooks are set only after the file opens, so a failed start leaves the stage as it was.
    if (!recorder_.Open(path, h, error)) return false;
    stage_ = &stage;
    // These callbacks hold `this`, so the object must stay in place until Finish clears them.
    stage.feed().observer = [this](const InputEvent& e) { recorder_.Event(e); };
    stage.beforeFrame = [this](float dt) { recorder_.Frame(dt); };
    stage.afterFrame = [this] {
        if (recorder_.framesWritten() % kCheckpointEvery == 0)
            recorder_.Checkpoint(WorldDigest(stage_->world()));
    };
    return true;
}

bool StageRecording::Finish() {
    // stage_ is set only by a successful Start, so without one there is nothing to finish.
    if (!stage_) return false;
    // Adds a checkpoint for the last frames unless afterFrame has just written one.
    if (recorder_.framesWritten() % kCheckpointEvery != 0)
        recorder_.Checkpoint(WorldDigest(stage_->world()));
    stage_->feed().observer = nullptr;
    stage_->beforeFrame = nullptr;
    stage_->afterFrame = nullptr;
    return recorder_.Close(ContentUsed(ContentDir(stage_->options().content), stage_->loads()));
}

}  // namespace gloam::replay
