/*
 * Writes and reads the line-based text of a recording. Recorder turns calls into lines, keeping a
 * running checksum and line count, and hands them to the file in blocks; Close adds the content
 * list and the end line. ReadRecordingText goes the other way: it checks the end line and checksum
 * first, then gives each line to Parser, header lines up to "frames" and body lines after it. Both
 * sides share the codes and number formats here, so a change to one needs the same change in the
 * other.
 */
#include "replay/recording.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/services/json_file.h"

namespace gloam::replay {
namespace {

constexpr const char* kMagic = "gloam-recording 1";

// These codes are part of the file format and must stay distinct, because TypeOf finds a type by
// comparing against them.
const char* TypeCode(InputEvent::Type t) {
    switch (t) {
        case InputEvent::Type::KeyDown:
            return "kd";
        case InputEvent::Type::KeyUp:
            return "ku";
        case InputEvent::Type::PointerDown:
            return "pd";
        case InputEvent::Type::PointerMove:
            return "pm";
        case InputEvent::Type::PointerUp:
            return "pu";
        case InputEvent::Type::Focus:
            return "fo";
        case InputEvent::Type::MouseLook:
            return "ml";
        case InputEvent::Type::MouseButtonDown:
            return "md";
        case InputEvent::Type::MouseButtonUp:
            return "mu";
        case InputEvent::Type::Prompt:
            return "pr";
        case InputEvent::Type::PadAxis:
            return "ga";
        case InputEvent::Type::PadButtonDown:
            return "gd";
        case InputEvent::Type::PadButtonUp:
            return "gu";
    }
    return "?";
}

std::optional<InputEvent::Type> TypeOf(const std::string& code) {
    using T = InputEvent::Type;
    // A type missing from this list would still be written by Recorder::Event, but its lines would
    // be refused on reading.
    for (auto t : {T::KeyDown, T::KeyUp, T::PointerDown, T::PointerMove, T::PointerUp, T::Focus,
                   T::MouseLook, T::MouseButtonDown, T::MouseButtonUp, T::Prompt, T::PadAxis,
                   T::PadButtonDown, T::PadButtonUp})
        if (code == TypeCode(t)) return t;
    return std::nullopt;
}

// Floats as their exact bits, so a replay sees the very numbers the run saw.
std::string Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    char b[16];
    // Padded to eight digits, the only length FromBits takes; 1.0f becomes 3f800000.
    std::snprintf(b, sizeof b, "%08x", u);
    return b;
}

bool FromBits(const std::string& s, float& f) {
    // Checking the characters first keeps std::stoul from throwing and rules out signs, spaces and
    // a 0x prefix.
    if (s.size() != 8 || s.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    uint32_t u = uint32_t(std::stoul(s, nullptr, 16));
    std::memcpy(&f, &u, 4);
    // Infinities and NaNs are refused, such as 7f800000, though `f` has been overwritten by then.
    return std::isfinite(f);
}

std::string Hex(uint64_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

bool FromHex(const std::string& s, uint64_t& v) {
    // Sixteen hex digits are exactly 64 bits, so the conversion below cannot overflow.
    if (s.empty() || s.size() > 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos)
        return false;
    v = std::stoull(s, nullptr, 16);
    return true;
}

// One line's words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// The whole word must be a decimal number within lo..hi: "12x" and "+5" fail, "-3" can pass. `out`
// may already have changed when this returns false.
bool Number(const std::string& s, long& out, long lo, long hi) {
    if (s.empty() || s.size() > 12) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
}

// The text of a header line after its key and one space, as the recorder wrote it.
std::optional<std::string> Rest(const std::string& line, const std::string& key) {
    // A key with nothing after it gives no value, while a key and one space give an empty one. The
    // rest is kept as it stands, including runs of spaces that Words would lose.
    if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 ||
        line[key.size()] != ' ')
        return std::nullopt;
    return line.substr(key.size() + 1);
}

// Builds the recording one line at a time. A method that returns false has set `error`, and
// parsing must stop there; the caller advances lineNo before each line so that messages point at
// the right one.
struct Parser {
    Recording r;
    std::string error;
    long lineNo = 0;

    // Returns false so that a check can end in `|| Fail(...)`.
    bool Fail(const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    }

    bool HeaderLine(const std::vector<std::string>& w, const std::string& line) {
        long n = 0;
        if (w[0] == "build") {
            auto build = Rest(line, "build");
            // The comma makes the assignment count as true, so Fail runs only when Rest found no
            // value.
            return (build && (r.header.build = *build, true)) || Fail("bad build");
        }
        if (w[0] == "seed" && w.size() == 2)
            return FromHex(w[1], r.header.seed) || Fail("bad seed");
        if (w[0] == "scene" && w.size() == 2)
            return (Number(w[1], n, 0, 1000) && (r.header.scene = int(n), true)) ||
                   Fail("bad scene");
        if (w[0] == "screen" && w.size() == 3) {
            long h = 0;
            if (!Number(w[1], n, 16, 8192) || !Number(w[2], h, 16, 8192)) return Fail("bad screen");
            r.header.width = int(n);
            r.header.height = int(h);
            return true;
        }
        // Only "1" means true; another word reads as false and is not an error.
        if (w[0] == "ads-fail" && w.size() == 2) return r.header.adsFail = w[1] == "1", true;
        if (w[0] == "prefs") return Prefs(line);
        return Fail("unknown header line '" + w[0] + "'");
    }

    // The starting preferences file, kept as one JSON string.
    bool Prefs(const std::string& line) {
        auto text = Rest(line, "prefs");
        if (!text) return Fail("bad prefs");
        nlohmann::json v;
        JsonError e;
        if (!ParseJsonText(*text, "prefs", v, e))
            return Fail("prefs: not valid JSON at column " + std::to_string(e.column + 6) + ": " +
                        e.what);
        if (!v.is_string()) return Fail("prefs: not a JSON string");
        r.header.prefs = v.get<std::string>();
        return true;
    }

    bool EventLine(const std::vector<std::string>& w) {
        long frame = 0;
        auto type = w.size() >= 3 ? TypeOf(w[2]) : std::nullopt;
        // An event comes before its frame's own line, so its number may not be below the count of
        // frames read. After frames 0 to 4 that count is 5: an event for 5 passes, one for 4 is
        // refused. The upper limit has to wait until all the lines are read.
        if (!type || !Number(w[1], frame, 0, 1L << 40) || frame < long(r.frames.size()))
            return Fail("bad event");
        InputEvent e;
        e.type = *type;
        if (const char* why = EventArgs(w, e)) return Fail(why);
        r.events.push_back({frame, e});
        return true;
    }

    static const char* Unless(bool ok, const char* why) { return ok ? nullptr : why; }

    // The words after an event's type into `e`; what is wrong with them, or null.
    static const char* EventArgs(const std::vector<std::string>& w, InputEvent& e) {
        using T = InputEvent::Type;
        long v = 0;
        // Reads w[3], so each use must test the word count first, to the left of the &&.
        auto pointer = [&](long lo, long hi) {
            bool ok = Number(w[3], v, lo, hi);
            e.pointer = int(v);
            return ok;
        };
        switch (e.type) {
            case T::KeyDown:
            case T::KeyUp:
                // Key value 0 and Key::Count itself are both refused.
                if (w.size() != 4 || !Number(w[3], v, 1, long(Key::Count) - 1)) return "bad key";
                e.key = Key(v);
                return nullptr;
            case T::Focus:
                e.focused = w.size() == 4 && w[3] == "1";
                return Unless(w.size() == 4 && (w[3] == "0" || w[3] == "1"), "bad focus");
            case T::Prompt:
                return Unless(w.size() == 3, "bad prompt");
            case T::MouseButtonDown:
            case T::MouseButtonUp:
                return Unless(w.size() == 4 && pointer(0, 2), "bad mouse button");
            case T::PadAxis:
                // An axis event keeps the axis number in `pointer` and its value, from -1 to 1, in
                // position.x.
                return Unless(w.size() == 5 && pointer(0, long(PadAxis::LookY)) &&
                                  FromBits(w[4], e.position.x) && std::abs(e.position.x) <= 1,
                              "bad gamepad axis");
            case T::PadButtonDown:
            case T::PadButtonUp:
                return Unless(w.size() == 4 && pointer(0, long(PadButton::Right)),
                              "bad gamepad button");
            case T::MouseLook:
                return Unless(
                    w.size() == 5 && FromBits(w[3], e.position.x) && FromBits(w[4], e.position.y),
                    "bad mouse look");
            default:
                // Pointer down, move and up share this form: an id from -3 to 64, then x and y as
                // bits.
                return Unless(w.size() == 6 && pointer(-3, 64) && FromBits(w[4], e.position.x) &&
                                  FromBits(w[5], e.position.y),
                              "bad pointer");
        }
    }

    bool BodyLine(const std::vector<std::string>& w) {
        long frame = 0;
        if (w[0] == "e") return EventLine(w);
        // Handled before the frame number check below, because the second word here is part of a
        // name.
        if (w[0] == "content" && w.size() >= 3) {
            uint64_t h = 0;
            if (!FromHex(w.back(), h)) return Fail("bad content hash");
            std::string name;
            // The name is every word between the first and the last, joined by single spaces:
            // "content scene 1 level1.json 00ab" gives "scene 1 level1.json".
            for (size_t i = 1; i + 1 < w.size(); ++i) name += (i > 1 ? " " : "") + w[i];
            r.content.push_back({name, h});
            return true;
        }

        if (w.size() < 2 || !Number(w[1], frame, 0, 1L << 40)) return Fail("bad frame number");
        if (w[0] == "f" && w.size() == 3) {
            float dt = 0;
            // Frames must be numbered 0, 1, 2 without a gap, so the number always equals the count
            // read so far.
            if (frame != long(r.frames.size()) || !FromBits(w[2], dt) || dt < 0 || dt > 1)
                return Fail("frames out of order or a bad duration");
            r.frames.push_back(dt);
            return true;
        }
        if (w[0] == "s" && w.size() == 4) {
            long width = 0, height = 0;
            if (!Number(w[2], width, 1, 16384) || !Number(w[3], height, 1, 16384))
                return Fail("bad screen size");
            r.sizes.push_back({frame, int(width), int(height)});
            return true;
        }
        if (w[0] == "c" && w.size() == 3) {
            uint64_t d = 0;
            // A checkpoint belongs to the frame just read: "c 59" is valid only once 60 frames are
            // in.
            if (!FromHex(w[2], d) || frame + 1 != long(r.frames.size()))
                return Fail("bad checkpoint");
            r.checkpoints.push_back({frame, d});
            return true;
        }
        return Fail("unknown line '" + w[0] + "'");
    }
};

}  // namespace

std::string BuildVersion() {
    return std::string("gloam ") + GLOAM_VERSION + " replay " + std::to_string(kReplayRevision);
}

uint64_t Hash(const void* data, size_t size, uint64_t h) {
    auto* p = static_cast<const unsigned char*>(data);
    // Passing an earlier result as `h` carries on from it: hashing "a", then "b" from that result,
    // equals hashing "ab" at once. The recorder's line-by-line sum relies on this to match the
    // reader's hash of the whole body.
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
    return h;
}

uint64_t Hash(const std::string& s, uint64_t h) {
    return Hash(s.data(), s.size(), h);
}

bool Recorder::Open(const std::string& path, const Header& h, std::string* error) {
    std::string why;
    if (!file_.Create(path, FileAccess::Shared, &why)) {
        if (error) *error = "cannot write " + path + " (" + why + ")";
        return false;
    }
    pending_.clear();
    failed_ = false;
    sum_ = Hash("", 0);
    Line(kMagic);
    Line("build " + h.build);
    Line("seed " + Hex(h.seed));
    Line("scene " + std::to_string(h.scene));
    Line("screen " + std::to_string(h.width) + " " + std::to_string(h.height));
    Line(std::string("ads-fail ") + (h.adsFail ? "1" : "0"));
    // Dumping as a JSON string escapes line breaks, so a preferences file of many lines stays on
    // one.
    Line("prefs " + nlohmann::json(h.prefs).dump());
    Line("frames");
    // The header already gives this size, so ScreenSize writes nothing until it changes.
    width_ = h.width;
    height_ = h.height;
    return true;
}

// Lines are handed to the file in blocks of this many bytes.
constexpr size_t kDrainAt = size_t(64) << 10;

Recorder::~Recorder() = default;  // unclosed: the temporary file goes, no recording is left

void Recorder::Line(const std::string& text) {
    if (!file_.IsOpen()) return;
    std::string l = text + "\n";
    // The line break is hashed too, since the reader hashes the body with its line breaks.
    sum_ = Hash(l, sum_);
    pending_ += l;
    ++lines_;
    if (pending_.size() >= kDrainAt) Drain();
}

void Recorder::Drain() {
    // After one failed write nothing more is written, but the buffer is still emptied so it cannot
    // grow for the rest of the run. Close reports the failure.
    if (!failed_ && !pending_.empty() && !file_.Write(pending_)) failed_ = true;
    pending_.clear();
}

void Recorder::Event(const InputEvent& e) {
    // next_ is the number of the frame about to run. The words after the type must keep the order
    // Parser::EventArgs reads them in.
    std::string l = "e " + std::to_string(next_) + " " + TypeCode(e.type);
    switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            l += " " + std::to_string(int(e.key));
            break;
        case InputEvent::Type::Focus:
            l += e.focused ? " 1" : " 0";
            break;
        case InputEvent::Type::Prompt:
            break;
        case InputEvent::Type::MouseButtonDown:
        case InputEvent::Type::MouseButtonUp:
        case InputEvent::Type::PadButtonDown:
        case InputEvent::Type::PadButtonUp:
            l += " " + std::to_string(e.pointer);
            break;
        case InputEvent::Type::PadAxis:
            l += " " + std::to_string(e.pointer) + " " + Bits(e.position.x);
            break;
        case InputEvent::Type::MouseLook:
            l += " " + Bits(e.position.x) + " " + Bits(e.position.y);
            break;
        default:
            l += " " + std::to_string(e.pointer) + " " + Bits(e.position.x) + " " +
                 Bits(e.position.y);
    }
    Line(l);
}

