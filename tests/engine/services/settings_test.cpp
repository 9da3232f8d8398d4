// The settings file: the ads game identifier and the store link.
#include "engine/services/settings.h"

#include <fstream>

#include "platform/settings.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// These tests feed small JSON files to ReadSettings and compare the two values and the warnings
// that come back. Write puts the text into a temporary directory, and Read collects the warnings
// of one call in the fixture. A value that is missing or refused falls back to its default by
// itself, while a file that cannot be parsed loses both. The last test goes through the
// process-wide settings path, as a starting world does.
class SettingsTest : public ::testing::Test {
protected:
    // The path and the settings in use are shared by the whole process and outlive a test. They
    // are reset here so that a test that changed them does not affect the next, and warnings from
    // that read are ignored.
    ~SettingsTest() override {
        SetSettingsPath("");
        UseSettings(ReadSettings(SettingsPath(), [](const std::string&) {}));
    }
    // Each call overwrites the same file, and the stream is closed before the path is returned.
    std::string Write(const std::string& text) {
        std::string path = dir.path() + "/settings.json";
        std::ofstream(path) << text;
        return path;
    }
    GameSettings Read(const std::string& path) {
        // Clearing first makes the count belong to this read alone, which the loop over cases
        // depends on.
        warnings.clear();
        return ReadSettings(path, [this](const std::string& w) { warnings.push_back(w); });
    }
    TempDir dir;
    std::vector<std::string> warnings;
};

TEST_F(SettingsTest, ShippedFileIsValid) {
    GameSettings s = Read(SettingsPath());
    // The streamed part is evaluated only when the check fails, so warnings[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    EXPECT_EQ(s.adsGameId.size(), 7u);
    EXPECT_EQ(s.storeLink.rfind("https://", 0), 0u);
}

TEST_F(SettingsTest, ValuesComeFromTheFile) {
    GameSettings s =
        Read(Write(R"({"adsGameId": "0012345", "storeLink": "https://example.org/full"})"));
    EXPECT_TRUE(warnings.empty());
    // The identifier is text: as a number, 0012345 would lose its leading zeros.
    EXPECT_EQ(s.adsGameId, "0012345");
    EXPECT_EQ(s.storeLink, "https://example.org/full");
}

TEST_F(SettingsTest, MissingOrMalformedFilesWarnOnceAndUseTheDefaults) {
    const GameSettings d = DefaultSettings();
    struct Case {
        const char* text;  // null: no file
        const char* warning;
        std::string id, link;
    };
    const Case cases[] = {
        {nullptr, "cannot read", d.adsGameId, d.storeLink},
        {"{\"adsGameId\": \"12",
         "not valid JSON at line 1, column 18: invalid string: missing closing quote", d.adsGameId,
         d.storeLink},
        {"garbage\n", "not valid JSON at line 1, column 1: invalid literal", d.adsGameId,
         d.storeLink},
        {"{\n\"adsGameId\": \"7654321\",\n\"storeLink\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "[[[["
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "[[[["
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "[[[[",
         "not valid JSON at line 3, column 269: nested deeper than 256", d.adsGameId, d.storeLink},
        {"[1, 2]", "holds array, not an object", d.adsGameId, d.storeLink},
        {R"({"adsGameId": 1234567, "storeLink": "https://a.example/x"})", "7 decimal digits",
         d.adsGameId, "https://a.example/x"},
        {R"({"adsGameId": "123456", "storeLink": "https://a.example/x"})", "7 decimal digits",
         d.adsGameId, "https://a.example/x"},
        {R"({"adsGameId": "12345a7", "storeLink": "https://a.example/x"})", "7 decimal digits",
         d.adsGameId, "https://a.example/x"},
        {R"j({"adsGameId": "7654321", "storeLink": "javascript:alert(1)"})j", "an https link",
         "7654321", d.storeLink},
        {R"({"adsGameId": "7654321", "storeLink": "https://a.example/x y"})", "an https link",
         "7654321", d.storeLink},
        {R"({"storeLink": "https://a.example/x"})", "\"adsGameId\" is missing", d.adsGameId,
         "https://a.example/x"},
        {"{}", "\"storeLink\" is missing", d.adsGameId, d.storeLink},
    };
    for (const Case& c : cases) {
        std::string path = c.text ? Write(c.text) : dir.path() + "/none.json";
        GameSettings s = Read(path);
        // This has to stop the test on failure, because the next lines index warnings[0].
        ASSERT_EQ(warnings.size(), 1u) << (c.text ? c.text : "no file");
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        // The warning names the file, so a reader of the log knows which one to mend.
        EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
        EXPECT_EQ(s.adsGameId, c.id) << (c.text ? c.text : "no file");
        EXPECT_EQ(s.storeLink, c.link) << (c.text ? c.text : "no file");
    }
}

TEST_F(SettingsTest, WorldReadsTheChosenFileAtStartAndScriptsSeeIt) {
    SetSettingsPath(Write(R"({"adsGameId": "5550001", "storeLink": "https://example.org/gloam"})"));
    WorldOptions options;
    options.dataDir = dir.path();
    options.echoLog = false;
    options.openPrefs = false;
    {
        // This world ends with the block, before the path changes, so the second start reads its
        // settings afresh.
        World w(options);
        EXPECT_EQ(Settings::AdsGameId(), "5550001");
        EXPECT_EQ(Settings::StoreLink(), "https://example.org/gloam");
        EXPECT_EQ(w.log().CountWarnings(), 0);
    }
    SetSettingsPath(dir.path() + "/missing.json");
    World w(options);
    EXPECT_EQ(w.log().CountWarnings("SETTINGS"), 1);
    // The 5550001 read by the first world must not linger when the second finds no file.
    EXPECT_EQ(Settings::AdsGameId(), DefaultSettings().adsGameId);
}

}  // namespace
}  // namespace gloam::testing
