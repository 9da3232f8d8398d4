#include "backend/sdl/sdl_gamepad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"
#include "platform/ui.h"

namespace gloam {
namespace {

constexpr float kDeadZone = 0.18f;

float Shaped(Sint16 raw) {
    float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < kDeadZone) return 0.0f;
    return (v - std::copysign(kDeadZone, v)) / (1.0f - kDeadZone);
}

}  // namespace

SdlGamepad::~SdlGamepad() {
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
}

bool SdlGamepad::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_.push_back(p);
                world_.Info(std::string("INPUT: gamepad connected: ") +
                            (SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "?"));
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == e.cdevice.which;
            });
            if (it != pads_.end()) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
            }
            // A pad pulled out mid-walk lets go of everything it held.
            InputState& in = world_.input();
            in.stickMove = {};
            in.stickLook = {};
            if (in.Held(Key::Escape)) in.KeyUp(Key::Escape);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            Axis(SDL_GameControllerAxis(e.caxis.axis), Shaped(e.caxis.value));
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Press(SDL_GameControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        default:
            return false;
    }
}

void SdlGamepad::Axis(SDL_GameControllerAxis axis, float v) {
    InputState& in = world_.input();
    // SDL's stick y grows downward; ours grows upward.
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            in.stickMove.x = v;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            in.stickMove.y = -v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            in.stickLook.x = v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            in.stickLook.y = -v;
            break;
        default:
            break;
    }
}

Button* SdlGamepad::Focused() const {
    Button* b = focus_.TryGet();
    if (!b || !b->IsLive() || !TopModalPanel(world_)) return nullptr;
    for (GameObject* o : PointerReachable(world_))
        if (o->FindPtr<Button>() == b) return b;
    return nullptr;
}

void SdlGamepad::MoveFocus(int dx, int dy) {
    if (!TopModalPanel(world_)) return;
    std::vector<Button*> buttons;
    for (GameObject* o : PointerReachable(world_))
        if (Button* b = o->FindPtr<Button>(); b && b->IsLive() && b->Interactable())
            buttons.push_back(b);
    if (buttons.empty()) return;
    Button* from = Focused();
    Button* next = nullptr;
    if (!from) {
        next = buttons.front();
    } else {
        // The nearest button in the pressed direction.
        Vec3 at = from->Object().Position();
        float best = 1e30f;
        for (Button* b : buttons) {
            Vec3 d = b->Object().Position() - at;
            float along = d.x * float(dx) + d.y * float(dy);
            if (b == from || along <= 1.0f) continue;
            float across = std::abs(d.x * float(dy)) + std::abs(d.y * float(dx));
            float score = along + 2.0f * across;
            if (score < best) best = score, next = b;
        }
        if (!next) return;
        from->hovered = false;
    }
    next->hovered = true;  // shows where the focus is
    focus_ = Ref<Button>(next);
}

// The south button presses the focused panel button, or the prompt on screen.
void SdlGamepad::PressSouth() {
    if (!TopModalPanel(world_)) {
        world_.input().RequestPrompt();
        return;
    }
    if (!Focused()) MoveFocus(0, -1);
    if (Button* b = Focused()) {
        Ref<Button> ref(b);
        world_.QueueUi([ref] {
            if (Button* t = ref.TryGet()) t->Press();
        });
    }
}

void SdlGamepad::Press(SDL_GameControllerButton button, bool down) {
    InputState& in = world_.input();
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            if (down) PressSouth();
            return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            if (down)
                in.KeyDown(Key::Escape);
            else
                in.KeyUp(Key::Escape);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            if (down) MoveFocus(0, 1);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            if (down) MoveFocus(0, -1);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            if (down) MoveFocus(-1, 0);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            if (down) MoveFocus(1, 0);
            return;
        default:
            return;
    }
}

}  // namespace gloam
