// Brick and plank walls: hits per press, the last hit, refusals, one hit per step.
#include "game/puzzles/walls.h"

#include <gmock/gmock.h>

#include "game/state/shared_flags.h"
#include "trace_fixture.h"

namespace gloam::testing {
namespace {

using game::BrickWall;
using game::WoodWall;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Presses the button of a brick or plank wall and reads from the trace what each press set off and
// in which order. MakeBrickWall and MakeWoodWall wire a wall to traced parts, Enter brings a body
// into its zone, and Hit presses the panel and runs one frame. The wall accepts one hit between
// two zone stays, so the tests depend on a stay running in each unpaused frame. The tools are
// static flags shared by all walls, which a test raises before the hits that need them.
class WallsTest : public TracedPuzzleTest {
protected:
    // A brick wall at the origin, the player outside it.
    BrickWall& MakeBrickWall() {
        BrickWall& w = Interactable<BrickWall>("BrickWall");
        w.CanvasText = Messages("CanvasText");
        // Links the panel's button to the wall's handler; this is the path by which a press in Hit
        // reaches the wall. The panel starts hidden, and the player's entry shows it.
        w.Canvas = PanelFor(w, &BrickWall::OnButtonPress, "Canvas");
        // The clip name is left at its default, "Scene", which is why a hit traces as
        // "Brick1.Scene".
        w.Brick1 = Clip("Brick1");
        w.Brick2 = Clip("Brick2");
        w.Brick3 = Clip("Brick3");
        w.Brick4 = Clip("Brick4");
        w.Brick5 = Clip("Brick5");
        w.Hand = Clip("Hand", {"Hit"});
        // Starts shown, so that hiding it on the last hit leaves a "Hands.hidden" line.
        w.Hands = Item("Hands", true);
        w.BrickAudio = Sound("BrickAudio");
        return w;
    }
    // Same wiring as the brick wall but with three planks. The shared parts carry the same names,
    // so the traces of both walls read alike.
    WoodWall& MakeWoodWall() {
        WoodWall& w = Interactable<WoodWall>("WoodWall");
        w.CanvasText = Messages("CanvasText");
        w.Canvas = PanelFor(w, &WoodWall::OnButtonPress, "Canvas");
        w.Wood1 = Clip("Wood1");
        w.Wood2 = Clip("Wood2");
        w.Wood3 = Clip("Wood3");
        w.Hand = Clip("Hand", {"Hit"});
        w.Hands = Item("Hands", true);
        w.WoodAudio = Sound("WoodAudio");
        return w;
    }
    // Presses the panel in the next frame (after that frame's zone stay).
    std::vector<std::string> Hit(const Ref<GameObject>& canvas) {
        // The press only takes effect inside the frame that follows. TracedFrame clears the trace
        // first, so the result holds this hit's lines alone.
        Press(*canvas);
        return TracedFrame();
    }
};

TEST_F(WallsTest, BrickWallTakesFiveHitsAndTheLastRemovesItsObjectAndPanel) {
    game::TakeHammerShared::Hammer = true;
    BrickWall& wall = MakeBrickWall();
    // The last hit destroys the wall, so the object and the panel are held through Refs of their
    // own, which can still be asked whether they are alive.
    Ref<GameObject> object(wall.Object());
    Ref<GameObject> canvas = wall.Canvas;
    GameObject& player = MakePlayer();
    Enter(player, *object);
    // Checks that the player's entry has put the panel up before any press is made.
    ASSERT_TRUE(canvas->ActiveSelf());

    // Hits one to four differ only in the brick that moves, and the wall stays.
    for (int n = 1; n <= 4; ++n) {
        std::string brick = "Brick" + std::to_string(n);
        EXPECT_THAT(Hit(canvas), ElementsAre(brick + ".Scene", "Hand.Hit", "BrickAudio.play"))
            << "hit " << n;
        EXPECT_TRUE(object.IsAlive());
    }
    EXPECT_THAT(Hit(canvas),
                ElementsAre("Brick5.Scene", "Hand.Hit", "Hands.hidden", "BrickAudio.play"));
    // Object and panel are already gone at the end of the frame of the fifth hit.
    EXPECT_FALSE(object.IsAlive());
    EXPECT_FALSE(canvas.IsAlive());
    // No warning means that no step ran into an unset reference.
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(WallsTest, PlankWallTakesThreeHitsAndItsLastHitSoundsFirst) {
    game::TakeAxeShared::Axe = true;
    WoodWall& wall = MakeWoodWall();
    Ref<GameObject> object(wall.Object());
    Ref<GameObject> canvas = wall.Canvas;
    GameObject& player = MakePlayer();
    Enter(player, *object);

    EXPECT_THAT(Hit(canvas), ElementsAre("Wood1.Scene", "Hand.Hit", "WoodAudio.play"));
    EXPECT_THAT(Hit(canvas), ElementsAre("Wood2.Scene", "Hand.Hit", "WoodAudio.play"));
    // Here the sound leads, while on the first two hits it comes last; the brick wall keeps its
    // sound last on the final hit too.
    EXPECT_THAT(Hit(canvas),
                ElementsAre("WoodAudio.play", "Wood3.Scene", "Hand.Hit", "Hands.hidden"));
    EXPECT_FALSE(object.IsAlive());
    EXPECT_FALSE(canvas.IsAlive());
    EXPECT_EQ(Warnings(), 0);
}

// With the game's sounds loaded, the wall coming down sounds of what it is
// built of, after its last hit's own sound.
TEST_F(WallsTest, TheLastHitSoundsOfWhatTheWallIsBuiltOf) {
    // Brick and stone share one sound, and plaster has its own.
    struct Case {
        Pattern bricks;
        const char* sound;
    } cases[] = {{Pattern::Brick, "wall_brick_break"},
                 {Pattern::Stone, "wall_brick_break"},
                 {Pattern::Plaster, "wall_plaster_break"}};
    // Makes the clips known to the world by name. The tests above load none and so see no "once"
    // line.
    world().assets().Clip("wall_brick_break");
    world().assets().Clip("wall_plaster_break");
    GameObject& player = MakePlayer();
    for (const Case& c : cases) {
        // The reset must come before the hammer is raised, or it would take the hammer away again.
        ResetSharedFlags();
        game::TakeHammerShared::Hammer = true;
        BrickWall& wall = MakeBrickWall();
        // The pattern is set on the last brick's mesh, the one that moves on the fifth hit.
        wall.Brick5->Object().Add<MeshDrawer>().material.pattern = c.bricks;
        Ref<GameObject> canvas = wall.Canvas;
        Enter(player, wall.Object());
        for (int n = 1; n <= 4; ++n) Hit(canvas);
        // The final 1 in the line is the volume.
        EXPECT_THAT(Hit(canvas),
                    ElementsAre("Brick5.Scene", "Hand.Hit", "Hands.hidden", "BrickAudio.play",
                                std::string("BrickAudio.once ") + c.sound + " 1"))
            << c.sound;
        // Takes the player out, so that entering the next wall's zone is a fresh entry.
        Leave(player);
    }

    world().assets().Clip("wall_wood_break");
    game::TakeAxeShared::Axe = true;
    WoodWall& planks = MakeWoodWall();
    Enter(player, planks.Object());
    Hit(planks.Canvas);
    Hit(planks.Canvas);
    // The break sound follows the hit's own sound directly, so for planks both come before the
    // clips.
    EXPECT_THAT(Hit(planks.Canvas),
                ElementsAre("WoodAudio.play", "WoodAudio.once wall_wood_break 1", "Wood3.Scene",
                            "Hand.Hit", "Hands.hidden"));
}

TEST_F(WallsTest, WithoutTheToolAPressShowsBookAndKnocksNothingOut) {
    BrickWall& bricks = MakeBrickWall();
    GameObject& player = MakePlayer();
    Enter(player, bricks.Object());
    // The message is the only line: no clip, no hand and no sound.
    EXPECT_THAT(Hit(bricks.Canvas), ElementsAre("CanvasText.Book"));
    EXPECT_THAT(Hit(bricks.Canvas), ElementsAre("CanvasText.Book"));
    // The count did not move: with the hammer the next hit is the first brick.
    game::TakeHammerShared::Hammer = true;
    EXPECT_THAT(Hit(bricks.Canvas), ElementsAre("Brick1.Scene", "Hand.Hit", "BrickAudio.play"));
    EXPECT_TRUE(bricks.Canvas->ActiveSelf());
}

TEST_F(WallsTest, PlankWallWithoutTheAxeShowsBook) {
    // Each wall asks for its own tool, so the hammer doesn't help against planks.
    game::TakeHammerShared::Hammer = true;  // the wrong tool
    WoodWall& planks = MakeWoodWall();
    GameObject& player = MakePlayer();
    Enter(player, planks.Object());
    EXPECT_THAT(Hit(planks.Canvas), ElementsAre("CanvasText.Book"));
}

TEST_F(WallsTest, PressesBeforeTheNextZoneStayMakeOneHit) {
    game::TakeHammerShared::Hammer = true;
    BrickWall& wall = MakeBrickWall();
    GameObject& player = MakePlayer();
    Enter(player, wall.Object());

    // Both presses fall into the same frame, after its single stay. The first makes the hit and
    // sets the guard, and the second is dropped.
    Press(*wall.Canvas);
    Press(*wall.Canvas);
    EXPECT_THAT(TracedFrame(), ElementsAre("Brick1.Scene", "Hand.Hit", "BrickAudio.play"));
    // A paused game runs no physics step, so no stay re-arms the hammer.
    world().SetTimeScale(0);
    EXPECT_THAT(Hit(wall.Canvas), IsEmpty());
    EXPECT_THAT(Hit(wall.Canvas), IsEmpty());
    world().SetTimeScale(1);
    // The three dropped presses were not counted, so this hit moves brick 2 and not brick 5.
    EXPECT_THAT(Hit(wall.Canvas), ElementsAre("Brick2.Scene", "Hand.Hit", "BrickAudio.play"));
}

TEST_F(WallsTest, AnyColliderReArmsTheHitButOnlyThePlayerShowsThePanel) {
    game::TakeHammerShared::Hammer = true;
    BrickWall& wall = MakeBrickWall();
    GameObject& crate = MakeBody("Crate");
    // The crate's entry alone leaves the panel hidden.
    Enter(crate, wall.Object());
    EXPECT_FALSE(wall.Canvas->ActiveSelf());

    // The button is pressed as if the panel were up; the crate's stays clear
    // the guard between the hits.
    wall.Canvas->SetActive(true);
    EXPECT_THAT(Hit(wall.Canvas), ElementsAre("Brick1.Scene", "Hand.Hit", "BrickAudio.play"));
    EXPECT_THAT(Hit(wall.Canvas), ElementsAre("Brick2.Scene", "Hand.Hit", "BrickAudio.play"));

    // Any collider leaving hides the panel.
    Leave(crate);
    EXPECT_FALSE(wall.Canvas->ActiveSelf());
}

TEST_F(WallsTest, APanelLeftUnsetStopsTheStayBeforeItReArms) {
    game::TakeHammerShared::Hammer = true;
    BrickWall& wall = MakeBrickWall();
    // Keeps hold of the panel itself, because the wall's own reference to it is emptied below.
    GameObject& canvas = *wall.Canvas;
    canvas.SetActive(true);
    wall.Canvas = {};
    GameObject& player = MakePlayer();
    Enter(player, wall.Object());
    // Uses up the one hit that is allowed before a stay re-arms the wall. Its lines are cleared,
    // so the check below sees the second press alone.
    Press(canvas);
    Frame();
    ClearTrace();
    // The stays stop at the missing panel, before clearing the guard.
    Press(canvas);
    Frame();
    EXPECT_THAT(trace.lines, IsEmpty());
    // Several stays have failed by now, yet the missing field is reported once.
    EXPECT_EQ(Warnings("field 'Canvas' is not set"), 1);
}

}  // namespace
}  // namespace gloam::testing
