// The JSON Schema comes from the registries: kinds, fields, enumerations,
// classes and their designer-set fields.
#include "engine/scene/schema.h"

#include <gtest/gtest.h>

namespace gloam::testing {
namespace {

// Needs no world, since the schema is built from the registries alone. The test follows it down
// from $defs through properties and items.
TEST(SceneSchemaTest, DescribesKindsAndClassesFromTheRegistries) {
    nlohmann::json s = SceneSchema();
    const auto& defs = s["$defs"];
    const auto& kinds = defs["components"]["properties"];
    // JSON arrays compare in order, so the names have to come in this sequence.
    EXPECT_EQ(kinds["mesh"]["properties"]["pattern"]["enum"],
              nlohmann::json({"None", "Brick", "Wood", "Plaster", "Stone", "Checker"}));
    EXPECT_EQ(kinds["light"]["properties"]["range"]["default"], 6.0);
    const auto& track =
        kinds["clip_player"]["properties"]["clips"]["items"]["properties"]["tracks"]["items"];
    EXPECT_EQ(track["properties"]["property"]["enum"],
              nlohmann::json({"position", "rotation", "scale", "active"}));
    const auto& state = kinds["animator"]["properties"]["states"]["items"];
    EXPECT_EQ(state["properties"]["kind"]["enum"], nlohmann::json({"message", "fade"}));
    const auto& door = defs["scripts"]["properties"]["OpenDoor"];
    EXPECT_TRUE(door["properties"].contains("Door"));
    // With this a schema check rejects a misspelled field name.
    EXPECT_EQ(door["additionalProperties"], false);
    // Not a standard schema keyword; it lists the handlers that a binding may name.
    EXPECT_EQ(door["x-handlers"], nlohmann::json({"OnButtonPress"}));
    // The definition refers to itself, which allows children at any depth without repeating it.
    EXPECT_EQ(defs["object"]["properties"]["children"]["items"]["$ref"], "#/$defs/object");
}

}  // namespace
}  // namespace gloam::testing
