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
}  // namespace
}  // namespace gloam::testing
