#include "engine/ui/prompt_shortcut.h"

#include <cctype>

#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"
#include "platform/ui.h"

namespace gloam {

namespace {

// The on-screen buttons whose letter key went down in this frame.
void PressHotkeys(World& w) {
    const InputState& in = w.input();
    for (const UiEntry& e : UiDrawOrder(w)) {
        Button* b = e.object->FindPtr<Button>();
        if (!b || !b->IsLive() || !b->Interactable() || b->hotkey.size() != 1) continue;
        char c = char(std::toupper(static_cast<unsigned char>(b->hotkey[0])));
        if (c < 'A' || c > 'Z' || !in.Pressed(Key(int(Key::A) + (c - 'A')))) continue;
        Ref<Button> ref(b);
        w.QueueUi([ref] {
            if (Button* target = ref.TryGet()) target->Press();
        });
    }
}

}  // namespace

void PromptShortcut::FrameStart(World& w) {
    if (scene_ != w.activeBuildIndex()) {
        seenHidden_.clear();
        scene_ = w.activeBuildIndex();
    }
    for (GameObject* o : w.Objects())
        if (Button* b = o->FindPtr<Button>(); b && (!b->Enabled() || !o->ActiveInScene()))
            seenHidden_.insert({b->handle().index, b->handle().generation});
    InputState& in = w.input();
    GameObject* panel = TopFocusPanel(w);
    in.keysToPanel = panel != nullptr;
    w.pointers().focus().Refresh();
    // The back key closes a panel that has a back button, and nothing else sees it;
    // the keyboard's Escape also closes one whose back button only it presses.
    if (in.Pressed(Key::Escape) && PressBackButton(w, true)) in.ConsumePressed(Key::Escape);
    if (in.Pressed(Key::Back) && PressBackButton(w)) in.ConsumePressed(Key::Back);
    if (w.timeScale() > 0 && !panel) PressHotkeys(w);
    if (!in.Pressed(Key::F) && !in.Pressed(Key::Enter) && !in.PromptRequested()) return;
    // Nothing behind a panel that wants a click reacts.
    if (w.timeScale() <= 0 || panel) return;
    Button* b = ShortcutButton(w, [&](const Button& c) {
        return seenHidden_.count({c.handle().index, c.handle().generation}) != 0;
    });
    if (!b) return;
    Ref<Button> ref(b);
    w.QueueUi([ref] {
        if (Button* target = ref.TryGet()) target->Press();
    });
}

void InstallPromptShortcut(World& w) {
    w.UsePromptShortcut(true);
}

}  // namespace gloam
