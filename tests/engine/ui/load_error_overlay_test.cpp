// A scene that fails to load: the previous scene stays and the problems are
// shown on screen until dismissed.
#include "engine/ui/load_error_overlay.h"

#include "platform/level.h"
#include "support/world_fixture.h"

namespace gloam::testing {
namespace {

// These tests make a scene load fail and check the panel that reports it. The fixture installs a
// scene source that logs two warnings and returns false, and a failure hook that passes the index
// and the collected problems to ShowLoadErrorOverlay. The tests then read the panel's labels
// through Lines.
class LoadErrorOverlayTest : public WorldTest {
protected:
    LoadErrorOverlayTest() {
        world().SetSceneSource([](World& w, int index) {
            w.Warn("scenes/broken.json: /objects/3/scripts/OpenDoor/Door: no object named 'Door3'");
            w.Warn("scenes/broken.json: /objects/5: unknown class 'Dor'");
            (void)index;
            return false;
        });
        world().onLoadFailed = [this](int index, const std::vector<std::string>& problems) {
            ShowLoadErrorOverlay(world(), index, problems);
        };
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        // Children without a label are skipped, and a missing panel gives an empty list.
        if (GameObject* o = world().FindObject("LoadError"))
            for (GameObject* c : o->Children())
                if (auto* t = c->FindPtr<TextLabel>()) out.push_back(t->Text());
        return out;
    }
};

TEST_F(LoadErrorOverlayTest, ProblemsAreShownOverTheSceneThatStayed) {
    GameObject& keep = Make("Keep");
    Ref<GameObject> ref(&keep);
    LoadScene(4);
    Frame();
    // The reference tells whether the old scene's object survived the failed load.
    EXPECT_TRUE(ref.IsAlive());
    auto lines = Lines();
    // One title, the two warnings in the order they were logged, and the button's "OK" make four.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Scene 4 could not be loaded");
    EXPECT_EQ(lines[1],
              "scenes/broken.json: /objects/3/scripts/OpenDoor/Door: no object named 'Door3'");
    EXPECT_EQ(lines[3], "OK");
    Press(*world().FindObject("Dismiss")->FindPtr<Button>());
    Frames(2);
    EXPECT_EQ(world().FindObject("LoadError"), nullptr);
}

TEST_F(LoadErrorOverlayTest, PanelGoesByItselfAlsoWhilePaused) {
    LoadScene(4);
    Frame();
    ASSERT_NE(world().FindObject("LoadError"), nullptr);
    world().SetTimeScale(0);
    // With the time scale at 0 game time stands still, so the panel can only go within these 16 s
    // if its countdown uses unscaled time.
    RunFor(16.0f, 0.1f);
    EXPECT_EQ(world().FindObject("LoadError"), nullptr);
}

}  // namespace
}  // namespace gloam::testing
