/*
 * Looks up settings by key and keeps their values within each setting's range. Options::Get and
 * Options::Set find the setting first, then read or store it in the running world's preferences;
 * an unknown key gives 0 or false.
 */
#include "engine/services/player_settings.h"

#include <algorithm>
#include <array>

#include "engine/services/prefs_store.h"

namespace gloam {

const SettingInfo* FindSetting(std::string_view key) {
    using namespace SettingKeys;
    static constexpr std::array kAll{&kLookMouse,    &kLookTouch,     &kInvertLook,  &kBrightness,
                                     &kMasterVolume, &kEffectsVolume, &kFieldOfView, &kFullScreen,
                                     &kCaptions,     &kTouchControls, &kQuality,     &kVibration,
                                     &kFloatingStick};
    for (const SettingInfo* s : kAll)
        if (s->key == key) return s;
    return nullptr;
}

float SettingValue(const PrefsStore& prefs, const SettingInfo& s) {
    float v = s.defaultValue;
    // With nothing read, the default is returned as it stands, unclamped.
    if (!prefs.GetFloat(s.key, v)) return s.defaultValue;
    // Clamped on reading too, since Prefs::SetFloat can store a value without passing through
    // Options::Set.
    return std::clamp(v, s.min, s.max);
}

bool SettingOn(const PrefsStore& prefs, const SettingInfo& s) {
    // A stored 0.4 is off and 0.5 is on.
    return SettingValue(prefs, s) >= 0.5f;
}

}  // namespace gloam

// The options controls' side, through the running world's preferences.
#include "engine/core/world.h"
#include "platform/options.h"

namespace gloam::Options {

float Get(std::string_view key) {
    const SettingInfo* s = FindSetting(key);
    return s ? SettingValue(World::Current().prefs(), *s) : 0.0f;
}

bool Set(std::string_view key, float value) {
    const SettingInfo* s = FindSetting(key);
    if (!s) return false;
    World::Current().prefs().SetFloat(s->key, std::clamp(value, s->min, s->max));
    return true;
}

}  // namespace gloam::Options