void Recorder::ScreenSize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Line("s " + std::to_string(next_) + " " + std::to_string(width) + " " + std::to_string(height));
}

void Recorder::Frame(float dt) {
    // The line takes the number before it goes up: events sent before the first frame and that
    // frame itself all carry 0, and later events carry 1.
    Line("f " + std::to_string(next_) + " " + Bits(dt));
    ++next_;
}

void Recorder::Checkpoint(uint64_t digest) {
    // next_ has already moved on, so the frame just run is next_ - 1. Before the first frame there
    // is nothing to note.
    if (next_ > 0) Line("c " + std::to_string(next_ - 1) + " " + Hex(digest));
}

bool Recorder::Close(const std::vector<ContentItem>& content) {
    if (!file_.IsOpen()) return false;
    for (const ContentItem& c : content) Line("content " + c.name + " " + Hex(c.hash));
    // Goes straight into the buffer, because Line would add the end line to the very count and
    // checksum it states.
    pending_ += "end " + std::to_string(lines_) + " " + Hex(sum_) + "\n";
    Drain();
    if (failed_) {
        // A recording with a failed write never gets its final name.
        file_.Abandon();
        return false;
    }
    return file_.Replace();
}

std::optional<Recording> ReadRecording(const std::string& path, std::string* error) {
    std::string text, why;
    if (ReadWholeFile(path, FileKinds::Recording, text, &why) != ReadResult::Read) {
        if (error) *error = path + ": cannot be read (" + why + ")";
        return std::nullopt;
    }
    return ReadRecordingText(text, path, error);
}

