// The script registry and its JSON form.
#include "platform/registry.h"

#include <gtest/gtest.h>

#include "engine/core/registry_json.h"
#include "platform/animation.h"
#include "platform/ui.h"

namespace gloam::testing {
namespace {

// Declares two scripts, Sample and Gate, through GLOAM_SCRIPT and checks what the registry then
// holds about them, both as ClassInfo and as JSON. Sample covers field kinds, defaults, handlers
// and shared members; Gate covers the extra needs chained onto a declaration. The tests look
// classes up by name, and the order of the declarations matters because the JSON fields are read
// by position.
enum class Mode { Calm = 0, Angry = 2 };

class Sample : public Script {
public:
    Ref<GameObject> canvas;
    Ref<Button> button;
    int count = 3;
    float speed = 0.5f;
    std::string name = "video";
    Mode mode = Mode::Angry;
    std::vector<Ref<GameObject>> hint;
    bool secret = true;
    static inline bool Used = false;
    void Press() {}
    void SetLevel(float) {}
};

GLOAM_SCRIPT(Sample) {
    c.Field("canvas", &Sample::canvas);
    c.Field("button", &Sample::button);
    c.Field("count", &Sample::count);
    c.Field("speed", &Sample::speed);
    c.Field("name", &Sample::name);
    // The table ties each value to its name, which is how the default Mode::Angry, stored as 2,
    // comes out in the JSON as "Angry".
    c.Enum("mode", &Sample::mode, "Mode", {{"Calm", 0}, {"Angry", 2}});
    c.Field("hint", &Sample::hint);
    c.Private("secret", &Sample::secret);
    c.Handler("Press", &Sample::Press);
    c.Handler("SetLevel", &Sample::SetLevel);
    c.Shared("Used", &Sample::Used);
}

TEST(RegistryTest, JsonListsFieldsInDeclaredOrderWithDefaults) {
    nlohmann::json all = RegistryToJson();
    const nlohmann::json* sample = nullptr;
    // Taken by reference so that the pointer kept for Sample refers into the document itself,
    // which stays alive and unchanged for the rest of the test.
    for (auto& c : all["classes"])
        if (c["name"] == "Sample") sample = &c;
    ASSERT_NE(sample, nullptr);
    const auto& f = (*sample)["fields"];
    // Six Field calls, one Enum and one Private make eight; handlers and the shared member are
    // listed under their own keys.
    ASSERT_EQ(f.size(), 8u);
    std::vector<std::string> names;
    for (auto& x : f) names.push_back(x["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"canvas", "button", "count", "speed", "name", "mode",
                                               "hint", "secret"}));
    EXPECT_EQ(f[0]["kind"], "object");
    EXPECT_EQ(f[1]["kind"], "component");
    EXPECT_EQ(f[1]["type"], "button");
    EXPECT_EQ(f[2]["default"], 3);
    // 0.5 has an exact binary form, so the float default compares equal to this double.
    EXPECT_EQ(f[3]["default"], 0.5);
    EXPECT_EQ(f[4]["default"], "video");
    EXPECT_EQ(f[5]["default"], "Angry");
    EXPECT_EQ(f[6]["kind"], "object_list");
    EXPECT_EQ(f[7]["private"], true);
    EXPECT_EQ((*sample)["handlers"], nlohmann::json::array({"Press", "SetLevel"}));
    EXPECT_EQ((*sample)["shared"], nlohmann::json::array({"Used"}));
    const ClassInfo* ci = Registry::Get().Find("Sample");
    ASSERT_NE(ci, nullptr);
    EXPECT_TRUE(ci->FindHandler("SetLevel")->takesFloat);
}

class Gate : public Script {
public:
    Ref<ClipPlayer> door;
    Ref<Animator> fade;
    void Back() {}
};

GLOAM_SCRIPT(Gate) {
    // Plays can be chained, and each call adds a name to the same field, kept in call order.
    c.Field("door", &Gate::door).Plays("Open").Plays("Shut");
    c.Field("fade", &Gate::fade).Sets("Stop");
    c.Handler("Back", &Gate::Back).Loads(0);
    c.LoadsNextBuildIndex();
}

// What a class declares its data needs is what the validator and the level tools read.
TEST(RegistryTest, DeclaredNeedsReachTheRegistryAndItsJson) {
    const ClassInfo* gate = Registry::Get().Find("Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->FindField("door")->plays, (std::vector<std::string>{"Open", "Shut"}));
    EXPECT_EQ(gate->FindField("fade")->sets, (std::vector<std::string>{"Stop"}));
    EXPECT_EQ(gate->FindHandler("Back")->loads, (std::vector<int>{0}));
    EXPECT_TRUE(gate->loadsNextBuildIndex);
    EXPECT_FALSE(Registry::Get().Find("Sample")->loadsNextBuildIndex);

    nlohmann::json all = RegistryToJson();
    for (auto& c : all["classes"]) {
        if (c["name"] == "Sample") {
            // Sample declares no needs, and its JSON leaves these keys out instead of writing
            // empty lists.
            EXPECT_FALSE(c.contains("loads"));
            EXPECT_FALSE(c["fields"][0].contains("plays"));
        }
        if (c["name"] != "Gate") continue;
        EXPECT_EQ(c["fields"][0]["plays"], nlohmann::json::array({"Open", "Shut"}));
        EXPECT_EQ(c["fields"][1]["sets"], nlohmann::json::array({"Stop"}));
        // The nested braces build an object, since nlohmann reads a list of pairs that start with
        // a string that way: {"Back": [0]}, handler name to list of build indices.
        EXPECT_EQ(c["loads"], nlohmann::json({{"Back", {0}}}));
        EXPECT_EQ(c["loadsNextBuildIndex"], true);
    }
}

}  // namespace
}  // namespace gloam::testing
