// The player and the on-screen controls as a scene file sets them up.
#include <gtest/gtest.h>

#include "game/controls/joystick.h"
#include "game/controls/mouse_look.h"
#include "game/controls/touch_look.h"
#include "support/scene_fixture.h"

namespace gloam::testing {
namespace {

using namespace gloam::game;

class ControlsSceneTest : public SceneTest {};

// Loads one small level and checks it twice: first that its values and object references reached
// the components, then that they work together when a finger moves the stick.
TEST_F(ControlsSceneTest, LevelDataSetsTheControllersLookAndTheControls) {
    // The floor's top is at -0.5 + 0.5 = 0, and the capsule's lower end at 0.91 - 0.9 = 0.01, just
    // above it. The player names Player/Camera and Hud/Field before either is declared, so
    // references must not depend on the order in the file.
    ASSERT_TRUE(LoadText(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": {"box_collider": {"halfExtents": [20, 0.5, 20]}}},
        {"name": "Player", "tag": "Player", "position": [0, 0.91, 0],
         "components": {
           "capsule_collider": {"radius": 0.3, "height": 1.8, "body": true},
           "character_controller": {"walkSpeed": 5, "camera": "Player/Camera", "XSensitivity": 3,
                                    "MaximumX": 45, "smooth": true, "lockCursor": false}},
         "scripts": {"TouchScript": {"TouchField": "Hud/Field"}},
         "children": [{"name": "Camera", "position": [0, 0.7, 0]}]},
        {"name": "Hud", "components": {"canvas": {}}, "children": [
          {"name": "Knob", "position": [408, 330, 0], "components": {"ui_element": {"size": [100, 100]}},
           "scripts": {"Joystick": {"axesToUse": "OnlyHorizontal", "MovementRange": 50}}},
          {"name": "Field", "position": [960, 360, 0], "components": {"ui_element": {"size": [640, 720]}},
           "scripts": {"FixedTouchField": {}}}]}]})"));
    Frame();
    auto& controller = *Find("Player").FindPtr<CharacterController>();
    EXPECT_EQ(controller.walkSpeed, 5);
    EXPECT_EQ(controller.camera.TryGet(), &Find("Player/Camera"));
    MouseLook& look = MouseLookOf(controller);
    EXPECT_EQ(look.XSensitivity, 3);
    EXPECT_EQ(look.YSensitivity, 2);  // the default where the level sets nothing
    EXPECT_EQ(look.MaximumX, 45);
    EXPECT_TRUE(look.smooth);
    EXPECT_FALSE(look.lockCursor);
    auto& stick = *Find("Hud/Knob").FindPtr<Joystick>();
    EXPECT_EQ(stick.axesToUse, Joystick::AxisOption::OnlyHorizontal);
    EXPECT_EQ(stick.MovementRange, 50);
    // The level gives the path of an object, but the field must end up holding the FixedTouchField
    // on that object.
    EXPECT_EQ(Find("Player").FindPtr<TouchScript>()->TouchField.TryGet(),
              Find("Hud/Field").FindPtr<FixedTouchField>());

    // A finger on the stick walks the player at the level's speed.
    Frames(5);
    // Taken after a few frames, so that the small drop to the floor is over before the walk is
    // measured.
    Vec3 start = Find("Player").Position();
    world().pointers().Down(0, {408, 330});
    // The finger lands on the knob's centre and moves 92 pixels right, beyond the range of 50, so
    // the stick is at full deflection. At x = 500 it is still left of the touch field, which
    // begins at 960 - 320 = 640.
    world().pointers().Move(0, {500, 330});
    Frame();
    RunFor(1.0f);
    // Full deflection for one second at walkSpeed 5 gives about 5 units along x; the tolerance
    // leaves room for the extra frame and for getting up to speed.
    EXPECT_NEAR(Find("Player").Position().x - start.x, 5.0f, 0.25f);
}

}  // namespace
}  // namespace gloam::testing
