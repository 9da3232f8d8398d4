/*
 * Makes footsteps, ghost sounds and a heartbeat from the state of the scene, with no script
 * asking. Update runs Steps first, which finds the live character and keeps it in walker_; Ghosts
 * then measures from that same character and does nothing without one. Steps turns distance walked
 * into numbered clips for the floor's material, while Ghosts compares the ghosts now in the scene
 * with those of the last call to tell new ones from known ones. Clips are found by names built
 * here, and a missing clip is skipped without a warning.
 */
#include "engine/devices/soundscape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/devices/audio_device.h"
#include "engine/ui/captions.h"
#include "platform/audio.h"
#include "platform/character.h"
#include "platform/render.h"

namespace gloam {
namespace {

// Takes are numbered from 1, so wood uses step_wood_1 to step_wood_4.
constexpr int kTakes = 4;

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

const char* MaterialOf(const GameObject& floor) {
    // The name wins over the pattern, so a puddle with a stone pattern still sounds like water.
    if (StartsWith(floor.Name(), "Water") || StartsWith(floor.Name(), "Puddle")) return "water";
    const MeshDrawer* m = floor.FindPtr<MeshDrawer>();
    switch (m ? m->material.pattern : Pattern::None) {
        case Pattern::Wood:
            return "wood";
        case Pattern::Stone:
        case Pattern::Brick:
            return "stone";
        case Pattern::Checker:
            return "tiles";
        default:
            return "carpet";
    }
}

// Which kind a ghost is, from the prefab it came in: the glider, the one that
// comes towards you, or the one that drifts out of a wardrobe or a wall.
const char* KindOf(const GameObject& ghost) {
    const GameObject* p = ghost.ParentPtr();
    std::string name = p ? p->Name() : ghost.Name();
    if (name.find("Glide") != std::string::npos) return "glide";
    if (name.find("Approach") != std::string::npos || name.find("Towards") != std::string::npos)
        return "towards";
    return "drift";
}

bool IsGhost(const GameObject& o) {
    if (!StartsWith(o.Name(), "Ghost") || !o.FindPtr<MeshDrawer>()) return false;
    const SoundSource* s = o.FindPtr<SoundSource>();
    const GameObject* p = o.ParentPtr();
    // The sound source may sit on the ghost's mesh object or on its parent.
    if (!s && p) s = p->FindPtr<SoundSource>();
    return s != nullptr;
}

}  // namespace

std::string Soundscape::FloorAt(World& w, Vec3 at) {
    const GameObject* floor = FloorObjectAt(w, at);
    return floor ? MaterialOf(*floor) : "wood";
}

const GameObject* Soundscape::FloorObjectAt(World& w, Vec3 at) {
    // The highest floor top under the point, within a step's height below it.
    const GameObject* best = nullptr;
    float bestTop = -1e9f;
    for (GameObject* o : w.Objects()) {
        if (!o->ActiveInScene()) continue;
        const std::string& n = o->Name();
        if (!StartsWith(n, "Floor") && !StartsWith(n, "Water") && !StartsWith(n, "Puddle"))
            continue;
        const MeshDrawer* m = o->FindPtr<MeshDrawer>();
        if (!m) continue;
        // The floor is taken as a box along the world's axes, centred on its position.
        Vec3 p = o->Position(), s = Scale(o->WorldScale(), m->size);
        if (std::abs(at.x - p.x) > s.x / 2 || std::abs(at.z - p.z) > s.z / 2) continue;
        float top = p.y + s.y / 2;
        // For a point at height 0, tops from -1.5 to 0.3 count. Of two equal tops the later object
        // wins.
        if (top > at.y + 0.3f || top < at.y - 1.5f || top < bestTop) continue;
        best = o;
        bestTop = top;
    }
    return best;
}

void Soundscape::Update(World& w, AudioDevice& device) {
    Steps(w, device);
    Ghosts(w, device);
}

void Soundscape::Steps(World& w, AudioDevice& device) {
    CharacterController* c = walker_.TryGet();
    // Scanning all objects is costly, so a missing walker is looked for at most once in 30 frames.
    // The starting value of -100 lets the first call search at once.
    if ((!c || !c->IsLive()) && w.frameCount() - lastSearch_ >= 30) {
        lastSearch_ = w.frameCount();
        c = nullptr;
        for (GameObject* o : w.Objects())
            if (auto* cc = o->FindPtr<CharacterController>(); cc && cc->IsLive()) {
                c = cc;
                break;
            }
        walker_ = c;
        // The gap between the old walker's place and the new one's must not count as walking.
        havePos_ = false;
    }
    if (!c || !c->IsLive()) return;
    Vec3 p = c->Object().Position();
    if (!havePos_) {
        lastPos_ = p;
        havePos_ = true;
        walked_ = kStride / 2;  // the first step comes soon after setting off
        return;
    }
    // Height is left out, so falling or riding a lift adds no steps.
    float dx = p.x - lastPos_.x, dz = p.z - lastPos_.z;
    float moved = std::sqrt(dx * dx + dz * dz);
    // Stored before the early returns, so a teleport is measured once and not again next frame.
    lastPos_ = p;
    if (moved > 2.0f) return;  // a teleport, not a walk
    if (moved < 1e-4f) {
        // Standing: the next walk starts with a step half a stride in.
        if (w.realTime() - stillSince_ > 0.3) walked_ = kStride / 2;
        return;
    }
    stillSince_ = w.realTime();
    if (!c->Grounded()) return;
    walked_ += moved;
    if (walked_ < kStride) return;
    // Keeps the remainder: 1.5 metres walked plays a step and leaves 0.1 towards the next.
    walked_ -= kStride;
    std::string floor = FloorAt(w, p);
    // Never the same take twice running.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // After a first take, draws from the three others and skips the last one: with last take 2,
    // draws 1, 2 and 3 become takes 1, 3 and 4.
    int take = 1 + int(rng_ % uint64_t(lastTake_ ? kTakes - 1 : kTakes));
    if (lastTake_ && take >= lastTake_) ++take;
    lastTake_ = take;
    std::string name = "step_" + floor + "_" + std::to_string(take);
    if (SoundClip* clip = w.assets().FindClip(name)) {
        device.PlayFree(*clip, 0.35f, nullptr);
        // The player's own steps are captioned as the floor changes under
        // them, not at every step: the change is what a listener notices.
        if (floor != captionedFloor_) {
            captionedFloor_ = floor;
            NoteCaptionAt(w, name, clip->Length(), nullptr);
        }
        ++steps_;
        lastStep_ = name;
    }
}

void Soundscape::Ghosts(World& w, AudioDevice& device) {
    CharacterController* c = walker_.TryGet();
    if (!c || !c->IsLive()) return;
    Vec3 me = c->Object().Position();
    double now = w.realTime();
    // With no ghost in the scene this stays far beyond kHeartRange, which keeps the heart silent.
    float nearest = 1e9f;
    std::vector<Heard> seen;
    for (GameObject* o : w.Objects()) {
        if (!o->ActiveInScene() || !IsGhost(*o)) continue;
        Vec3 d = o->Position() - me;
        float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        nearest = std::min(nearest, dist);
        // The kept pointers are only compared, never followed, so an entry for a ghost since
        // destroyed does no harm.
        auto it = std::find_if(ghosts_.begin(), ghosts_.end(),
                               [&](const Heard& h) { return h.ghost == o; });
        // A new ghost's first breath waits at least 0.4 seconds, leaving room for its sting.
        Heard h = it != ghosts_.end() ? *it : Heard{o, now + 0.4};
        if (it == ghosts_.end()) {  // it has just appeared: its sting
            if (SoundClip* s = w.assets().FindClip(std::string("ghost_") + KindOf(*o) + "_sting")) {
                Vec3 at = o->Position();
                device.PlayFree(*s, 0.6f, &at);
                NoteCaptionAt(w, s->Name(), s->Length(), &at);
            }
        } else if (now >= h.nextBreath) {
            if (SoundClip* s =
                    w.assets().FindClip(std::string("ghost_") + KindOf(*o) + "_breath")) {
                Vec3 at = o->Position();
                device.PlayFree(*s, 0.5f, &at);
                NoteCaptionAt(w, s->Name(), s->Length(), &at);
                // Counted from the breath's end: a 2-second breath is followed by the next after
                // 2.8 seconds.
                h.nextBreath = now + double(s->Length()) + 0.8;
            }
        }
        seen.push_back(h);
    }
    // Ghosts not seen this time drop out, so one that comes back plays its sting again.
    ghosts_ = std::move(seen);
    if (nearest > kHeartRange) {
        // Zero means no beat is due, so the heart beats at once when a ghost comes back in range.
        nextBeat_ = 0;
        return;
    }
    // Closer is faster and louder: from 55 beats a minute at the edge to 140 at arm's length.
    float close = std::clamp(1.0f - (nearest - 1.0f) / (kHeartRange - 1.0f), 0.0f, 1.0f);
    // At 5 metres close is 0.5, giving 97.5 beats a minute, or one about every 0.62 seconds, at
    // volume 0.525.
    double interval = 60.0 / (55.0 + 85.0 * close);
    if (nextBeat_ == 0) nextBeat_ = now;
    if (now < nextBeat_) return;
    // Counted from now, not from the beat that was due, so a long frame is not followed by a burst
    // of beats.
    nextBeat_ = now + interval;
    if (SoundClip* beat = w.assets().FindClip("heartbeat")) {
        device.PlayFree(*beat, 0.25f + 0.55f * close, nullptr);
        NoteCaptionAt(w, beat->Name(), beat->Length(), nullptr);
        ++beats_;
    }
}

}  // namespace gloam
