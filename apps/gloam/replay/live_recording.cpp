/*
 * Records a run while it is played. Start opens the recorder and hooks the input feed; BeforeFrame
 * and AfterFrame must then surround every frame, so that events, durations and digests carry
 * matching frame numbers. Finish unhooks the feed and closes the file with the content list.
 */
#include "replay/live_recording.h"

#include "engine/core/world.h"
#include "engine/input/input_feed.h"
#include "game_setup.h"
#include "platform/files.h"
#include "replay/digest.h"
#include "replay/replayer.h"
#include "stage.h"

namespace gloam::replay {

bool LiveRecording::Start(World& world, InputFeed& feed, const std::string& path,
                          const LiveStart& s, std::string* error) {
    Header h;
    h.build = BuildVersion();
    h.seed = s.seed;
    h.scene = s.scene;
    h.width = s.width;
    h.height = s.height;
    h.adsFail = s.adsFail;
    // The preferences as the run starts; none (or a refused file) records as empty.
    if (ReadWholeFile(world.prefs().Path(), FileKinds::Preferences, h.prefs) != ReadResult::Read)
        h.prefs.clear();
    if (!recorder_.Open(path, h, error)) return false;
    world_ = &world;
    feed_ = &feed;
    content_ = s.content;
    // The observer holds `this`, so the object must stay put until Finish clears it.
    feed.observer = [this](const InputEvent& e) { recorder_.Event(e); };
    NoteLoads(world, s.content, loads_);
    return true;
}

void LiveRecording::BeforeFrame(float dt, int screenW, int screenH) {
    if (!active()) return;
    // Must come before Frame, which moves the recorder on to the next frame's number.
    recorder_.ScreenSize(screenW, screenH);
    recorder_.Frame(dt);
}

void LiveRecording::AfterFrame() {
    if (active() && recorder_.framesWritten() % kCheckpointEvery == 0)
        recorder_.Checkpoint(WorldDigest(*world_));
}

bool LiveRecording::Finish() {
    if (!active()) return false;
    // Covers the frames since the last regular checkpoint.
    if (recorder_.framesWritten() % kCheckpointEvery != 0)
        recorder_.Checkpoint(WorldDigest(*world_));
    feed_->observer = nullptr;
    return recorder_.Close(ContentUsed(ContentDir(content_), loads_));
}

}  // namespace gloam::replay