std::optional<Recording> ReadRecordingText(const std::string& text, const std::string& path,
                                           std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    // The last line counts and checksums all the others: check it before reading a word.
    if (text.size() < 2 || text.back() != '\n')
        return fail("truncated (it does not end with its end line)");
    // Searching from size - 2 skips the closing line break and finds the one before the last line.
    // In "a\nend 1 0\n" that is at position 1, so the end line starts at 2. If there is none, the
    // body is empty and the line count check refuses it.
    size_t lastStart = text.rfind('\n', text.size() - 2);
    lastStart = lastStart == std::string::npos ? 0 : lastStart + 1;
    std::vector<std::string> end = Words(text.substr(lastStart));
    uint64_t sum = 0;
    long count = 0;
    if (end.size() != 3 || end[0] != "end" || !Number(end[1], count, 1, 1L << 40) ||
        !FromHex(end[2], sum))
        return fail("truncated (no end line)");
    std::string body = text.substr(0, lastStart);
    if (Hash(body) != sum) return fail("damaged (its checksum does not match)");
    Parser p;
    std::istringstream lines(body);
    std::string line;
    bool inFrames = false;
    while (std::getline(lines, line)) {
        ++p.lineNo;
        if (p.lineNo == 1) {
            if (line != kMagic) return fail("not a gloam recording");
            continue;
        }
        std::vector<std::string> w = Words(line);
        if (w.empty()) return fail("line " + std::to_string(p.lineNo) + ": empty");
        if (!inFrames && w[0] == "frames") {
            inFrames = true;
            continue;
        }
        bool ok = inFrames ? p.BodyLine(w) : p.HeaderLine(w, line);
        if (!ok) return fail("damaged: " + p.error);
    }
    // The end line is not in the body, and its count leaves it out as well.
    if (p.lineNo != count) return fail("damaged (line count)");
    if (!inFrames || p.r.header.build.empty()) return fail("damaged (no header)");
    for (const auto& e : p.r.events)
        if (e.frame >= long(p.r.frames.size()) + 1)
            return fail("damaged (events after the last frame)");
    // A member of a local is not moved on its own; without std::move the whole recording would be
    // copied.
    return std::move(p.r);
}

}  // namespace gloam::replay
