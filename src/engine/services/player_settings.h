#pragma once
// The player's own settings (look, brightness, volumes, field of view, full
// screen, captions), kept in the preferences file under keys of their own,
// never the game state's. The defaults give the game as its levels make it.

#include <string_view>

namespace gloam {

class PrefsStore;

struct SettingInfo {
    std::string_view key;
    float defaultValue;
    float min, max;  // a switch is 0 or 1
};

namespace SettingKeys {
inline constexpr SettingInfo kLookMouse{"SettingLookMouse", 1.0f, 0.2f, 3.0f};
inline constexpr SettingInfo kLookTouch{"SettingLookTouch", 1.0f, 0.2f, 3.0f};
inline constexpr SettingInfo kInvertLook{"SettingInvertLook", 0.0f, 0.0f, 1.0f};
inline constexpr SettingInfo kBrightness{"SettingBrightness", 1.0f, 0.6f, 1.8f};
inline constexpr SettingInfo kMasterVolume{"SettingMasterVolume", 1.0f, 0.0f, 1.0f};
inline constexpr SettingInfo kEffectsVolume{"SettingEffectsVolume", 1.0f, 0.0f, 1.0f};
// The player's camera; the default is the player prefab's own.
inline constexpr SettingInfo kFieldOfView{"SettingFieldOfView", 65.0f, 50.0f, 100.0f};
inline constexpr SettingInfo kFullScreen{"SettingFullScreen", 0.0f, 0.0f, 1.0f};
inline constexpr SettingInfo kCaptions{"SettingCaptions", 0.0f, 0.0f, 1.0f};
// The on-screen stick and Jump without a touch screen (the cursor stays free for them).
inline constexpr SettingInfo kTouchControls{"SettingTouchControls", 0.0f, 0.0f, 1.0f};
// A phone vibrates on scares and shakes (where the browser allows it).
inline constexpr SettingInfo kVibration{"SettingVibration", 1.0f, 0.0f, 1.0f};
// The stick comes to where the left thumb lands, anywhere on the left half.
inline constexpr SettingInfo kFloatingStick{"SettingFloatingStick", 0.0f, 0.0f, 1.0f};
// The picture's quality: 0 low, 1 medium, 2 high; -1 until the first level's
// frame time has chosen one.
inline constexpr SettingInfo kQuality{"SettingQuality", -1.0f, -1.0f, 2.0f};
}  // namespace SettingKeys

// Every setting, for the options controls.
const SettingInfo* FindSetting(std::string_view key);

// The stored value, limited to its range; the default when none is stored.
float SettingValue(const PrefsStore& prefs, const SettingInfo& s);
bool SettingOn(const PrefsStore& prefs, const SettingInfo& s);

}  // namespace gloam
