#pragma once
// Worlds for the level-flow scripts: scenes built in code by build index,
// the loads they ask for, and the local ads service driven as a player would.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backend/ads/local_ads.h"
#include "platform/animation.h"
#include "platform/level.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "support/world_fixture.h"

namespace gloam::testing {

class FlowTest : public WorldTest {
protected:
    FlowTest() { InstallScenes(); }

    // Registers the builder of a build index; other indices load empty.
    void Scene(int buildIndex, std::function<void()> build) {
        scenes_[buildIndex] = std::move(build);
    }
    // Loads now, outside a frame, and runs one frame so creation happens.
    void Start(int buildIndex) {
        world().LoadNow(buildIndex);
        Frame();
    }
    // Every build index loaded so far, in order.
    const std::vector<int>& loads() const { return loads_; }
    int LoadsOf(int buildIndex) const {
        int n = 0;
        for (int b : loads_) n += b == buildIndex;
        return n;
    }
    int Scene() const { return ActiveScene().buildIndex; }

    LocalAds& ads() { return localAds(); }

    // Finishes the advertisement on screen as the player would: skips it,
    // or watches it and closes it; then runs the frame that tells the listeners.
    void EndAd(AdResult result) {
        ASSERT_TRUE(ads().Showing());
        if (result == AdResult::Skipped) {
            ASSERT_TRUE(ads().PressSkip());
        } else {
            for (int i = 0; i < 100000 && !ads().PressClose(); ++i) Frame();
        }
        Frame();
    }

    // A private field, read through the registry.
    template <class T, class S>
    T& FieldOf(S& script, const std::string& name) {
        const ClassInfo* ci = Registry::Get().Find(std::type_index(typeid(S)));
        const FieldInfo* f = ci ? ci->FindField(name) : nullptr;
        if (!f) throw std::runtime_error("no field " + name);
        return *static_cast<T*>(f->address(script));
    }

    void RestartWorld() {
        WorldTest::RestartWorld();
        InstallScenes();
    }

private:
    void InstallScenes() {
        world().SetSceneSource([this](World& w, int buildIndex) {
            w.ClearScene();
            loads_.push_back(buildIndex);
            if (auto it = scenes_.find(buildIndex); it != scenes_.end()) it->second();
            return true;
        });
    }

    std::map<int, std::function<void()>> scenes_;
    std::vector<int> loads_;
};

}  // namespace gloam::testing
