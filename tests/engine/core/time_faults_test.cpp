// Frames of hostile lengths: one of five seconds (the app was away), one of
// zero and a thousand of one millisecond. Nobody walks through a wall, every
// timed step fires once and on time, and zone moments stay paired.
#include <gmock/gmock.h>

#include "support/player_rig.h"

namespace gloam::testing {
namespace {

// Starts one sequence per wait; each notes the game time it woke at.
class Alarms : public Script {
public:
    std::vector<float> waits;
    std::vector<std::vector<double>> woke;
    void OnCreate() override {
        woke.resize(waits.size());
        for (size_t i = 0; i < waits.size(); ++i) StartSequence(Wait(i));
    }

private:
    Sequence Wait(size_t i) {
        co_await WaitSeconds(waits[i]);
        woke[i].push_back(GameTime());
    }
};

// Counts zone moments, failing at once when they come unpaired.
class ZoneLedger : public Script {
public:
    int enters = 0, exits = 0, staysOutside = 0;
    bool inside = false;
    void OnZoneEnter(Collider&) override {
        EXPECT_FALSE(inside) << "an enter while inside";
        inside = true;
        ++enters;
    }
    void OnZoneStay(Collider&) override {
        if (!inside) ++staysOutside;
    }
    void OnZoneExit(Collider&) override {
        EXPECT_TRUE(inside) << "an exit while outside";
        inside = false;
        ++exits;
    }
};

class TimeFaultsTest : public WorldTest {};

TEST_F(TimeFaultsTest, HostileFrameLengthsKeepWallsTimersAndZones) {
    PlayerRig rig = MakeWalkingPlayer(world(), {0, 0, 0}, 6.0f);
    MakeSolid(world(), "Wall", {0, 1.5f, 4}, {5, 1.5f, 0.05f});
    GameObject& zoneObject = Make("Doorway");
    zoneObject.SetPosition({0, 1, 3.2f});  // the player ends against the wall inside it
    AddZone(zoneObject, {2, 1, 0.8f});
    ZoneLedger& ledger = zoneObject.Add<ZoneLedger>();
    Alarms& alarms = Make("Alarms").Add<Alarms>();
    alarms.waits = {0.001f, 0.02f, 0.5f, 4.9f, 5.0f, 5.0005f, 5.3f, 6.0f};
    Frame();

    auto checkWall = [&](const char* when) {
        EXPECT_LT(rig.player->Position().z, 4.0f - 0.05f - 0.29f) << when;
        EXPECT_GT(rig.player->Position().y, 0.5f) << when << ": fell through the floor";
    };
    const double start = GameTime();
    KeyDown(Key::W);  // walks into the zone and on against the wall
    struct Burst {
        const char* what;
        int frames;
        float dt;
    } bursts[] = {{"a five-second frame", 1, 5.0f},
                  {"a zero frame", 1, 0.0f},
                  {"a thousand 1 ms frames", 1000, 0.001f},
                  {"a five-second frame again", 1, 5.0f}};
    for (const Burst& b : bursts) {
        for (int i = 0; i < b.frames; ++i) {
            Frame(b.dt);
            checkWall(b.what);
            double now = GameTime() - start;
            for (size_t a = 0; a < alarms.waits.size(); ++a) {
                ASSERT_LE(alarms.woke[a].size(), 1u) << b.what << ": alarm " << a << " fired twice";
                if (!alarms.woke[a].empty())
                    EXPECT_GE(alarms.woke[a][0] - start + 1e-4, alarms.waits[a]) << "early";
                else
                    EXPECT_LT(now, alarms.waits[a] + 1e-4) << b.what << ": alarm " << a << " lost";
            }
        }
        EXPECT_EQ(ledger.enters - ledger.exits, 1) << b.what << ": the player is in the doorway";
    }
    KeyUp(Key::W);
    rig.player->SetPosition({0, 0.91f, -3});  // out of the doorway
    Frame(0.0f);
    Frame(5.0f);
    Frame();
    EXPECT_EQ(ledger.enters, 1);
    EXPECT_EQ(ledger.exits, 1);
    EXPECT_EQ(ledger.staysOutside, 0);
    for (auto& w : alarms.woke) EXPECT_EQ(w.size(), 1u);
    EXPECT_EQ(Warnings(), 0);
}

}  // namespace
}  // namespace gloam::testing
