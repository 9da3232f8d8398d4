#pragma once
// `gloam --replay FILE [--verify] [--force]`: plays a recording back with no
// other input, frame by frame with the recorded durations, on a fresh game
// with no window; --verify compares the world's digest at each recorded
// checkpoint and names the first frame that differs.

#include <string>

#include "replay/recording.h"

namespace gloam {
class Stage;
}

namespace gloam::replay {

struct ReplayOptions {
    std::string file;
    std::string content;  // empty: the built-in data
    bool verify = false;
    bool force = false;  // play a recording of another build or content, reporting where it parts
    bool echoLog = false;
};

// Exit status: 0 played (and matched), 1 differed, 3 refused.
int Replay(const ReplayOptions& o);

// Records what happens on a stage from now on: its input, its frames and a
// checkpoint every so many frames. Finish closes the file.
class StageRecording {
public:
    bool Start(Stage& stage, const std::string& path, int startScene, std::string* error);
    bool Finish();
    bool active() const { return recorder_.IsOpen(); }

private:
    Stage* stage_ = nullptr;
    Recorder recorder_;
};

constexpr long kCheckpointEvery = 30;  // frames

}  // namespace gloam::replay
