// The scare and control classes as `gloam scripts --json` lists them for
// level data, and the character controller's values in the component table.
#include <gtest/gtest.h>

#include <map>

#include "engine/scene/component_kinds.h"
#include "support/scripts_json.h"

namespace gloam::testing {
namespace {

// What one class must list. The vectors are compared whole, so order counts and an empty one means
// that the class must list nothing there.
struct Expected {
    std::vector<std::string> fields;  // a leading '-' marks a private field
    std::vector<std::string> handlers;
    std::vector<std::string> shared;
};

// The test turns the JSON into a map by class name, rebuilds three lists of names for each
// expected class and compares them. It then checks the kinds, types and defaults of single fields.
// Classes outside the table are ignored, apart from MouseLook, which must be absent.
TEST(ControlsRegistry, ListsTheTenClassesWithFieldsInOrderHandlersAndSharedValues) {
    const std::vector<std::string> glide = {"ghost",   "Trigger",    "x",         "speed",
                                            "trigger", "GhostAudio", "ghostsound"};
    // The two glide classes differ in one field name. Index 2 is the place of "x" in the list
    // above, so a name inserted before it would make this replace the wrong one.
    std::vector<std::string> glideZ = glide;
    glideZ[2] = "z";
    const std::map<std::string, Expected> expected = {
        {"GhostAnim",
         {{"ghost", "Trigger", "y", "y2", "speed", "trigger", "GhostAudio", "ghostsound"}, {}, {}}},
        {"GhostMoveX", {glide, {}, {}}},
        {"GhostMoveZ", {glideZ, {}, {}}},
        {"GhostTowards",
         {{"ghost", "target", "Trigger", "ghostface", "speed", "trigger", "GhostAudio",
           "ghostsound", "ghostsound2", "active"},
          {},
          {}}},
        {"GhostTrigger", {{}, {}, {"active"}}},
        {"Joystick",
         {{"MovementRange", "axesToUse", "horizontalAxisName", "verticalAxisName", "-m_UseX",
           "-m_UseY", "-m_HorizontalVirtualAxis", "-m_VerticalVirtualAxis"},
          {"CreateVirtualAxes"},
          {"m_StartPos"}}},
        {"ButtonMove",
         {{"Move", "MoveInGame"},
          {"OnButtonPressUp", "OnButtonPressDown", "OnButtonPressLeft", "OnButtonPressRight",
           "OnButtonPressReset"},
          {}}},
        {"FixedTouchField", {{"-TouchDist", "-PointerOld", "-PointerId", "-Pressed"}, {}, {}}},
        {"TouchScript", {{"TouchField"}, {}, {}}},
        {"FixedButton", {{"-Pressed"}, {}, {}}},
    };
    nlohmann::json j = ScriptsJson();
    // Stops the test here if the output is not an object with classes, since the loops below would
    // have nothing to read.
    ASSERT_TRUE(j.is_object() && j.contains("classes"));
    std::map<std::string, nlohmann::json> classes;
    for (auto& c : j["classes"]) classes[c["name"].get<std::string>()] = c;
    for (const auto& [name, want] : expected) {
        // This must come before the lookup by name: operator[] on a map would quietly insert an
        // empty entry for a missing class.
        ASSERT_TRUE(classes.count(name)) << name;
        // Being const, this value cannot gain keys when read, so the listing has to carry
        // "fields", "handlers" and "shared" even where they are empty, as all but "shared" are for
        // GhostTrigger.
        const nlohmann::json& c = classes[name];
        std::vector<std::string> fields, handlers, shared;
        // A field without a "private" entry counts as public. A private m_UseX becomes "-m_UseX",
        // the form used in the table.
        for (auto& f : c["fields"])
            fields.push_back((f.value("private", false) ? "-" : "") + f["name"].get<std::string>());
        for (auto& h : c["handlers"]) handlers.push_back(h.get<std::string>());
        for (auto& s : c["shared"]) shared.push_back(s.get<std::string>());
        EXPECT_EQ(fields, want.fields) << name;
        EXPECT_EQ(handlers, want.handlers) << name;
        EXPECT_EQ(shared, want.shared) << name;
    }
    EXPECT_FALSE(classes.count("MouseLook"));  // held by the controller, not a script

    // Keyed as "Class.field", because several classes share field names: GhostTowards.ghost and
    // GhostAnim.ghost are separate entries. A misspelt key yields an empty value and so a failed
    // check.
    std::map<std::string, nlohmann::json> fields;
    for (auto& c : j["classes"])
        for (auto& f : c["fields"])
            fields[c["name"].get<std::string>() + "." + f["name"].get<std::string>()] = f;
    EXPECT_EQ(fields["Joystick.MovementRange"]["default"], 100);
    EXPECT_EQ(fields["Joystick.axesToUse"]["kind"], "enum");
    // An enum default is listed by name, not by number, and must be one of the values checked
    // next.
    EXPECT_EQ(fields["Joystick.axesToUse"]["default"], "Both");
    EXPECT_EQ(fields["Joystick.axesToUse"]["values"],
              (nlohmann::json{"Both", "OnlyHorizontal", "OnlyVertical"}));
    EXPECT_EQ(fields["Joystick.horizontalAxisName"]["default"], "Horizontal");
    EXPECT_EQ(fields["GhostAnim.speed"]["default"], 3);
    // 0.02 has no exact binary form, so the value is brought back to float and compared with a
    // tolerance rather than exactly as the whole numbers are.
    EXPECT_FLOAT_EQ(fields["GhostTowards.speed"]["default"].get<float>(), 0.02f);
    EXPECT_EQ(fields["GhostTowards.ghost"]["kind"], "object");
    EXPECT_EQ(fields["GhostAnim.ghost"]["type"], "clip_player");
}

// The look values are fields of the controller component itself, which is why MouseLook is missing
// from the script listing. Level data sets them by these names, next to walkSpeed and the rest.
TEST(ControlsRegistry, TheControllerCarriesItsMouseLookValues) {
    const ComponentKind* k = ComponentRegistry::Get().Find("character_controller");
    ASSERT_NE(k, nullptr);
    std::vector<std::string> names;
    for (const ComponentField& f : k->fields) names.push_back(f.name);
    // This is an ordered comparison: the controller's own fields come first, and the mouse look
    // values follow from XSensitivity on.
    EXPECT_EQ(names, (std::vector<std::string>{"enabled", "walkSpeed", "jumpHeight", "camera",
                                               "stepHeight", "gravity", "XSensitivity",
                                               "YSensitivity", "clampVerticalRotation", "MinimumX",
                                               "MaximumX", "smooth", "smoothTime", "lockCursor"}));
    // These are the values a level gets when it leaves the field out. They are compared in their
    // own types, number or boolean.
    EXPECT_EQ(k->FindField("XSensitivity")->defaultValue, 2.0);
    EXPECT_EQ(k->FindField("MinimumX")->defaultValue, -90.0);
    EXPECT_EQ(k->FindField("smooth")->defaultValue, false);
    EXPECT_EQ(k->FindField("lockCursor")->defaultValue, true);
}

}  // namespace
}  // namespace gloam::testing
