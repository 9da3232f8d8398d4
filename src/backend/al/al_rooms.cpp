#include "backend/al/al_rooms.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/devices/soundscape.h"
#include "engine/physics/physics_world.h"
#include "platform/render.h"

#ifndef __EMSCRIPTEN__
#include <AL/efx-presets.h>
#include <AL/efx.h>
#endif

namespace gloam {

#ifdef __EMSCRIPTEN__

// With Init returning false and active_ left unset, Active() stays false and Room() stays empty
// here.
void AlRooms::AskForSends(std::vector<ALCint>&) {}
bool AlRooms::Init(ALCdevice*) {
    return false;
}
void AlRooms::Shutdown() {}
void AlRooms::Attach(ALuint) const {}
void AlRooms::Update(World&, Vec3, float) {}
void AlRooms::SetOccluded(ALuint, bool) const {}
void AlRooms::Load(int, const std::string&) {}

#else

namespace {

// Extension functions are looked up at run time. Init fills these pointers, which all AlRooms
// objects share, and none may be called before it succeeds.
LPALGENEFFECTS genEffects;
LPALDELETEEFFECTS deleteEffects;
LPALEFFECTI effecti;
LPALEFFECTF effectf;
LPALEFFECTFV effectfv;
LPALGENFILTERS genFilters;
LPALDELETEFILTERS deleteFilters;
LPALFILTERI filteri;
LPALFILTERF filterf;
LPALGENAUXILIARYEFFECTSLOTS genSlots;
LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots;
LPALAUXILIARYEFFECTSLOTI sloti;
LPALAUXILIARYEFFECTSLOTF slotf;

// F is deduced from the pointer passed in, so the cast matches its declared type. A null result
// ends Init's && chain at the first function that is absent.
template <class F>
bool Fetch(F& f, const char* name) {
    f = reinterpret_cast<F>(alGetProcAddress(name));
    return f != nullptr;
}

struct Preset {
    const char* name;
    EFXEAXREVERBPROPERTIES p;
};

// The names must match what PresetFor joins together, surface then size; a name not listed here
// makes Load fall back to the first entry.
const Preset kPresets[] = {
    {"wooden_small", EFX_REVERB_PRESET_WOODEN_SMALLROOM},
    {"wooden_medium", EFX_REVERB_PRESET_WOODEN_MEDIUMROOM},
    {"wooden_large", EFX_REVERB_PRESET_WOODEN_LARGEROOM},
    {"stone_small", EFX_REVERB_PRESET_CASTLE_SMALLROOM},
    {"stone_medium", EFX_REVERB_PRESET_CASTLE_MEDIUMROOM},
    {"stone_large", EFX_REVERB_PRESET_CASTLE_HALL},
    {"plaster_small", EFX_REVERB_PRESET_ROOM},
    {"plaster_medium", EFX_REVERB_PRESET_HALLWAY},
    {"plaster_large", EFX_REVERB_PRESET_AUDITORIUM},
    {"carpet_small", EFX_REVERB_PRESET_LIVINGROOM},
    {"carpet_medium", EFX_REVERB_PRESET_CARPETEDHALLWAY},
    {"carpet_large", EFX_REVERB_PRESET_CARPETEDHALLWAY},
};

// A null object, or one without a MeshDrawer, counts as Pattern::None and so as plaster.
const char* PatternWord(const GameObject* o) {
    const MeshDrawer* m = o ? o->FindPtr<MeshDrawer>() : nullptr;
    switch (m ? m->material.pattern : Pattern::None) {
        case Pattern::Wood:
            return "wooden";
        case Pattern::Stone:
        case Pattern::Brick:
            return "stone";
        default:
            return "plaster";
    }
}

// The room's preset from its size and what its walls and floor are made of:
// hard walls ring, a carpet or a soft floor under plaster walls damps.
std::string PresetFor(const GameObject& floor) {
    const GameObject* room = floor.ParentPtr();
    if (!room) return "plaster_small";
    Vec3 s = room->WorldScale();
    float volume = s.x * s.y * s.z;
    // The bounds are exclusive: a 5 x 3 x 4 room has a volume of 60 and is already medium, and 250
    // is large.
    const char* size = volume < 60 ? "small" : volume < 250 ? "medium" : "large";
    const GameObject* wall = nullptr;
    // The first wall found with a MeshDrawer speaks for the whole room. If none has one, wall
    // stays null and the surface is plaster.
    for (const char* name : {"WallWest", "WallEast", "WallNorth", "WallSouth"})
        if (GameObject* w = room->FindPath(name).TryGet(); w && w->FindPtr<MeshDrawer>()) {
            wall = w;
            break;
        }
    std::string surface = PatternWord(wall);
    const MeshDrawer* fm = floor.FindPtr<MeshDrawer>();
    // A floor without a MeshDrawer is not soft. Plaster walls over a plain floor in a volume of
    // 100 give "carpet_medium"; stone walls over the same floor stay "stone_medium".
    bool softFloor =
        fm && (fm->material.pattern == Pattern::None || fm->material.pattern == Pattern::Plaster);
    if (surface == "plaster" && softFloor) surface = "carpet";
    return surface + "_" + size;
}

}  // namespace

void AlRooms::AskForSends(std::vector<ALCint>& attrs) {
    // Goes in before the closing 0, so the list must already hold that 0.
    attrs.insert(attrs.end() - 1, {ALC_MAX_AUXILIARY_SENDS, 2});
}

bool AlRooms::Init(ALCdevice* device) {
    if (!alcIsExtensionPresent(device, "ALC_EXT_EFX")) return false;
    bool ok = Fetch(genEffects, "alGenEffects") && Fetch(deleteEffects, "alDeleteEffects") &&
              Fetch(effecti, "alEffecti") && Fetch(effectf, "alEffectf") &&
              Fetch(effectfv, "alEffectfv") && Fetch(genFilters, "alGenFilters") &&
              Fetch(deleteFilters, "alDeleteFilters") && Fetch(filteri, "alFilteri") &&
              Fetch(filterf, "alFilterf") && Fetch(genSlots, "alGenAuxiliaryEffectSlots") &&
              Fetch(deleteSlots, "alDeleteAuxiliaryEffectSlots") &&
              Fetch(sloti, "alAuxiliaryEffectSloti") && Fetch(slotf, "alAuxiliaryEffectSlotf");
    if (!ok) return false;
    // Drops any earlier error, so the check below sees only what the three gen calls raised.
    alGetError();
    genSlots(2, slots_);
    genEffects(2, effects_);
    genFilters(1, &muffle_);
    if (alGetError() != AL_NO_ERROR) return false;
    for (int i = 0; i < 2; ++i) {
        // The type comes first, since the parameters Load sets belong to this effect type. Both
        // slots start silent until Update raises them.
        effecti(effects_[i], AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
        slotf(slots_[i], AL_EFFECTSLOT_GAIN, 0.0f);
    }
    // Behind a wall: the body of a sound gets through, its edge does not.
    filteri(muffle_, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    // GAIN scales the whole sound and GAINHF the highs on top of it, so highs come through at 0.55
    // * 0.08 = 0.044.
    filterf(muffle_, AL_LOWPASS_GAIN, 0.55f);
    filterf(muffle_, AL_LOWPASS_GAINHF, 0.08f);
    active_ = alGetError() == AL_NO_ERROR;
    return active_;
}

void AlRooms::Shutdown() {
    // Needs the context still current. Clearing active_ makes a second call harmless.
    if (!active_) return;
    deleteSlots(2, slots_);
    deleteEffects(2, effects_);
    deleteFilters(1, &muffle_);
    active_ = false;
}

void AlRooms::Attach(ALuint source) const {
    if (!active_) return;
    // i is both slot and send number, hence the two sends AskForSends requests.
    for (int i = 0; i < 2; ++i)
        alSource3i(source, AL_AUXILIARY_SEND_FILTER, ALint(slots_[i]), i, AL_FILTER_NULL);
}

void AlRooms::SetOccluded(ALuint source, bool occluded) const {
    if (!active_) return;
    // Only the direct path is filtered; the sends to the reverb slots keep their full sound.
    alSourcei(source, AL_DIRECT_FILTER, occluded ? ALint(muffle_) : AL_FILTER_NULL);
}

void AlRooms::Load(int slot, const std::string& preset) {
    const EFXEAXREVERBPROPERTIES* p = &kPresets[0].p;
    for (const Preset& k : kPresets)
        if (preset == k.name) p = &k.p;
    ALuint e = effects_[slot];
    effectf(e, AL_EAXREVERB_DENSITY, p->flDensity);
    effectf(e, AL_EAXREVERB_DIFFUSION, p->flDiffusion);
    effectf(e, AL_EAXREVERB_GAIN, p->flGain);
    effectf(e, AL_EAXREVERB_GAINHF, p->flGainHF);
    effectf(e, AL_EAXREVERB_GAINLF, p->flGainLF);
    effectf(e, AL_EAXREVERB_DECAY_TIME, p->flDecayTime);
    effectf(e, AL_EAXREVERB_DECAY_HFRATIO, p->flDecayHFRatio);
    effectf(e, AL_EAXREVERB_DECAY_LFRATIO, p->flDecayLFRatio);
    effectf(e, AL_EAXREVERB_REFLECTIONS_GAIN, p->flReflectionsGain);
    effectf(e, AL_EAXREVERB_REFLECTIONS_DELAY, p->flReflectionsDelay);
    effectfv(e, AL_EAXREVERB_REFLECTIONS_PAN, p->flReflectionsPan);
    effectf(e, AL_EAXREVERB_LATE_REVERB_GAIN, p->flLateReverbGain);
    effectf(e, AL_EAXREVERB_LATE_REVERB_DELAY, p->flLateReverbDelay);
    effectfv(e, AL_EAXREVERB_LATE_REVERB_PAN, p->flLateReverbPan);
    effectf(e, AL_EAXREVERB_ECHO_TIME, p->flEchoTime);
    effectf(e, AL_EAXREVERB_ECHO_DEPTH, p->flEchoDepth);
    effectf(e, AL_EAXREVERB_MODULATION_TIME, p->flModulationTime);
    effectf(e, AL_EAXREVERB_MODULATION_DEPTH, p->flModulationDepth);
    effectf(e, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, p->flAirAbsorptionGainHF);
    effectf(e, AL_EAXREVERB_HFREFERENCE, p->flHFReference);
    effectf(e, AL_EAXREVERB_LFREFERENCE, p->flLFReference);
    effectf(e, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, p->flRoomRolloffFactor);
    effecti(e, AL_EAXREVERB_DECAY_HFLIMIT, p->iDecayHFLimit);
    sloti(slots_[slot], AL_EFFECTSLOT_EFFECT, ALint(e));  // a slot takes a copy: set it again
}

void AlRooms::Update(World& w, Vec3 listener, float dt) {
    if (!active_) return;
    // Probes one unit below the listener. Where no floor is found, the last room stays and its
    // fade goes on.
    if (const GameObject* floor = Soundscape::FloorObjectAt(w, listener - Vec3{0, 1.0f, 0})) {
        std::string preset = PresetFor(*floor);
        if (preset != room_) {
            room_ = preset;
            // The new room takes the other slot and starts from silence. As room_ begins empty,
            // the first floor found always loads slot 1.
            current_ = 1 - current_;
            Load(current_, preset);
            fade_ = 0;
        }
    }
    // Over half a second the new room's ring comes up and the old one's goes.
    fade_ = std::min(1.0f, fade_ + std::max(0.0f, dt) / 0.5f);
    slotf(slots_[current_], AL_EFFECTSLOT_GAIN, fade_);
    slotf(slots_[1 - current_], AL_EFFECTSLOT_GAIN, 1.0f - fade_);
}

#endif

bool AlRooms::Blocked(World& w, Vec3 listener, Vec3 at, const Collider* ignore) {
    Vec3 d = at - listener;
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len < 0.7f) return false;
    // A thin capsule along the line; what it meets near the source is the
    // source's own body (a door's sound sits on the door).
    SweepHit hit = w.physics().SweepCapsule(0.04f, 0.1f, listener, at, ignore);
    // For a source 5 away, a hit at fraction 0.5 is 2.5 along and blocks; one at 0.9 is 4.5 along,
    // past the 4.4 limit, and counts as the source's own body.
    return hit.hit && hit.fraction * len < len - 0.6f;
}

}  // namespace gloam
