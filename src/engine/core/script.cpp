// Scripts: their moments follow their liveness; sequences run in the world's scheduler.
#include "platform/script.h"

#include "engine/core/world.h"
#include "platform/registry.h"

namespace gloam {

void Script::OnLiveChanged(bool live) {
    World& w = Object().world();
    w.TrackFrame(*this, live);
    if (live) {
        enabledCalled_ = true;
        w.Invoke(
            this, [this] { OnEnable(); }, "the enable handler");
        return;
    }
    if (enabledCalled_) {
        enabledCalled_ = false;
        w.Invoke(
            this, [this] { OnDisable(); }, "the disable handler");
    }
    // Sequences end with their object, not when the script alone is disabled.
    if (IsDestroyed() || Object().IsDestroyed() || !Object().ActiveInScene())
        w.scheduler().StopAll(*this);
}

void Script::StartSequence(Sequence s) {
    if (!s.Valid()) return;
    if (IsDestroyed() || Object().IsDestroyed() || !Object().ActiveInScene()) return;
    Object().world().scheduler().Start(*this, std::move(s));
}

void Script::StopSequences() {
    Object().world().scheduler().StopAll(*this);
}

const char* Script::ClassName() const {
    const ClassInfo* ci = Registry::Get().Find(std::type_index(typeid(*this)));
    return ci ? ci->name.c_str() : "Script";
}

}  // namespace gloam
