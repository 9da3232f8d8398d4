// `gloam scripts --json` lists every pickup, door and container class with
// its fields in declared order, its handlers and its class-wide values.
#include <gmock/gmock.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gloam::testing {
namespace {

// Runs the gloam program, parses the JSON it prints and compares it with a table written out by
// hand. Classes() holds that table, ScriptsJson() starts the program and reads its output, and
// Names() reduces a JSON list to plain names. The first test compares whole lists, so order counts
// as well as content; the second looks at the kind of a few chosen fields. No game header is
// included, so what the tests learn about the classes comes from the program's output alone.
struct Expected {
    std::vector<std::string> fields;  // private ones marked with a leading '-'
    std::vector<std::string> handlers;
    std::vector<std::string> shared;
};

const std::map<std::string, Expected>& Classes() {
    // Shared by OpenDoor and OpenDoorEye. The back doors have their own list because Col sits
    // between Door and DoorSound, and the order is compared.
    static const std::vector<std::string> door = {"CanvasKey", "Canvas",    "Hand",
                                                  "Door",      "DoorSound", "Open"};
    static const std::vector<std::string> backDoor = {"CanvasKey", "Canvas",    "Hand", "Door",
                                                      "Col",       "DoorSound", "Open"};
    static const std::vector<std::string> press = {"OnButtonPress"};
    // Each entry gives fields, handlers and class-wide values. An empty list is a check too:
    // ChestEmpty must report no handlers. The lists above are copied in, so they have to be built
    // first.
    static const std::map<std::string, Expected> m = {
        {"TakeKey",
         {{"canvas", "Hand", "cheie", "KeyBook", "PickSound", "KeySound"}, press, {"Key"}}},
        {"TakeKeyEye",
         {{"canvas", "Hand", "cheie", "Keys", "HandEye", "PickSound", "KeySound"}, press, {"Key"}}},
        {"TakeBook",
         {{"canvas", "Hand", "cheie", "KeyBook", "Sound", "PickSound"}, press, {"Key"}}},
        {"TakeAxe", {{"canvas", "Hand", "axe", "PickSound"}, press, {"Axe"}}},
        {"TakeHammer", {{"canvas", "Hand", "hammer", "PickSound", "Pick"}, press, {"Hammer"}}},
        {"TakeEye",
         {{"canvas", "Hand", "Hand2", "Hand3", "Hand4", "PickSound", "-isTrigger"},
          press,
          {"Eye"}}},
        {"TakeEyeHand",
         {{"canvas", "Hand", "Hand2", "Hand3", "Hand4", "PickSound", "HandKey", "Key",
           "-isTrigger"},
          press,
          {"Eye"}}},
        {"ItemFull",
         {{"Item", "Canvas", "KeyCanvas", "HandKey", "Key", "DoorSound", "KeySound", "Hint",
           "-isOpen"},
          {"OnButtonPress", "OnButtonTake"},
          {}}},
        {"ItemFullEye",
         {{"Item", "Canvas", "KeyCanvas", "HandKey", "Key", "HandEye", "Keys", "PickSound", "Pick",
           "Hint", "-isOpen"},
          {"OnButtonPress", "OnButtonTake"},
          {}}},
        {"ItemEmpty", {{"Item", "Canvas", "DoorSound", "hint", "EmptyText"}, press, {}}},
        {"AxeWardrobe",
         {{},
          {"OnButtonPressAxe", "OnButtonPressBook", "OnButtonPressKey", "OnButtonPressHammer",
           "OnButtonPressKeyEye"},
          {}}},
        {"Wardrobe", {{"ghost", "GhostAudio", "ghostsound"}, press, {}}},
        {"Command", {{"SomeText"}, press, {}}},
        {"OpenDoor", {door, press, {}}},
        {"OpenDoorBack", {backDoor, press, {}}},
        {"OpenDoorEye", {door, press, {}}},
        {"OpenDoorBackEye", {backDoor, press, {}}},
        {"Usa",
         {{"usa", "HandKey", "cheie", "canvas", "Usa2", "DoorSound", "-Open"},
          {"OnButtonDoorPress"},
          {}}},
        {"Carpet", {{"CarpetAnim", "Canvas", "Key", "Sound", "Hint"}, press, {}}},
        {"ChestEmpty", {{"Canvas"}, {}, {}}},
        {"Chest", {{"Cufar", "ChestSound", "isTrigger", "EmptyText"}, {"CufarButtonPressed"}, {}}},
        {"ChestFull",
         {{"Cufar", "ChestSound", "Hint", "isTrigger"}, {"CufarButtonPressed"}, {"Open"}}},
    };
    return m;
}

nlohmann::json ScriptsJson() {
    // The macro is a string literal that the compiler joins to the arguments, so the leading space
    // is needed to keep them apart.
    FILE* p = popen(GLOAM_GLOAM_EXE " scripts --json", "r");
    // The null value returned here has no "classes", so the first test stops at its first
    // assertion.
    if (!p) return {};
    std::string out;
    // The buffer is not null-terminated, which is why each chunk is appended with its length n; a
    // read of 0 ends the loop.
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // Waits for the program to end and gives its exit status. A failure is recorded, but the
    // output is still parsed.
    EXPECT_EQ(pclose(p), 0);
    // The false turns exceptions off: malformed text gives a discarded value, on which contains()
    // is false.
    return nlohmann::json::parse(out, nullptr, false);
}

// Takes both forms a list entry can have, a bare string or an object with a "name".
std::vector<std::string> Names(const nlohmann::json& list) {
    std::vector<std::string> out;
    for (auto& x : list)
        out.push_back(x.is_string() ? x.get<std::string>() : x["name"].get<std::string>());
    return out;
}

TEST(PickupRegistryTest, ScriptsJsonListsEveryClassWithFieldsInOrderAndHandlers) {
    nlohmann::json all = ScriptsJson();
    ASSERT_TRUE(all.contains("classes"));
    // Counts the table, not the program's output, so an entry dropped from the table is noticed.
    // Classes that only the program lists are ignored.
    ASSERT_EQ(Classes().size(), 22u);
    for (auto& [name, want] : Classes()) {
        const nlohmann::json* found = nullptr;
        for (auto& c : all["classes"])
            if (c["name"] == name) found = &c;
        // Has to be an assertion that stops the test, as found is dereferenced below. It points
        // into all, which must stay unchanged meanwhile.
        ASSERT_NE(found, nullptr) << name;
        // Rebuilds the table's notation: a private isTrigger becomes "-isTrigger", and a field
        // without a "private" entry counts as public.
        std::vector<std::string> fields;
        for (auto& f : (*found)["fields"])
            fields.push_back((f.value("private", false) ? "-" : "") + f["name"].get<std::string>());
        EXPECT_EQ(fields, want.fields) << name;
        EXPECT_EQ(Names((*found)["handlers"]), want.handlers) << name;
        EXPECT_EQ(Names((*found)["shared"]), want.shared) << name;
    }
}

TEST(PickupRegistryTest, ReferenceFieldsNameWhatTheyHold) {
    nlohmann::json all = ScriptsJson();
    // Maps "Class.field" to its kind, followed by a colon and the type where there is one, as in
    // "component:animator".
    std::map<std::string, std::string> kinds;
    for (auto& c : all["classes"])
        if (c["name"] == "TakeBook" || c["name"] == "ItemEmpty" || c["name"] == "OpenDoor")
            for (auto& f : c["fields"])
                kinds[c["name"].get<std::string>() + "." + f["name"].get<std::string>()] =
                    f["kind"].get<std::string>() +
                    (f.contains("type") ? ":" + f["type"].get<std::string>() : "");
    // Indexing a map with a missing key yields an empty string, so an absent field fails its
    // comparison instead of throwing.
    EXPECT_EQ(kinds["TakeBook.canvas"], "object");
    EXPECT_EQ(kinds["TakeBook.KeyBook"], "component:animator");
    EXPECT_EQ(kinds["TakeBook.Sound"], "component:sound_source");
    EXPECT_EQ(kinds["TakeBook.PickSound"], "asset:sound_clip");  // a clip here, not a source
    EXPECT_EQ(kinds["ItemEmpty.Item"], "component:clip_player");
    EXPECT_EQ(kinds["ItemEmpty.hint"], "object_list");
    EXPECT_EQ(kinds["OpenDoor.Open"], "bool");
}

}  // namespace
}  // namespace gloam::testing
