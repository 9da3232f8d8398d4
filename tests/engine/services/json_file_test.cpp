// The one JSON parse under every file the game reads: refused texts name
// their line and column, and nesting is refused before anything recurses.
#include "engine/services/json_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Feeds texts and files to the JSON parser and compares the whole error line, down to the line and
// column. Nest builds the deep inputs: depth openings followed by as many closings, so Nest(2) is
// [[]]. The refused texts run through both the plain and the order-keeping value type, then
// accepted texts at the depth limit and real files show the other side.
std::string Nest(int depth, const char* open = "[", const char* close = "]") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(JsonFile, RefusedTextsNameTheirPlace) {
    // Each level is the five characters {"a":, so the 257th brace, the first one too deep, stands
    // at column 256 * 5 + 1 = 1281.
    const std::string deepObjects = [] {
        std::string s;
        for (int i = 0; i < 300; ++i) s += "{\"a\":";
        return s + "1" + std::string(300, '}');
    }();
    // Columns count from 1, and a text that ends too soon is reported one past its last character:
    // {"scenes": [ has 12, so column 13. Brackets inside a string do not count as nesting: after
    // ["[[[[", the nested part begins at column 10 and, with the outer bracket as level 1, its
    // 256th bracket at column 265 is level 257.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "not valid JSON at line 1, column 1: unexpected end of input"},
        {"garbage", "not valid JSON at line 1, column 1: invalid literal"},
        {R"({"scenes": [)", "not valid JSON at line 1, column 13: unexpected end of input"},
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", "not valid JSON at line 3, column 11: invalid literal"},
        {"{\"a\": 1} x", "not valid JSON at line 1, column 10: invalid literal"},
        {"\"\xff\"", "not valid JSON at line 1, column 2: invalid string: ill-formed UTF-8 byte"},
        {Nest(100000), "not valid JSON at line 1, column 257: nested deeper than 256"},
        {"\n" + Nest(257), "not valid JSON at line 2, column 257: nested deeper than 256"},
        {deepObjects, "not valid JSON at line 1, column 1281: nested deeper than 256"},
        {R"(["[[[[", )" + Nest(300),
         "not valid JSON at line 1, column 265: nested deeper than 256"},
        // A key given twice would let the last copy win without a word.
        {R"({"objects": [], "name": "x", "objects": [1]})",
         "not valid JSON at line 1, column 30: duplicate key \"objects\""},
        {"{\n  \"values\": {\n    \"Level\": {\"int\": 2},\n    \"Level\": {\"int\": 9}\n  }\n}",
         "not valid JSON at line 4, column 5: duplicate key \"Level\""},
        {R"([{"a": 1}, {"b": {"c\"\\": 1, "c\"\\": 2}}])",
         "not valid JSON at line 1, column 31: duplicate key \"c\\\"\\\\\""},
    };
    for (const Case& c : cases) {
        // 7 is a marker: a parser that cleared or half filled the value before failing would
        // change it.
        nlohmann::json j = 7;
        JsonError e;
        EXPECT_FALSE(ParseJsonText(c.text, "f.json", j, e)) << c.message;
        EXPECT_EQ(e.Line(), "f.json: " + c.message);
        EXPECT_EQ(j, 7) << "a refused text leaves the value as it was";
        nlohmann::ordered_json o;
        EXPECT_FALSE(ParseJsonText(c.text, "f.json", o, e));
        EXPECT_EQ(e.Line(), "f.json: " + c.message) << "ordered values parse alike";
    }
}

TEST(JsonFile, TextsUpToTheLimitParseWhole) {
    nlohmann::ordered_json o;
    JsonError e;
    ASSERT_TRUE(ParseJsonText(R"({"b": 1, "a": [true, null, 2.5, "x"]})", "f.json", o, e));
    EXPECT_EQ(o.dump(), R"({"b":1,"a":[true,null,2.5,"x"]})") << "keys keep their order";
    // One key in many objects is no duplicate.
    const char* repeated = R"({"a": {"a": 1, "b": [{"a": 2}, {"a": 3}]}, "b": -4})";
    ASSERT_TRUE(ParseJsonText(repeated, "f.json", o, e)) << e.Line();
    EXPECT_EQ(o.dump(), R"({"a":{"a":1,"b":[{"a":2},{"a":3}]},"b":-4})");
    nlohmann::json j;
    ASSERT_TRUE(ParseJsonText(Nest(kMaxJsonDepth), "f.json", j, e));
    // The innermost array is empty and ends the walk, so depth starts at 1 to count it; [[]] takes
    // one step and gives 2.
    int depth = 1;
    for (const nlohmann::json* p = &j; !p->empty(); p = &(*p)[0]) ++depth;
    EXPECT_EQ(depth, kMaxJsonDepth);
}

TEST(JsonFile, FilesAreReadAndNamed) {
    TempDir dir;
    const std::string path = dir.path() + "/list.json";
    std::ofstream(path) << R"({"scenes": [)";
    nlohmann::json j;
    JsonError e;
    EXPECT_FALSE(ParseJsonFile(path, FileKinds::Scene, j, e));
    EXPECT_EQ(e.Line(), path + ": not valid JSON at line 1, column 13: unexpected end of input");
    EXPECT_FALSE(ParseJsonFile(dir.path() + "/none.json", FileKinds::Scene, j, e));
    EXPECT_EQ(e.Line(),
              dir.path() + "/none.json: cannot read the file (No such file or directory)");
    // The same value and error objects are used again, so an earlier failure must not spoil a
    // later good parse.
    std::ofstream(path, std::ios::trunc) << R"({"scenes": []})";
    ASSERT_TRUE(ParseJsonFile(path, FileKinds::Scene, j, e));
    EXPECT_TRUE(j["scenes"].is_array());
}

}  // namespace
}  // namespace gloam::testing
