// gloam validate on files that once crashed it or passed unnoticed: each is
// named with its fault and exit status 1, never a signal; the game itself
// starts on a preferences file with a bad value and keeps the rest.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/reader.h"
#include "support/child_process.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& text) {
    // Creates the missing folders first, since opening a stream does not. Binary mode keeps the
    // bytes exactly as given.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ValidateCommand, HostileFilesGiveTheirFaultAndStatusOne) {
    TempDir dir;
    const std::string d = dir.path();
    // The text before the brackets fills columns 1 to 9 and its object is level 1. Bracket n
    // stands at column 9 + n and opens level n + 1, so level 257, the first one too deep, is
    // bracket 256 at column 265, as expected below.
    WriteFile(d + "/deep.json",
              R"({"name": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    // The text is 12 characters long, so the input ends at column 13.
    WriteFile(d + "/data/scenes/index.json", R"({"scenes": [)");
    fs::create_directories(d + "/data/prefabs");
    // Level is well formed, so the message has to single out MusicVolume. Two cases read this
    // file, once by its path and once through its directory.
    WriteFile(
        d + "/player/prefs.json",
        R"({"format": "gloam-prefs", "values": {"Level": {"int": 9}, "MusicVolume": "loud"}})");
    // The letter E is written as \x45 because directly after \x7f it would be read as another hex
    // digit of that escape.
    WriteFile(d + "/settings.json", "\x7f\x45LF garbage");
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"validate " + d + "/deep.json",
         d + "/deep.json: not valid JSON at line 1, column 265: nested deeper than 256"},
        {"validate --data " + d + "/data", d + "/data/scenes/index.json: not valid JSON at line 1, "
                                               "column 13: unexpected end of input"},
        {"validate " + d + "/player/prefs.json",
         d + "/player/prefs.json: value \"MusicVolume\" is not {\"int\": n} or {\"float\": x}"},
        {"validate --data-dir " + d + "/player",
         d + "/player/prefs.json: value \"MusicVolume\" is not {\"int\": n} or {\"float\": x}"},
        {"validate " + d + "/settings.json",
         d + "/settings.json: not valid JSON at line 1, column 1: invalid literal"},
    };
    for (const Case& c : cases) {
        Outcome r = RunGloam(c.args, d);
        // A process ended by a signal reports -1, so this also rules out a crash.
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.text;
        // The added newline requires the message to end there, while other output around it is
        // allowed.
        EXPECT_THAT(r.text, ::testing::HasSubstr(c.says + "\n")) << c.args;
    }
}

TEST(ValidateCommand, TheGameStartsOnABadPreferenceAndKeepsTheRest) {
    TempDir dir;
    const std::string prefs = dir.path() + "/prefs.json";
    WriteFile(prefs,
              R"({"format": "gloam-prefs", "values": {"Level": {"int": 9}, "Secret": {"int": 4}, )"
              R"("MusicVolume": "loud"}})");
    Outcome r = RunGloam("--headless --frames 20 --data-dir " + dir.path(), dir.path());
    ASSERT_EQ(r.status, 0) << r.text;
    EXPECT_THAT(r.text, ::testing::HasSubstr("value \"MusicVolume\" is not"));
    // The test above expects status 1 for such a value, so 0 here shows that the run has rewritten
    // the file without it.
    Outcome again = RunGloam("validate " + prefs, dir.path());
    EXPECT_EQ(again.status, 0) << again.text;
    std::string text;
    ASSERT_TRUE(ReadTextFile(prefs, text));
    nlohmann::json j = nlohmann::json::parse(text);
    // A key lost in the rewrite would read as null and fail the comparison.
    EXPECT_EQ(j["values"]["Level"]["int"], 9);
    EXPECT_EQ(j["values"]["Secret"]["int"], 4);
}

}  // namespace
}  // namespace gloam::testing
