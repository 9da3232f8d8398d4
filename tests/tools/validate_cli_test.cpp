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
    // Parent directories are made on demand, so callers can name nested paths at once. Binary mode
    // writes the bytes as given, which keeps the expected columns exact.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ValidateCommand, HostileFilesGiveTheirFaultAndStatusOne) {
    TempDir dir;
    const std::string d = dir.path();
    // The opening text takes 9 columns and its brace is nesting level 1. The 256th bracket, at
    // column 9 + 256 = 265, therefore reaches level 257, the first one past the limit.
    WriteFile(d + "/deep.json",
              R"({"name": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    // The text is 12 characters long and stops inside the list, so the end of input is reported at
    // column 13.
    WriteFile(d + "/data/scenes/index.json", R"({"scenes": [)");
    fs::create_directories(d + "/data/prefabs");
    // Level is well formed and MusicVolume is a bare string, so just one value is at fault. Two
    // cases read this file, once by its own name and once through its data directory.
    WriteFile(
        d + "/player/prefs.json",
        R"({"format": "gloam-prefs", "values": {"Level": {"int": 9}, "MusicVolume": "loud"}})");
    // The E is spelled \x45 because a hex escape takes in every hex digit that follows: \x7fE
    // would be read as one number, while L ends the escape.
    WriteFile(d + "/settings.json", "\x7f\x45LF garbage");
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"validate " + d + "/deep.json",
         d + "/deep.json: not valid JSON at line 1, column 265: nested deeper than 256"},
        {"validate --content " + d + "/data",
         d + "/data/scenes/index.json: not valid JSON at line 1, "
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
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.text;
        // The newline added to the expected text makes the message end there, so extra words after
        // it fail the case.
        EXPECT_THAT(r.text, ::testing::HasSubstr(c.says + "\n")) << c.args;
    }
}

// A copy of the game's content in `to`; in `file`, the first `from` becomes `into`.
void CopyContent(const std::string& to, const std::string& file = "", const std::string& from = "",
                 const std::string& into = "") {
    fs::copy(GLOAM_DATA_DIR, to, fs::copy_options::recursive);
    if (file.empty()) return;
    std::string text;
    // A failed ASSERT leaves only this helper. The test is marked as failed, but its body goes on
    // with the copy unedited.
    ASSERT_TRUE(ReadTextFile(to + "/" + file, text));
    size_t at = text.find(from);
    // The text to replace must match the shipped file to the letter, spaces included. If the
    // content changes so that it no longer does, the test fails here and does not go on to check
    // an unspoiled copy.
    ASSERT_NE(at, std::string::npos) << from;
    WriteFile(to + "/" + file, text.replace(at, from.size(), into));
}

// The lines of a report, without the warnings about scenes lacking walkthroughs.
std::vector<std::string> Problems(const std::string& text) {
    std::vector<std::string> out;
    // A last line without a newline ends at the end of the text, and the next start then lies past
    // it and stops the loop. "a\n\nb" gives "a" and "b".
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // Every warning is dropped, whatever its subject, and so are lines that start with the
        // command's own name. What remains are the faults.
        if (!line.empty() && !line.starts_with("warning:") && !line.starts_with("gloam validate:"))
            out.push_back(line);
    }
    return out;
}

TEST(ValidateCommand, AFileIsCheckedAgainstTheSceneListOfTheContentItLiesIn) {
    struct Case {
        const char* name;
        const char* from;  // an edit of the copy's scene list
        const char* into;
        const char* says;  // empty: no problems
    } cases[] = {
        {"intact", "", "", ""},
        {"without level 4", R"({"index": 4, "file": "level4.json"},)", "",
         "NextLevel loads build index 4, which the scene list lacks"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string copy = dir.path() + "/copy";
        // The intact case has an empty edit, so no file name is passed and the copy stays as
        // shipped. The other case removes the entry together with its comma, which keeps the list
        // valid JSON.
        CopyContent(copy, *c.from ? "scenes/index.json" : "", c.from, c.into);
        // Run from elsewhere, without --content: the copy's own list is read.
        Outcome r = RunGloam("validate " + copy + "/scenes/level3.json", dir.path());
        std::vector<std::string> lines = Problems(r.text);
        if (!*c.says) {
            EXPECT_EQ(r.status, 0) << c.name << "\n" << r.text;
            EXPECT_THAT(lines, ::testing::IsEmpty()) << c.name;
        } else {
            EXPECT_EQ(r.status, 1) << c.name << "\n" << r.text;
            // One matcher in ElementsAre demands exactly one line, so a second complaint about the
            // same fault fails too.
            EXPECT_THAT(lines, ::testing::ElementsAre(::testing::HasSubstr(c.says))) << c.name;
        }
    }
}

TEST(ValidateCommand, OneFaultGivesOneLine) {
    // The step numbers in the expected texts are positions in the shipped walkthrough; adding or
    // removing a step before them means updating them here.
    struct Case {
        const char* file;
        const char* from;
        const char* into;
        const char* says;
    } cases[] = {
        // The scene no longer builds: its walkthrough's steps are not checked against it.
        {"scenes/level1.json", "Chest.CufarButtonPressed", "Chest.CufarButtonPresed",
         "class 'Chest' has no handler 'CufarButtonPresed'"},
        {"walkthroughs/level1.json", R"({"face": "Chest1"})", R"({"face": "Chest7"})",
         "/steps/13/face: no object Chest7 in level1.json"},
        {"walkthroughs/level1.json", R"("handler": "Chest.CufarButtonPressed")",
         R"("handler": "Chest.CufarButtonPresed")",
         "/steps/14/press/handler: no handler Chest.CufarButtonPresed"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string copy = dir.path() + "/copy";
        // Only the first match is changed, so each copy carries a single fault.
        CopyContent(copy, c.file, c.from, c.into);
        Outcome r = RunGloam("validate --content " + copy, dir.path());
        EXPECT_EQ(r.status, 1) << c.into << "\n" << r.text;
        EXPECT_THAT(Problems(r.text), ::testing::ElementsAre(::testing::HasSubstr(c.says)))
            << c.into;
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
    // Validation reports a bad value with status 1, so status 0 here shows that the game's run
    // rewrote the file without MusicVolume.
    Outcome again = RunGloam("validate " + prefs, dir.path());
    EXPECT_EQ(again.status, 0) << again.text;
    std::string text;
    ASSERT_TRUE(ReadTextFile(prefs, text));
    nlohmann::json j = nlohmann::json::parse(text);
    // The good values must outlive that rewrite, both the one listed before the bad entry and the
    // one right next to it.
    EXPECT_EQ(j["values"]["Level"]["int"], 9);
    EXPECT_EQ(j["values"]["Secret"]["int"], 4);
}

}  // namespace
}  // namespace gloam::testing
