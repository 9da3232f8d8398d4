// The component registry: kinds, defaults and setting fields from JSON.
#include "engine/scene/component_kinds.h"

#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// Answers each lookup with null. That is enough for the fields set below, a pattern name and a
// colour, because neither refers to an object, component or asset.
struct NoRefs : RefResolver {
    GameObject* Object(const std::string&) const override { return nullptr; }
    Component* ComponentOf(const std::string&, std::string_view) const override { return nullptr; }
    Entity* Asset(std::string_view, const std::string&) const override { return nullptr; }
    Script* ScriptOf(const std::string&, std::string_view) const override { return nullptr; }
};

class SceneComponentsTest : public WorldTest {};

TEST_F(SceneComponentsTest, KindsCarryDefaultsFromTheirClasses) {
    const ComponentKind* light = ComponentRegistry::Get().Find("light");
    ASSERT_NE(light, nullptr);
    // Defaults are held as JSON in the form a scene file would use, so an enumeration such as type
    // is given by its name, not its number.
    EXPECT_EQ(light->FindField("range")->defaultValue, 6.0);
    EXPECT_EQ(light->FindField("type")->defaultValue, "Point");
    EXPECT_EQ(light->FindField("enabled")->defaultValue, true);
    const ComponentKind* zone = ComponentRegistry::Get().Find("zone");
    ASSERT_NE(zone, nullptr);
    // A zone counts as a box_collider and as a collider, so a reference that asks for either kind
    // can accept it. It still lacks the body field that box_collider takes.
    EXPECT_TRUE(zone->Is("collider"));
    EXPECT_TRUE(zone->Is("box_collider"));
    EXPECT_EQ(zone->FindField("body"), nullptr);
}

TEST_F(SceneComponentsTest, KindOfTellsZonesFromSolidColliders) {
    GameObject& o = Make("Door");
    auto& solid = Add<BoxCollider>(o);
    auto& zone = Add<BoxCollider>(o);
    // Both components are BoxCollider objects, so the C++ type cannot tell them apart; KindOf has
    // to look at this flag.
    zone.isZone = true;
    EXPECT_EQ(ComponentRegistry::Get().KindOf(solid)->name, "box_collider");
    EXPECT_EQ(ComponentRegistry::Get().KindOf(zone)->name, "zone");
}

TEST_F(SceneComponentsTest, FieldsSetFromJsonAndReadBack) {
    GameObject& o = Make("Wall");
    const ComponentKind* mesh = ComponentRegistry::Get().Find("mesh");
    // add creates the component on the object and returns it as the base class. The static_cast
    // below holds only because the mesh kind creates a MeshDrawer.
    Component& c = mesh->add(o);
    NoRefs none;
    mesh->FindField("pattern")->set(c, "Brick", none);
    mesh->FindField("colour")->set(c, nlohmann::json::array({0.5, 0.25, 0.125}), none);
    auto& m = static_cast<MeshDrawer&>(c);
    EXPECT_EQ(m.material.pattern, Pattern::Brick);
    EXPECT_FLOAT_EQ(m.material.colour.y, 0.25f);
    // get needs a namer for fields that hold references. The pattern is not one, so the empty path
    // must not show up in the result.
    struct Names : RefNamer {
        std::string PathOf(const GameObject*) const override { return {}; }
    } names;
    EXPECT_EQ(mesh->FindField("pattern")->get(c, names), "Brick");
}

}  // namespace
}  // namespace gloam::testing
