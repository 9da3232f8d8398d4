// Scene files whose colliders and zones have no size: a scale or size of 0,
// -0, a denormal, one that rounds to zero as a float, or a scale beyond a
// float's range, on the object, on a parent, on a hidden object or through a
// prefab's override. The loader and the validator refuse each with the same
// line, naming the file and the value's pointer.
#include <gmock/gmock.h>

#include "engine/scene/validate.h"
#include "support/scene_fixture.h"

namespace gloam::testing {
namespace {

const char* const kKinds[] = {"box_collider", "sphere_collider", "capsule_collider",
                              "zone",         "sphere_zone",     "capsule_zone"};
const char* const kValues[] = {"0", "-0", "1e-40", "1e-50", "1e39"};

enum class Where { OwnScale, ParentScale, HiddenObject, PrefabOverride, Size };

using Case = std::tuple<const char*, const char*, Where>;

class DegenerateShapeFileTest : public SceneTest, public ::testing::WithParamInterface<Case> {
protected:
    std::string kind = std::get<0>(GetParam());
    std::string v = std::get<1>(GetParam());
    Where where = std::get<2>(GetParam());

    std::string Component() const {
        if (where != Where::Size) return "{}";
        if (kind == "box_collider" || kind == "zone")
            return "{\"halfExtents\": [0.5, " + v + ", 1]}";
        return "{\"radius\": " + v + "}";
    }
    std::string Collider() const {
        return "\"components\": {\"" + kind + "\": " + Component() + "}";
    }

    // The scene and the pointer its problem names.
    std::pair<std::string, std::string> Scene() {
        switch (where) {
            case Where::OwnScale:
                return {R"({"objects": [{"name": "N", "scale": )" + v + ", " + Collider() + "}]}",
                        "/objects/0/scale"};
            case Where::ParentScale:
                return {R"({"objects": [{"name": "P", "scale": )" + v +
                            R"(, "children": [{"name": "N", )" + Collider() + "}]}]}",
                        "/objects/0/scale"};
            case Where::HiddenObject:
                return {R"({"objects": [{"name": "A"}, {"name": "N", "active": false, "scale": )" +
                            v + ", " + Collider() + "}]}",
                        "/objects/1/scale"};
            case Where::PrefabOverride:
                Write("prefabs/thing.json",
                      R"({"object": {"name": "T", "children": [{"name": "N", )" + Collider() +
                          "}]}}");
                return {R"({"objects": [{"prefab": "thing", "overrides": {"N": {"scale": )" + v +
                            "}}}]}",
                        "/objects/0/overrides/N/scale"};
            case Where::Size:
                break;
        }
        bool box = kind == "box_collider" || kind == "zone";
        return {R"({"objects": [{"name": "N", )" + Collider() + "}]}",
                "/objects/0/components/" + kind +
                    (!box          ? "/radius"
                     : v == "1e39" ? "/halfExtents"
                                   : "/halfExtents/1")};
    }
};

TEST_P(DegenerateShapeFileTest, LoaderAndValidatorRefuseItAtItsPointer) {
    auto [scene, pointer] = Scene();
    Write("scenes/index.json", R"({"scenes": [{"index": 1, "file": "level.json"}]})");
    Write("scenes/level.json", scene);
    const std::string file = Path("scenes/level.json");

    ASSERT_FALSE(loader().Load(world(), file)) << scene;
    ASSERT_EQ(loader().LastProblems().size(), 1u);
    const SceneProblem& p = loader().LastProblems()[0];
    EXPECT_EQ(p.file, file);  // an override is the scene's own value
    EXPECT_EQ(p.pointer, pointer) << p.Line();
    // A size beyond a float's range is refused by the reader as such.
    bool tooBig = where == Where::Size && v == "1e39";
    if (!tooBig) {
        EXPECT_THAT(p.what, ::testing::HasSubstr("must be finite and not zero"));
    }
    EXPECT_TRUE(world().Objects().empty());

    EXPECT_THAT(ValidateScenes(loader(), {file}), ::testing::ElementsAre(p.Line()));
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const kWheres[] = {"own_scale", "parent_scale", "hidden_object",
                                          "prefab_override", "size"};
    std::string value = std::get<1>(info.param);
    for (char& c : value)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return std::string(std::get<0>(info.param)) + "_" + value + "_" +
           kWheres[int(std::get<2>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Table, DegenerateShapeFileTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::ValuesIn(kValues),
                                            ::testing::Values(Where::OwnScale, Where::ParentScale,
                                                              Where::HiddenObject,
                                                              Where::PrefabOverride, Where::Size)),
                         CaseName);

// A flat box is a floor; a sphere or a capsule squashed along one axis keeps its size.
TEST_F(SceneTest, ShapesThatKeepASizeAreTaken) {
    EXPECT_TRUE(LoadText(R"({"objects": [
        {"name": "Floor", "components": {"box_collider": {"halfExtents": [5, 0.001, 5]}}},
        {"name": "Ball", "scale": [1, 0, 1], "components": {"sphere_zone": {}}},
        {"name": "Pill", "scale": [1, 0, 1], "components": {"capsule_collider": {"height": 0}}}]})"));
    Frame();
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
}  // namespace gloam::testing
