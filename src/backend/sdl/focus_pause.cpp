/*
 * Turns each change of focus into one pass over the feed, the held input, the audio and the
 * cursor; a repeated state does nothing.
 */
#include "backend/sdl/focus_pause.h"

#include "backend/sdl/sdl_input.h"
#include "engine/core/world.h"
#include "engine/devices/audio_device.h"

namespace gloam {

void FocusPause::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    input_.feed().Focus(focused);
    if (!focused) {
        input_.ReleaseAll();
        if (world_.audio) world_.audio->Pause();
    } else if (world_.audio) {
        world_.audio->Resume();
    }
    input_.AfterFrame(focused);
}

}  // namespace gloam
