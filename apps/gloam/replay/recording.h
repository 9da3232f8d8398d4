#pragma once
// Recordings: every input event the game received, with the frame it came
// before, every frame's duration, the random seed, the starting preferences,
// the screen size, the build and the content, and checkpoints of the world's
// digest. Text, one record a line, closed by a line that counts them and
// checksums the file, so a truncated or damaged file is refused whole.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_feed.h"
#include "platform/files.h"

namespace gloam::replay {

// Changes to the game that make old recordings play differently bump this.
constexpr int kReplayRevision = 2;  // 2: the slide keeps its skin off walls
std::string BuildVersion();

struct Header {
    std::string build;
    uint64_t seed = 0;
    int scene = 0;  // build index the run started at
    int width = 1280, height = 720;
    bool adsFail = false;
    std::string prefs;  // the preferences file's text at the start (empty: none)
};

// One piece of content the run used, with its hash ("scene 1 level1.json", "prefab door").
struct ContentItem {
    std::string name;
    uint64_t hash = 0;
};

struct Recording {
    Header header;
    struct Event {
        long frame;
        InputEvent event;
    };
    struct Size {
        long frame;
        int width, height;
    };
    struct Checkpoint {
        long frame;
        uint64_t digest;
    };
    std::vector<Event> events;
    std::vector<float> frames;  // real durations, in order
    std::vector<Size> sizes;
    std::vector<Checkpoint> checkpoints;
    std::vector<ContentItem> content;
};

// Writes as the run goes, under a temporary name beside the file's; Close ends
// it and gives it its name (a run that never closes leaves no recording).
class Recorder {
public:
    bool Open(const std::string& path, const Header& h, std::string* error);
    ~Recorder();
    // Before the frame that is about to run.
    void Event(const InputEvent& e);
    void ScreenSize(int width, int height);
    // The frame about to run, with its duration.
    void Frame(float dt);
    // After a frame: the world's digest, for replays to compare.
    void Checkpoint(uint64_t digest);
    long framesWritten() const { return next_; }
    bool Close(const std::vector<ContentItem>& content);
    bool IsOpen() const { return file_.IsOpen(); }

private:
    void Line(const std::string& text);
    void Drain();
    NewFile file_;
    std::string pending_;  // lines not yet handed to the file
    bool failed_ = false;
    uint64_t sum_ = 0;
    long next_ = 0, lines_ = 0;
    int width_ = 0, height_ = 0;
};

// Reads a whole recording; nothing on any damage, with the reason.
std::optional<Recording> ReadRecording(const std::string& path, std::string* error);
// The same for a recording's text; `name` leads the reason.
std::optional<Recording> ReadRecordingText(const std::string& text, const std::string& name,
                                           std::string* error);

// FNV-1a, 64 bits.
uint64_t Hash(const void* data, size_t size, uint64_t h = 0xcbf29ce484222325ULL);
uint64_t Hash(const std::string& s, uint64_t h = 0xcbf29ce484222325ULL);

}  // namespace gloam::replay
