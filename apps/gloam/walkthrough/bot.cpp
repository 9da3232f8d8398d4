/*
 * Plays a walkthrough by sending finger and key events and running the world one frame at a time.
 * Play hands each step to Run, whose step methods mostly loop: look at the world, move a finger,
 * call Advance. A step gives back nothing on success, or a message built by Fail that ends the
 * play. The stick and look fingers stay down from frame to frame and share state with the turning
 * code, so steps that tap a button let go of both first.
 */
#include "walkthrough/bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeindex>

#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"
#include "platform/registry.h"
#include "platform/script.h"
#include "platform/ui.h"
#include "walkthrough/prompt_cover.h"
#include "walkthrough/world_view.h"

namespace gloam::walkthrough {
namespace {

constexpr float kMaxTurnPixels = 12;  // per frame when only turning
constexpr float kWalkTurnPixels = 5;  // per frame while walking, so the stick's aim holds
constexpr float kFaceTolerance = 5;   // degrees
constexpr float kWalkFaceSlack = 20;  // degrees a walker may look off its way
constexpr float kStuckSeconds = 3;
constexpr float kWaypointSlack = 0.5f;  // metres: waypoints are passed, not stood on

float Len(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A vector too short to have a direction gives zero instead of a division by almost nothing.
Vec2 Norm(Vec2 v) {
    float l = Len(v);
    return l > 1e-9f ? v * (1.0f / l) : Vec2{};
}

// Brings a difference of headings to the shorter way round: from 10 to 350 is 340, which becomes
// -20.
float Wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", double(v));
    return b;
}

std::string Point(Vec2 p) {
    return "(" + Num(p.x) + ", " + Num(p.y) + ")";
}

// The live script of a class on an active object under a canvas, as the player sees it.
Script* FindControl(World& w, const char* className) {
    const ClassInfo* c = Registry::Get().Find(className);
    if (!c) return nullptr;
    for (GameObject* o : w.Objects()) {
        if (o->IsDestroyed() || !o->ActiveInScene() || !o->FindPtr<UiElement>()) continue;
        for (auto& comp : o->Components())
            if (Script* s = comp->AsScript();
                s && s->IsLive() && std::type_index(typeid(*s)) == c->type)
                return s;
    }
    return nullptr;
}

// Reads a registered Int field by name through its address function; an unknown class or field, or
// one of another kind, gives the fallback.
float IntField(Script& s, const char* className, const char* field, float fallback) {
    const ClassInfo* c = Registry::Get().Find(className);
    if (!c) return fallback;
    for (const FieldInfo& f : c->fields)
        if (f.name == field && f.kind == FieldKind::Int && f.address)
            return float(*static_cast<const int32_t*>(f.address(s)));
    return fallback;
}

}  // namespace

Bot::Bot(World& world, InputFeed& feed, BotOptions options)
    : world_(world), feed_(feed), o_(std::move(options)), clearance_(world) {}

void Bot::Advance() {
    o_.advance();
    ++frames_;
    // With a lagging view, the pixels dragged for the frame just run have still to show, so Turn
    // must subtract them next time. Clearing lastTurnPixels_ afterwards means a frame without a
    // drag leaves nothing pending.
    pendingTurn_ = lookLags_ ? lastTurnPixels_ : 0;
    lastTurnPixels_ = 0;
    // A finger on something that went away (a scene load) is lifted.
    if ((stick_.id >= 0 && !stick_.on.IsAlive()) || (look_.id >= 0 && !look_.on.IsAlive())) LetGo();
}

std::string Bot::Where() const {
    PlayerView v = SeePlayer(world_);
    if (!v.player) return "with no player in the scene";
    // The remainder is taken after rounding, so 359.6 reads as 0 and not as 360.
    return "at " + Point(v.at) + ", facing " + std::to_string(int(std::lround(v.facing)) % 360) +
           " degrees";
}

// Resetting the finger sets its id back to -1, so lifting it twice sends one event only.
void Bot::Lift(Finger& f) {
    if (f.id < 0) return;
    feed_.PointerUp(f.id, f.at);
    f = Finger{};
}

void Bot::LetGo() {
    bool any = stick_.id >= 0 || look_.id >= 0;
    // The look field finds its finger by its place in the list of touches:
    // the look finger goes first, so the stick's touch never moves under it.
    Lift(look_);
    Lift(stick_);
    // Both fingers are marked as up by now, so the LetGo inside Advance finds nothing to do and
    // the two cannot call each other without end. With no finger down, no frame is spent.
    if (any) Advance();
}

bool Bot::JoystickDown() {
    if (stick_.id >= 0) return true;
    Script* stick = FindControl(world_, "Joystick");
    if (!stick) return false;
    if (look_.id >= 0) LetGo();  // the stick's finger goes down first
    stickRange_ = std::max(1.0f, IntField(*stick, "Joystick", "MovementRange", 100));
    Vec2 c = ScreenRect(*stick->Object().FindPtr<UiElement>()).Centre();
    // Finger 0 is the stick and finger 1 the look field. The centre is kept as home, since Walk
    // measures the knob's travel from there and CentreStick returns to it.
    stick_ = {0, c, c, Ref<GameObject>(&stick->Object())};
    feed_.PointerDown(stick_.id, c);
    return true;
}

bool Bot::LookDown() {
    if (look_.id >= 0) return true;
    if (!JoystickDown()) return false;
    Script* field = FindControl(world_, "FixedTouchField");
    if (!field) return false;
    UiRect r = ScreenRect(*field->Object().FindPtr<UiElement>());
    // A place on the field that nothing else covers.
    for (Vec2 f : {Vec2{0.6f, 0.6f}, Vec2{0.75f, 0.45f}, Vec2{0.5f, 0.75f}, Vec2{0.8f, 0.3f}}) {
        // The pairs are fractions of the field: on one starting at (640, 0) and 640 by 720 in
        // size, the first gives (1024, 432).
        Vec2 p = r.min + Vec2{r.Size().x * f.x, r.Size().y * f.y};
        UiElement* hit = world_.pointers().HitTest(p);
        if (hit && &hit->Object() == &field->Object()) {
            look_ = {1, p, p, Ref<GameObject>(&field->Object())};
            feed_.PointerDown(look_.id, p);
            return true;
        }
    }
    return false;
}

bool Bot::Walk(Vec2 direction, float speed) {
    if (!JoystickDown()) return false;
    PlayerView v = SeePlayer(world_);
    Quat rot = v.player->Rotation();
    // The player's own forward and right, flattened to the ground. The dot products below split
    // the world direction between the stick's axes, so the walk keeps its course whichever way the
    // player faces.
    Vec3 f = rot * Vec3{0, 0, 1}, r = rot * Vec3{1, 0, 0};
    Vec2 forward = Norm({f.x, f.z}), right = Norm({r.x, r.z});
    float h = direction.x * right.x + direction.y * right.y;
    float up = direction.x * forward.x + direction.y * forward.y;
    // The stick's square: the larger axis at full travel, the other in proportion.
    float big = std::max({std::fabs(h), std::fabs(up), 1e-6f});
    // For h 0.6 and up 0.8 at full speed with a range of 100, big is 0.8 and scale 125, so the
    // knob goes to (75, 100) from home. The floor of 1e-6 in big keeps a zero direction from
    // dividing by zero.
    float scale = stickRange_ * std::clamp(speed, 0.0f, 1.0f) / big;
    Vec2 to = stick_.home + Vec2{std::round(h * scale), std::round(up * scale)};
    if (!(to == stick_.at)) {
        stick_.at = to;
        feed_.PointerMove(stick_.id, to);
    }
    return true;
}

void Bot::CentreStick() {
    if (stick_.id < 0 || stick_.at == stick_.home) return;
    stick_.at = stick_.home;
    feed_.PointerMove(stick_.id, stick_.at);
}

// How far and how soon a pixel of look drag turns the view: one drag, then
// two still frames, as a player tries the feel of a new screen.
bool Bot::Calibrate() {
    // A measurement holds as long as the field it was made on is alive; after a scene load the new
    // field is measured again.
    if (calibrated_.IsAlive()) return true;
    if (!LookDown()) return false;
    // The press gets a frame of its own, so the facing read next is not mixed with its effect.
    // That frame may also have taken the field away, hence the check after it.
    Advance();
    if (look_.id < 0) return false;
    float before = SeePlayer(world_).facing;
    look_.at.x += 4;
    feed_.PointerMove(look_.id, look_.at);
    Advance();
    float first = Wrap(SeePlayer(world_).facing - before);
    Advance();
    float total = Wrap(SeePlayer(world_).facing - before);
    // Four pixels that turned the view by 8 degrees make 2 degrees a pixel. Half a degree or less
    // is too little to measure by, and the earlier value stays, which also keeps zero out of
    // Turn's division.
    if (std::fabs(total) > 0.5f) degreesPerPixel_ = total / 4;
    // Of a total of 8 degrees, a first frame showing 0 means the view lags, while one showing 8
    // means it does not.
    lookLags_ = std::fabs(first) < std::fabs(total) * 0.5f;
    pendingTurn_ = 0;
    if (look_.id >= 0) calibrated_ = look_.on;
    return true;
}

bool Bot::Turn(float degrees) {
    if (!Calibrate() || !LookDown()) return false;
    // A centred stick means the player stands still and may turn faster.
    float limit = stick_.at == stick_.home ? kMaxTurnPixels : kWalkTurnPixels;
    // A drag that has not shown yet still turns the view: count it as done.
    degrees -= pendingTurn_ * degreesPerPixel_;
    // At 2 degrees a pixel, 30 degrees ask for 15 pixels, cut to 12 standing or 5 walking. With 4
    // pixels still pending, 8 degrees come off first and 11 pixels remain. A field that turns the
    // other way has a negative rate, which flips the drag.
    float px = std::clamp(degrees / degreesPerPixel_, -limit, limit);
    if (std::fabs(px) < 0.5f) return true;
    px = std::round(px);
    // Near the field's edge the finger is lifted and put down again, as a thumb does.
    UiRect r = ScreenRect(*look_.on->FindPtr<UiElement>());
    if (look_.at.x + px < r.min.x + 20 || look_.at.x + px > r.max.x - 20) {
        // Nothing turns in this frame; LookDown finds a free place for the finger on the next
        // call.
        Lift(look_);
        return true;
    }
    look_.at.x += px;
    lastTurnPixels_ = px;
    feed_.PointerMove(look_.id, look_.at);
    return true;
}

void Bot::Tap(Vec2 at) {
    // This is the stick's finger id too, so the stick must be up before a tap. The frame between
    // down and up lets the world see the button held.
    feed_.PointerDown(0, at);
    Advance();
    feed_.PointerUp(0, at);
    Advance();
    Advance();  // the press's effects settle
}

bool Bot::AdInTheWay() {
    GameObject* card = FindByPath(world_, "AdCard");
    if (!card || !card->ActiveInScene()) return false;
    // An advertisement covers the game: a player waits for its close button and taps it.
    LetGo();
    PressTarget close{PressTarget::By::Button, "AdCard/Close"};
    // An empty `why` marks a button that can be tapped now. Until Close is one, each call runs a
    // single frame and still returns true, so the caller's loop comes back here before doing
    // anything else.
    for (const ButtonView& b : FindButtons(world_, close, o_.screenW, o_.screenH))
        if (b.why.empty()) {
            Tap(b.rect.Centre());
            return true;
        }
    Advance();
    return true;
}

// Gives a message every time, so returning it ends the step. It reads step_, which Play sets
// before it runs each step.
std::optional<std::string> Bot::Fail(const std::string& what) const {
    std::string s = label_ + ", step " + std::to_string(stepNumber_) + " (" + Describe(*step_);
    if (!step_->note.empty()) s += ": " + step_->note;
    return s + "): " + what;
}

std::optional<std::string> Bot::Play(const Walkthrough& w, const std::string& label) {
    label_ = label;
    // Taken once per play and not per step, so each Wait and Expect passes Holds the same starting
    // place in the log.
    logFrom_ = world_.log().EntriesWritten();
    for (size_t i = 0; i < w.steps.size(); ++i) {
        step_ = &w.steps[i];
        stepNumber_ = int(i) + 1;
        if (auto failed = Run(*step_)) {
            LetGo();
            return failed;
        }
        if (o_.stepDone) o_.stepDone(stepNumber_);
    }
    LetGo();
    return std::nullopt;
}

std::optional<std::string> Bot::Run(const Step& s) {
    // A walk or turn changes what the player looks at: the faced object is replaced, by nothing
    // where the step names none, and the next prompt is checked afresh.
    if (s.kind == Step::Kind::Go || s.kind == Step::Kind::Face) {
        faced_ = s.faceObject;
        promptLooked_ = false;
    }
    switch (s.kind) {
        case Step::Kind::Go:
            return Go(s);
        case Step::Kind::Face:
            return Face(s);
        case Step::Kind::Press:
            return Press(s);
        case Step::Kind::Wait:
            return Wait(s);
        case Step::Kind::Expect: {
            std::string seen;
            // Looks once and runs no frame; a condition that needs time to come true belongs in a
            // Wait.
            if (Holds(world_, *s.until, logFrom_, &seen)) return std::nullopt;
            return Fail("expected " + Describe(*s.until) + ", but " + seen + " " + Where());
        }
        case Step::Kind::Key:
            return TapKey(s);
        case Step::Kind::Ad:
            return Ad(s);
    }
    return std::nullopt;
}

std::optional<std::string> Bot::Go(const Step& s) {
    // Both run on across the points, so the timeout bounds the whole walk and not each leg.
    float elapsed = 0, stuck = 0;
    for (size_t i = 0; i < s.points.size(); ++i) {
        Vec2 goal = s.points[i];
        bool last = i + 1 == s.points.size();
        // With `within` at 0.2, a waypoint counts as passed at 0.5 metres, but the last point must
        // be reached to 0.2.
        float tolerance = last ? s.within : std::max(s.within, kWaypointSlack);
        for (;; elapsed += o_.frameSeconds) {
            if (AdInTheWay()) continue;
            PlayerView v = SeePlayer(world_);
            if (!v.player) return Fail("no player in the scene");
            Vec2 d = goal - v.at;
            float dist = Len(d);
            if (dist <= tolerance) break;
            std::string which =
                last ? "did not reach " + Point(goal)
                     : "did not pass waypoint " + std::to_string(i + 1) + " " + Point(goal);
            if (elapsed > s.timeout)
                return Fail(which + " after " + Num(s.timeout) + " s " + Where());
            if (stuck > kStuckSeconds)
                return Fail(which + ": blocked " + Where() + " for " + Num(kStuckSeconds) + " s");
            // Full speed down to one metre from the point, then slower, half speed at 0.5 metres,
            // so the player does not overshoot. The floor of 0.3 keeps the last stretch from
            // taking forever.
            if (!Walk(d * (1.0f / dist), std::clamp(dist / 1.0f, 0.3f, 1.0f)))
                return Fail("no on-screen joystick to walk with");
            // Headings run from +z toward +x, so a way of (1, 0) is 90 degrees. Facing 60 is then
            // 30 off, beyond the slack of 20, and the view turns. Turn's result is not needed, as
            // Walk works from the current rotation.
            float off = Wrap(std::atan2(d.x, d.y) * kRadToDeg - v.facing);
            if (std::fabs(off) > kWalkFaceSlack) Turn(off);
            Advance();
            if (o_.checkClearance)
                if (auto tight = clearance_.Walked(d * (1.0f / dist))) return Fail(*tight);
            Vec2 now = SeePlayer(world_).at;
            // Moving less than 2 millimetres in a frame counts as standing; one longer move starts
            // the count again.
            stuck = Len(now - v.at) < 0.002f ? stuck + o_.frameSeconds : 0;
        }
    }
    // The stick's finger stays down for the next step, and the frame lets the world see the knob
    // at rest.
    CentreStick();
    Advance();
    return std::nullopt;
}

std::optional<std::string> Bot::Face(const Step& s) {
    Vec2 target;
    if (s.facePoint) {
        target = *s.facePoint;
    } else {
        GameObject* o = FindByPath(world_, s.faceObject);
        if (!o) return Fail(s.faceObject + " is not in the scene");
        // Read once, before the loop: an object that moves meanwhile is faced where it was.
        target = {o->Position().x, o->Position().z};
    }
    // Stops the walk and also gives Turn its larger limit.
    CentreStick();
    for (float elapsed = 0;; elapsed += o_.frameSeconds) {
        if (AdInTheWay()) continue;
        PlayerView v = SeePlayer(world_);
        if (!v.player) return Fail("no player in the scene");
        Vec2 d = target - v.at;
        float off = Wrap(std::atan2(d.x, d.y) * kRadToDeg - v.facing);
        if (std::fabs(off) <= kFaceTolerance) return std::nullopt;
        if (elapsed > s.timeout)
            return Fail("still " + std::to_string(int(std::lround(std::fabs(off)))) +
                        " degrees off after " + Num(s.timeout) + " s " + Where());
        if (!Turn(off)) return Fail("no look field to turn with");
        Advance();
    }
}

std::optional<std::string> Bot::Press(const Step& s) {
    LetGo();
    std::string why;
    for (float elapsed = 0;; elapsed += o_.frameSeconds) {
        if (AdInTheWay()) continue;
        for (const ButtonView& b : FindButtons(world_, s.press, o_.screenW, o_.screenH)) {
            if (b.why.empty()) return TapPrompt(b);
            // The first reason found is kept for the message, so a failure can tell a button that
            // could not be tapped from one that was not there.
            if (why.empty()) why = b.why;
        }
        // Comes after the search, so even a timeout of zero looks at the buttons once.
        if (elapsed > s.timeout) break;
        Advance();
    }
    std::string what = s.press.by == PressTarget::By::Handler ? "no prompt bound to " + s.press.text
                       : s.press.by == PressTarget::By::Caption
                           ? "no prompt captioned \"" + s.press.text + "\""
                           : "no button " + s.press.text;
    std::string line = what + " shown after " + Num(s.timeout) + " s " + Where();
    if (!why.empty()) line += " (the matching button is " + why + ")";
    return Fail(line);
}

// Taps a button that can be tapped, unless it is a prompt hiding what it offers.
std::optional<std::string> Bot::TapPrompt(const ButtonView& b) {
    if (auto hidden = PromptHides(b)) {
        if (!o_.promptWarning) return Fail(*hidden);
        // Fail only supplies the text here, with the step's label; the tap below still goes ahead.
        o_.promptWarning(*Fail(*hidden));
    }
    Tap(b.rect.Centre());
    return std::nullopt;
}

// A prompt (a button that F presses) must leave what it acts on in sight when
// the player first comes to it; pressing again (the next blow) they know it is there.
std::optional<std::string> Bot::PromptHides(const ButtonView& b) {
    const UiElement* e = b.button->Object().FindPtr<UiElement>();
    // Only a button with a shortcut counts as a prompt; others are tapped without this check.
    if (!o_.checkPromptCover || !e || !e->shortcut || promptLooked_) return std::nullopt;
    // Set before the object is looked up, so a prompt that names nothing also uses up the check
    // until the next Go or Face.
    promptLooked_ = true;
    GameObject* faced = faced_.empty() ? nullptr : FindByPath(world_, faced_);
    GameObject* named = NamedObject(*b.button, faced);
    PlayerView v = SeePlayer(world_);
    if (!named || !v.camera) return std::nullopt;
    auto covered = PanelCovers(*v.camera, *named, b.rect, o_.screenW, o_.screenH);
    if (!covered) return std::nullopt;
    return *covered + " " + Where();
}

std::optional<std::string> Bot::Wait(const Step& s) {
    CentreStick();
    std::string seen;
    for (float elapsed = 0;; elapsed += o_.frameSeconds) {
        // Adding up 1/60 in floats may end just short of a whole second; the small slack keeps
        // that from costing one more frame.
        if (!s.until && elapsed + 1e-4f >= s.seconds) return std::nullopt;
        if (s.until && Holds(world_, *s.until, logFrom_, &seen)) return std::nullopt;
        if (elapsed > s.timeout)
            return Fail("still not " + Describe(*s.until) + " after " + Num(s.timeout) +
                        " s: " + seen + " " + Where());
        Advance();
    }
}

std::optional<std::string> Bot::TapKey(const Step& s) {
    // The key is held for one frame, and one more runs after its release. Fingers already down
    // stay where they are.
    feed_.KeyDown(s.key);
    Advance();
    feed_.KeyUp(s.key);
    Advance();
    return std::nullopt;
}

std::optional<std::string> Bot::Ad(const Step& s) {
    LetGo();
    // The card of the local ads service, read off the screen like any panel.
    PressTarget button{PressTarget::By::Button, s.watchAd ? "AdCard/Close" : "AdCard/Skip"};
    bool seenCard = false;
    for (float elapsed = 0;; elapsed += o_.frameSeconds) {
        // Looks for the card directly and not through AdInTheWay, which would tap Close even where
        // the step wants Skip.
        GameObject* card = FindByPath(world_, "AdCard");
        bool shown = card && card->ActiveInScene();
        // Done once the card has been seen and has gone again; no card at the start means it is
        // still to come. Until then the tap is repeated whenever the button can take it.
        if (seenCard && !shown) return std::nullopt;
        seenCard = seenCard || shown;
        if (shown)
            for (const ButtonView& b : FindButtons(world_, button, o_.screenW, o_.screenH))
                if (b.why.empty()) {
                    Tap(b.rect.Centre());
                    break;
                }
        if (elapsed > s.timeout)
            return Fail(
                std::string(seenCard ? "the ad card did not offer " : "no ad card shown, so no ") +
                (s.watchAd ? "Close" : "Skip") + " after " + Num(s.timeout) + " s");
        Advance();
    }
}

}  // namespace gloam::walkthrough
