// What each shipped level sounds like: its own air, never the same beds as
// the level before it, and from level 3 on at least three sounds a player can
// walk up to.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/audio.h"
#include "support/shipped_game.h"

namespace gloam::testing {
namespace {

constexpr int kFirstLevel = 1, kBonus = 31;

struct LevelSounds {
    std::set<std::string> beds;  // looping sounds heard everywhere
    int props = 0;               // looping sounds with a place
};

class LevelSoundsTest : public ShippedGameTest {
protected:
    LevelSounds Of(int buildIndex) {
        LevelSounds out;
        if (!world().LoadNow(buildIndex)) {
            ADD_FAILURE() << "build index " << buildIndex << " did not load";
            return out;
        }
        for (GameObject* o : world().Objects()) {
            const SoundSource* s = o->FindPtr<SoundSource>();
            if (!s || !s->loop || !s->clip.IsSet()) continue;
            const std::string& clip = s->clip->Name();
            if (!s->spatial && clip.rfind("amb_", 0) == 0) out.beds.insert(clip);
            if (s->spatial && clip.rfind("prop_", 0) == 0) ++out.props;
        }
        return out;
    }
};

TEST_F(LevelSoundsTest, EveryLevelHasItsOwnAirAndThingsToHear) {
    std::set<std::string> last;
    for (int index = kFirstLevel; index <= kBonus; ++index) {
        LevelSounds level = Of(index);
        EXPECT_FALSE(level.beds.empty()) << "build index " << index << " has no ambience";
        EXPECT_NE(level.beds, last) << "build index " << index << " sounds as the one before";
        if (index >= 3) {
            EXPECT_GE(level.props, 3) << "build index " << index;
        }
        last = level.beds;
    }
}

}  // namespace
}  // namespace gloam::testing
