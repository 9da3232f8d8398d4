#pragma once
// The bot: plays a walkthrough through the controls a player has. One
// finger on the on-screen joystick walks, another on the look field turns,
// taps press buttons where they are drawn, keys are tapped as on a desktop.
// Everything goes through the input feed; the bot reads the world only to
// decide where to push next, as a player reads the screen.

#include <functional>
#include <optional>
#include <string>

#include "engine/input/input_feed.h"
#include "platform/ref.h"
#include "walkthrough/clearance.h"
#include "walkthrough/walkthrough.h"
#include "walkthrough/world_view.h"

namespace gloam {
class GameObject;
class World;
}  // namespace gloam

namespace gloam::walkthrough {

struct BotOptions {
    int screenW = 1280, screenH = 720;
    float frameSeconds = 1.0f / 60.0f;
    // Runs one frame of the world (the session records and draws around it).
    std::function<void()> advance;
    // After each step that completed, with its number (from 1).
    std::function<void(int step)> stepDone;
    // Walks fail where the way is too narrow for the player or the view
    // comes too close to a wall (walkthrough/clearance.h).
    bool checkClearance = true;
    // A press fails where the prompt's panel hides what it acts on
    // (walkthrough/prompt_cover.h).
    bool checkPromptCover = true;
    // When set, a hidden prompt is told here and the walk goes on (a level
    // still being dressed again).
    std::function<void(const std::string&)> promptWarning;
};

class Bot {
public:
    Bot(World& world, InputFeed& feed, BotOptions options);

    // Plays every step; the failure message naming the step, or nothing.
    // `label` names the scene in messages ("level1.json (build index 1)").
    std::optional<std::string> Play(const Walkthrough& w, const std::string& label);
    // Lifts every finger (look first, so the joystick's touch keeps its place).
    void LetGo();
    // Frames run so far.
    long frames() const { return frames_; }

private:
    struct Finger {
        int id = -1;  // down when 0 or more
        Vec2 at{};
        Vec2 home{};         // where it went down (the knob at rest)
        Ref<GameObject> on;  // what it went down on
    };
    std::optional<std::string> Run(const Step& s);
    std::optional<std::string> Go(const Step& s);
    std::optional<std::string> Face(const Step& s);
    std::optional<std::string> Press(const Step& s);
    std::optional<std::string> Wait(const Step& s);
    std::optional<std::string> TapKey(const Step& s);
    std::optional<std::string> Ad(const Step& s);
    std::optional<std::string> PromptHides(const ButtonView& b);
    std::optional<std::string> TapPrompt(const ButtonView& b);

    void Advance();
    // Pushes the stick toward the world direction (x, z) at `speed` (0 to 1).
    bool Walk(Vec2 direction, float speed);
    // Drags the look finger to turn by `degrees` this frame (limited).
    bool Turn(float degrees);
    bool Calibrate();
    bool JoystickDown();
    bool LookDown();
    void Lift(Finger& f);
    void Tap(Vec2 at);
    void CentreStick();
    // Closes an advertisement covering the game; true while one is in the way.
    bool AdInTheWay();
    std::string Where() const;
    std::optional<std::string> Fail(const std::string& what) const;

    World& world_;
    InputFeed& feed_;
    BotOptions o_;
    ClearanceCheck clearance_;
    Finger stick_, look_;
    float stickRange_ = 100;      // pixels of knob travel for a full axis
    float degreesPerPixel_ = 2;   // measured on each look field
    bool lookLags_ = false;       // the view turns a frame after the drag
    Ref<GameObject> calibrated_;  // the look field measured
    float lastTurnPixels_ = 0;
    float pendingTurn_ = 0;  // pixels dragged whose turn is still to show
    uint64_t logFrom_ = 0;
    std::string faced_;           // the object the last face step turned to, until a walk
    bool promptLooked_ = false;   // a prompt was checked since the last walk or turn
    const Step* step_ = nullptr;  // the one playing, for messages
    int stepNumber_ = 0;
    std::string label_;
    long frames_ = 0;
};

}  // namespace gloam::walkthrough
