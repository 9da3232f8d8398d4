#pragma once
// A world with a data directory of its own (scenes/ and prefabs/), for
// tests that load real scene files.

#include <fstream>
#include <string>

#include "engine/scene/loader.h"
#include "support/world_fixture.h"

namespace gloam::testing {

class SceneTest : public WorldTest {
protected:
    SceneTest() : loader_(content_.path()) {
        std::filesystem::create_directories(content_.path() + "/scenes");
        std::filesystem::create_directories(content_.path() + "/prefabs");
    }
    // Writes a file under the content directory ("prefabs/door.json").
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(content_.path() + "/" + rel) << text;
    }
    std::string Path(const std::string& rel) const { return content_.path() + "/" + rel; }
    bool LoadText(const std::string& text, const std::string& file = "test.json") {
        return loader_.LoadText(world(), file, text);
    }
    const SceneLoader& loader() const { return loader_; }
    GameObject& Find(const std::string& path) {
        std::string_view p = path;
        size_t slash = p.find('/');
        GameObject* root = world().FindObject(std::string(p.substr(0, slash)));
        if (!root) throw std::runtime_error("no object " + path);
        if (slash == std::string_view::npos) return *root;
        GameObject* o = root->FindPath(p.substr(slash + 1)).TryGet();
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

private:
    TempDir content_;
    SceneLoader loader_;
};

}  // namespace gloam::testing
