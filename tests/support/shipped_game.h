#pragma once
// The game as it ships: a world that loads the scenes of data/ (the player,
// the HUD and the levels), with the prompt shortcut the game installs, and
// the look-ups and clicks its tests share.

#include <stdexcept>
#include <string>

#include "engine/scene/loader.h"
#include "engine/ui/prompt_shortcut.h"
#include "engine/ui/ui_layout.h"
#include "support/world_fixture.h"

namespace gloam::testing {

class ShippedGameTest : public WorldTest {
protected:
    ShippedGameTest() { Install(); }
    // A new world on the same data directory (`editor`: the development mode).
    void Restart(bool editor = false) {
        RestartWorld(editor);
        Install();
    }
    // An object by its path from the scene's roots ("HUD/PausePanel").
    GameObject& Find(const std::string& path) {
        size_t slash = path.find('/');
        GameObject* root = world().FindObject(path.substr(0, slash));
        GameObject* o = root && slash != std::string::npos
                            ? root->FindPath(path.substr(slash + 1)).TryGet()
                            : root;
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    bool Shown(const std::string& path) { return Find(path).ActiveInScene(); }
    Vec2 Centre(const std::string& path) {
        return ScreenRect(*Find(path).FindPtr<UiElement>()).Centre();
    }
    // A mouse click at the element's centre, then a frame.
    void Click(const std::string& path) {
        Vec2 at = Centre(path);
        world().pointers().Down(-1, at);
        world().pointers().Up(-1, at);
        Frame();
    }

    SceneLoader loader{GLOAM_DATA_DIR};

private:
    void Install() {
        // Through the fixture's own loader (not an installed copy), so that a
        // test reads the problems of the load it just made.
        world().SetSceneSource([this](World& w, int index) { return loader.LoadIndex(w, index); });
        InstallPromptShortcut(world());
    }
};

}  // namespace gloam::testing
