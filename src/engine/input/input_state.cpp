/*
 * Holds the keys, mouse buttons and per-frame motion that devices report, and answers the
 * platform's input functions from the current world's copy. Down and up calls change the held
 * flags at once and note an edge, which lasts until EndFrame. A key pressed and let go within one
 * frame therefore shows both edges although it is no longer held.
 */
#include "engine/input/input_state.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/services/player_settings.h"

namespace gloam {

void InputState::KeyDown(Key k) {
    // The edge is set only when the key was up, so a repeated KeyDown while it is held gives no
    // second press. There is no range check: k must be below Key::Count.
    if (!held_[size_t(k)]) pressed_[size_t(k)] = true;
    held_[size_t(k)] = true;
}

void InputState::KeyUp(Key k) {
    if (held_[size_t(k)]) released_[size_t(k)] = true;
    held_[size_t(k)] = false;
}

void InputState::MouseDown(int b) {
    // Button numbers other than 0 to 2 are ignored.
    if (!Valid(b)) return;
    if (!mouseHeld_[size_t(b)]) mousePressed_[size_t(b)] = true;
    mouseHeld_[size_t(b)] = true;
}

void InputState::MouseUp(int b) {
    if (!Valid(b)) return;
    if (mouseHeld_[size_t(b)]) mouseReleased_[size_t(b)] = true;
    mouseHeld_[size_t(b)] = false;
}

// Held flags, the mouse position, touches and a waiting rumble survive the frame; only edges and
// what is gathered per frame are reset.
void InputState::EndFrame() {
    pressed_.fill(false);
    released_.fill(false);
    mousePressed_.fill(false);
    mouseReleased_.fill(false);
    mouseLook_ = {};
    promptRequested_ = false;
    virtuals_.EndFrame();
}

void InputState::RequestRumble(float strength, float seconds) {
    if (strength <= 0 || seconds <= 0) return;
    // Strength and length are each raised on their own: 0.3 for 1 second and 0.8 for 0.2 seconds
    // become 0.8 for 1 second. Strength is capped at 1.
    rumble_.strength = std::max(rumble_.strength, std::min(strength, 1.0f));
    rumble_.seconds = std::max(rumble_.seconds, seconds);
}

InputState::RumbleRequest InputState::TakeRumble() {
    RumbleRequest r = rumble_;
    // Taking the request empties it, so each jolt is handed out once.
    rumble_ = {};
    return r;
}

void Rumble(float strength, float seconds) {
    World::Current().input().RequestRumble(strength, seconds);
}

// The platform's input functions read the running world's state.
bool KeyPressed(Key k) {
    return World::Current().input().Pressed(k);
}
bool KeyHeld(Key k) {
    return World::Current().input().Held(k);
}
bool KeyReleased(Key k) {
    return World::Current().input().Released(k);
}
bool MouseButtonHeld(int b) {
    return World::Current().input().MouseHeld(b);
}
bool MouseButtonPressed(int b) {
    return World::Current().input().MousePressed(b);
}
bool MouseButtonReleased(int b) {
    return World::Current().input().MouseReleased(b);
}
Vec2 MousePosition() {
    return World::Current().input().Mouse();
}
const std::vector<Touch>& Touches() {
    return World::Current().input().Touches();
}
int TouchCount() {
    return int(World::Current().input().Touches().size());
}
Vec2 DesktopLook() {
    World& w = World::Current();
    const InputState& in = w.input();
    const PrefsStore& p = w.prefs();
    float mouse = SettingValue(p, SettingKeys::kLookMouse);
    float touch = SettingValue(p, SettingKeys::kLookTouch);
    // Mouse motion is already a distance for this frame, while the stick is a speed and needs the
    // frame's duration. With a touch setting of 1, a full stick gives 60 * 0.02 = 1.2 in a 0.02
    // second frame.
    Vec2 d = in.MouseLook() * (kMouseLookBase * mouse) +
             in.stickLook * (kStickLookSpeed * touch * w.realFrameDuration());
    if (SettingOn(p, SettingKeys::kInvertLook)) d.y = -d.y;
    return d;
}
Vec2 TouchLookScale() {
    const PrefsStore& p = World::Current().prefs();
    const InputState& in = World::Current().input();
    // Dividing by the pixels per point makes a drag of the same length in points turn equally on
    // all screens: at setting 1 and 3 pixels per point, 585 pixels are 195 points and give 45. The
    // lower bound keeps a zero ratio from dividing by zero.
    float perPixel = SettingValue(p, SettingKeys::kLookTouch) * kTouchLookPerPoint /
                     std::max(in.pixelsPerPoint, 0.01f);
    return {perPixel, SettingOn(p, SettingKeys::kInvertLook) ? -perPixel : perPixel};
}
InputMode CurrentInput() {
    return World::Current().input().mode;
}
void SetCursorLocked(bool locked) {
    World::Current().input().cursorLocked = locked;
}
void SetCursorVisible(bool visible) {
    World::Current().input().cursorVisible = visible;
}
bool CursorLocked() {
    return World::Current().input().cursorLocked;
}
bool CursorVisible() {
    return World::Current().input().cursorVisible;
}

}  // namespace gloam
