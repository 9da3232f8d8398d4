/*
 * Feeds the looks of the on-screen elements into a Fingerprint, walking them in drawing order so
 * that a change of order changes the value too. A property that affects the drawn picture has to
 * be added here, or a change to it alone goes unnoticed.
 */
#include "backend/gl/gl_frame_signature.h"

#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"
#include "platform/ui.h"

namespace gloam::gl {
namespace {

void AddLooks(Fingerprint& f, const GameObject& o) {
    if (const auto* e = o.FindPtr<UiElement>()) {
        f.Add(e->size);
        f.Add(e->focused);
    }
    // Components that are not live add nothing, so edits to a hidden one leave the value alone.
    if (const auto* i = o.FindPtr<Image>(); i && i->IsLive()) {
        f.Add(i->colour);
        f.Add(i->alpha);
        f.Add(i->cornerRadius);
        f.Add(i->circle);
    }
    if (const auto* b = o.FindPtr<Button>(); b && b->IsLive()) {
        f.Add(b->Interactable());
        f.Add(b->held);
        f.Add(b->hovered);
        f.Add(b->choice);
        f.Add(b->normalColour);
        f.Add(b->pressedColour);
        f.Add(b->disabledColour);
        f.Add(b->hoverColour);
    }
    if (const auto* s = o.FindPtr<Slider>(); s && s->IsLive()) f.Add(s->Value());
    if (const auto* t = o.FindPtr<TextLabel>(); t && t->IsLive()) {
        f.Add(t->Text());
        f.Add(t->fontSize);
        f.Add(t->colour);
        f.Add(t->alpha);
        f.Add(t->align);
    }
}

}  // namespace

void AddUi(Fingerprint& f, World& world) {
    for (const UiEntry& entry : UiDrawOrder(world)) {
        const GameObject& o = *entry.object;
        // Adds the object's address, so values compare only within one run.
        f.Add(&o);
        f.Add(o.Position());
        f.Add(o.WorldScale());
        AddLooks(f, o);
    }
}

}  // namespace gloam::gl
