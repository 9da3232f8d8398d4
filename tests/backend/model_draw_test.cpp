// Models drawn from hand-built frame views: their faces, textures, cut-outs
// and material choice as the player would see them.
#include <memory>

#include "backend/gl_fixture.h"
#include "engine/devices/frame_view.h"
#include "engine/devices/model_data.h"
#include "support/glb_writer.h"

namespace gloam::testing {
namespace {

std::shared_ptr<const ModelData> Read(const Glb& glb) {
    auto data = std::make_shared<ModelData>();
    std::string why;
    EXPECT_TRUE(ReadModel(WriteGlb(glb), *data, why)) << why;
    return data;
}

// A quad whose left half (seen from its front) is red and right half green.
Glb HalvesQuad() {
    Glb g;
    GlbImage img = SolidImage(4, 4, 255, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x) {
            uint8_t* p = &img.rgba[size_t(y * 4 + x) * 4];
            p[0] = 0, p[1] = 255;
        }
    g.images.push_back(img);
    GlbMaterial m;
    m.colourImage = 0;
    g.materials.push_back(m);
    g.meshes.push_back(QuadMesh(2, 2, 0));
    return g;
}

class ModelDraw : public GlTest {
protected:
    // The camera at the origin looking along +z, lit evenly; the model at z = 3.
    FrameView View(std::shared_ptr<const ModelData> data, float yaw) {
        FrameView v;
        v.width = width;
        v.height = height;
        v.hasCamera = true;
        v.camera.flashlight = false;
        v.camera.clearColour = {0, 0, 1};
        v.camera.fogDensity = 0;
        v.camera.ambient = 1;
        ModelItem m;
        m.model = std::move(data);
        m.position = {0, 0, 3};
        m.rotation = Quat::Euler(0, yaw, 0);
        m.centre = m.position;
        m.depth = 3;
        m.radius = m.model->Radius();
        v.models.push_back(m);
        return v;
    }
    std::vector<uint8_t> Draw(const FrameView& v) {
        RenderTarget target(width, height);
        EXPECT_TRUE(renderer().RenderView(v, &target));
        std::vector<uint8_t> px;
        EXPECT_TRUE(renderer().ReadPixels(target, 0, 0, width, height, px));
        renderer().ReleaseTarget(target);
        return px;
    }
    const uint8_t* At(const std::vector<uint8_t>& px, int x, int y) {
        return &px[(size_t(y) * size_t(width) + size_t(x)) * 3];
    }
};

TEST_F(ModelDraw, AModelFacingTheCameraShowsItsFrontAsTheFileHasIt) {
    auto quad = Read(HalvesQuad());
    // Its front faces its object's +z: turned round, it faces the camera.
    std::vector<uint8_t> px = Draw(View(quad, 180));
    const uint8_t* left = At(px, width / 2 - 20, height / 2);
    const uint8_t* right = At(px, width / 2 + 20, height / 2);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[1], 40);
    EXPECT_GT(right[1], 200);
    EXPECT_LT(right[0], 40);
    EXPECT_GT(At(px, 2, 2)[2], 250) << "the clear colour around it";
    // Unturned, the camera sees its back, which a one-sided quad does not draw.
    px = Draw(View(quad, 0));
    EXPECT_GT(At(px, width / 2, height / 2)[2], 250);
}
TEST_F(ModelDraw, ACutOutShowsThroughItsHolesAndAChosenMaterialIsWornByEveryPart) {
    Glb g = HalvesQuad();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) g.images[0].rgba[size_t(y * 4 + x) * 4 + 3] = 0;  // left: holes
    g.materials[0].alphaMode = "MASK";
    GlbMaterial blue;
    blue.name = "Blue";
    blue.colour[0] = blue.colour[1] = 0;
    g.materials.push_back(blue);
    auto quad = Read(g);
    FrameView v = View(quad, 180);
    v.camera.clearColour = {0, 0, 0};
    std::vector<uint8_t> px = Draw(v);
    const uint8_t* left = At(px, width / 2 - 20, height / 2);
    const uint8_t* right = At(px, width / 2 + 20, height / 2);
    EXPECT_LT(left[0] + left[1] + left[2], 10) << "the clear colour through the holes";
    EXPECT_GT(right[1], 200);
    // The blue skin on the same file: no texture, no holes, and the tint over it.
    v.models[0].material = quad->FindMaterial("Blue");
    v.models[0].tint = {1, 1, 0.5f};
    px = Draw(v);
    left = At(px, width / 2 - 20, height / 2);
    EXPECT_LT(left[0], 10);
    EXPECT_NEAR(left[2], 180, 8) << "half the blue, in display terms the square root";
}

TEST_F(ModelDraw, ModelsCastTheTorchsShadowOnModels) {
    Glb wallFile, blockerFile;
    wallFile.materials.push_back(GlbMaterial{});
    wallFile.materials[0].doubleSided = true;
    wallFile.meshes.push_back(QuadMesh(8, 8, 0));
    blockerFile.meshes.push_back(QuadMesh(0.4f, 0.4f));
    auto wall = Read(wallFile), blocker = Read(blockerFile);
    FrameView v = View(wall, 180);
    v.quality = Quality::Medium;
    v.camera.flashlight = true;
    v.camera.ambient = 0;
    v.models[0].position = v.models[0].centre = {0, 0, 6};
    v.models[0].depth = 6;
    // The torch is held low and to the right: the blocker's shadow falls up and to
    // the left of it on the wall, where the eye sees past the blocker.
    const int x = width / 2 - 13, y = height / 2 - 13;
    std::vector<uint8_t> open = Draw(v);
    ModelItem b = v.models[0];
    b.model = blocker;
    b.position = b.centre = {0, 0, 3};
    b.depth = 3;
    b.radius = blocker->Radius();
    v.models.insert(v.models.begin(), b);
    std::vector<uint8_t> shaded = Draw(v);
    EXPECT_GT(At(open, x, y)[0], 60) << "the torch lights the wall";
    EXPECT_LT(At(shaded, x, y)[0], At(open, x, y)[0] / 3) << "in the blocker's shadow";
    EXPECT_NEAR(At(shaded, width - 60, height / 2)[0], At(open, width - 60, height / 2)[0], 3)
        << "away from it the wall is as lit as before";
}

}  // namespace
}  // namespace gloam::testing
