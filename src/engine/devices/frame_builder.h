#pragma once
// Builds each frame's view from live lists of cameras, meshes and lights,
// kept as those components come and go, so no frame walks the scene. It also
// holds the captures asked to share the next frame.

#include <functional>
#include <vector>

#include "engine/devices/frame_view.h"
#include "engine/devices/model_store.h"
#include "platform/ref.h"

namespace gloam {

class Camera;
class Light;
class MeshDrawer;
class Model;
class RenderDevice;
class World;

class FrameBuilder {
public:
    void Track(MeshDrawer& m, bool live);
    void Track(Light& l, bool live);
    void Track(Camera& c, bool live);
    void Track(Model& m, bool live);
    // The model files read so far, shared by the objects that show them.
    ModelStore& models() { return store_; }

    // The camera that draws to the screen: the live one tagged "MainCamera",
    // else the live camera without a target made first. Null when none.
    Camera* MainCamera() const;

    // The frame: lays the on-screen elements out for the device's screen,
    // builds the view and has the device draw it, then the captures of
    // cameras the screen did not show after all.
    void DrawFrame(World& world, RenderDevice& device);
    // `camera`'s view into `target` (null: the screen) on its own.
    bool RenderCamera(World& world, Camera& camera, RenderTarget* target);
    // Asks for the next frame's view through `camera` to be drawn into
    // `target` too; false when the screen does not show it at that size.
    bool ShareNextFrame(World& world, Camera& camera, RenderTarget& target,
                        std::function<void()> drawn);
    // A target going away takes the captures asked of it along.
    void DropCaptures(const RenderTarget& target);

    // What `camera` sees at `width` x `height`: the meshes in view and the
    // lights that may reach it. The on-screen elements are not touched.
    void BuildScene(World& world, const Camera& camera, int width, int height, FrameView& view);
    // The quality the frame is drawn at: the player's setting, or while none
    // is stored, Low as the first level's frames are measured, then the one
    // their cost allows, stored as the setting.
    Quality QualityNow(World& world, const RenderDevice& device);
    // The live lists' sizes (for tests).
    size_t MeshCount() const { return meshes_.size(); }
    size_t LightCount() const { return lights_.size(); }
    size_t ModelCount() const { return models_.size(); }

private:
    void Refresh(Model& m);
    struct Pending {
        Ref<Camera> camera;
        RenderTarget* target;
        std::function<void()> drawn;
    };
    std::vector<MeshDrawer*> meshes_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::vector<Model*> models_;
    ModelStore store_;
    int storeScene_ = -1;  // the scene whose models the store was last trimmed for
    std::vector<Pending> pending_;
    int measuredFrames_ = 0;
    double measuredMs_ = 0;
    FrameView view_;  // reused: its lists keep their room
    FrameView own_;   // a camera's render of its own
};

// The level 1's frame at Low quality costing `lowCostMs` allows: the highest
// quality whose frames, at what each level costs beyond Low, stay within a
// 60 Hz display's frame. A cost that includes waiting for the display
// (`paced`) only says whether frames keep up.
Quality PickQuality(double lowCostMs, bool paced);

// Flicker as a sum of unrelated waves, with short drop-outs for strong
// flicker; steps of 1/20 s. 1 when steady.
float FlickerFactor(float flicker, double time, uint32_t seed);

}  // namespace gloam
