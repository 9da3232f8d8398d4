// Model components in real scene files: their files read once and shared,
// checked by the validator, and in the frame's view only when seen.
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/devices/frame_builder.h"
#include "engine/devices/model_data.h"
#include "engine/scene/validate.h"
#include "platform/render.h"
#include "support/glb_writer.h"
#include "support/scene_fixture.h"

namespace gloam::testing {
namespace {

class ModelComponentTest : public SceneTest {
protected:
    ModelComponentTest() {
        std::filesystem::create_directories(Path("models"));
        Glb g;
        GlbMaterial skin;
        skin.name = "Pale";
        g.materials.push_back(skin);
        g.meshes.push_back(QuadMesh(1, 1, 0));
        // Written anew for each test before its body runs. The file has one mesh and one material,
        // so "Pale" is material 0 wherever a scene names it.
        Write("models/hand.glb", WriteGlb(g));
    }
    // Rewrites the index and the level on each call, so a loop can check one model after another.
    // An empty result means no complaint.
    std::vector<std::string> Validate(const std::string& scene) {
        Write("scenes/index.json", R"({"scenes": [{"index": 1, "file": "level.json"}]})");
        Write("scenes/level.json", scene);
        return ValidateScenes(loader(), {Path("scenes/level.json")});
    }
    // The floor comes first, which puts the model under /objects/1, the path that the expected
    // lines begin with.
    static std::string Level(const std::string& model) {
        return R"({"objects": [{"name": "Floor", "components": {"box_collider": {"halfExtents": [5, 0.1, 5]}}},
                   {"name": "Prop", "components": {"model": )" +
               model + "}}]}";
    }
};

TEST_F(ModelComponentTest, TheValidatorReadsEachModelAndGivesTheFileAndTheReason) {
    Write("models/junk.glb", "this is no model");
    // The good model goes first: it shows that the scene around it draws no line of its own, so
    // each line below comes from the model under test.
    EXPECT_THAT(Validate(Level(R"({"file": "models/hand.glb", "material": "Pale"})")),
                ::testing::IsEmpty());
    const std::string at = Path("scenes/level.json") + ": /objects/1/components/model/";
    struct Case {
        std::string model, line;
    } cases[] = {
        {R"({"file": "models/gone.glb"})", "file: model 'models/gone.glb': no such file"},
        {R"({"file": "models/junk.glb"})",
         "file: model 'models/junk.glb': not a glTF binary file (.glb)"},
        {R"({"file": "models/hand.glb", "material": "Tanned"})",
         "material: model 'models/hand.glb' has no material 'Tanned'"},
        {R"({"file": "models/../../etc/passwd.glb"})",
         "file: a model's path stays inside the content folder (no \"..\")"},
        {R"({"file": "textures/hand.png"})",
         "file: a model is a file \"models/<name>.glb\" in the content folder"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(Validate(Level(c.model)), ::testing::ElementsAre(at + c.line)) << c.model;
}

TEST_F(ModelComponentTest, AFileLinkedFromOutsideTheContentFolderIsNotRead) {
    TempDir outside;
    // A copy of a good model, reached by a link whose name has the right form: what is left to
    // refuse it is where the link leads.
    std::filesystem::copy_file(Path("models/hand.glb"), outside.path() + "/hand.glb");
    std::filesystem::create_symlink(outside.path() + "/hand.glb", Path("models/linked.glb"));
    std::vector<std::string> lines = Validate(Level(R"({"file": "models/linked.glb"})"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr("outside the content folder"));
    // Loading does not fail over the refused file; the component is there with no data.
    ASSERT_TRUE(LoadText(Level(R"({"file": "models/linked.glb"})")));
    EXPECT_EQ(Find("Prop").FindPtr<Model>()->data, nullptr);
}

TEST_F(ModelComponentTest, ObjectsShowingOneFileShareItsDataAndOnlySeenOnesAreInTheView) {
    ASSERT_TRUE(LoadText(R"({"objects": [
        {"name": "Eye", "components": {"camera": {}}},
        {"name": "A", "position": [0, 0, 3], "components": {"model": {"file": "models/hand.glb", "tint": [1, 0, 0]}}},
        {"name": "B", "position": [0.5, 0, 4], "components": {"model": {"file": "models/hand.glb", "material": "Pale"}}},
        {"name": "Behind", "position": [0, 0, -3], "components": {"model": {"file": "models/hand.glb"}}},
        {"name": "Hidden", "active": false, "position": [0, 0, 3], "components": {"model": {"file": "models/hand.glb"}}},
        {"name": "Broken", "position": [0, 0, 3], "components": {"model": {"file": "models/none.glb"}}}]})"));
    Model* a = Find("A").FindPtr<Model>();
    Model* b = Find("B").FindPtr<Model>();
    ASSERT_NE(a->data, nullptr);
    EXPECT_EQ(a->data, b->data) << "read once";
    // The missing file that Broken names leaves no entry in the count.
    EXPECT_EQ(world().frames().models().Count(), 1u);
    FrameView view;
    // Built directly, without running a frame. A is 3 away and B about 4.03, so A leads; Behind,
    // Hidden and Broken add nothing.
    world().frames().BuildScene(world(), *Find("Eye").FindPtr<Camera>(), 320, 180, view);
    ASSERT_EQ(view.models.size(), 2u);
    EXPECT_EQ(view.models[0].tint, (Vec3{1, 0, 0})) << "nearest first";
    // A names no material and gets -1; B's "Pale" is found at index 0.
    EXPECT_EQ(view.models[0].material, -1);
    EXPECT_EQ(view.models[1].material, 0);
    // Switched off, it leaves the view; a script pointing it at another file reads that one.
    a->SetEnabled(false);
    // Just the path changes; the next build has to notice it and drop the old data. The view is
    // reused as well, so the build must clear out the two models from before.
    b->file = "models/none.glb";
    world().frames().BuildScene(world(), *Find("Eye").FindPtr<Camera>(), 320, 180, view);
    EXPECT_TRUE(view.models.empty());
    EXPECT_EQ(b->data, nullptr);
}

}  // namespace
}  // namespace gloam::testing
