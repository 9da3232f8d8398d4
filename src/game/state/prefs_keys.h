#pragma once
// The six preferences keys, each with its kind and the default of every
// read; scripts read and write the store only through these. Each key is
// declared to the store with its kind (prefs_keys.cpp).

#include <type_traits>

#include "platform/prefs.h"

namespace gloam::game::prefs {

template <class T>
struct Key {
    const char* name;
    T defaultValue;

    T Get() const {
        if constexpr (std::is_same_v<T, int>)
            return Prefs::GetInt(name, defaultValue);
        else
            return Prefs::GetFloat(name, defaultValue);
    }
    void Set(T value) const {
        if constexpr (std::is_same_v<T, int>)
            Prefs::SetInt(name, value);
        else
            Prefs::SetFloat(name, value);
    }
};

inline constexpr Key<int> kLevel{"Level", 1};                // build index to continue from
inline constexpr Key<int> kHand{"Hand", 0};                  // chosen hand skin, 0 to 4
inline constexpr Key<float> kSide{"Side", 408};              // joystick centre x, pixels
inline constexpr Key<float> kUpDown{"UpDown", 330};          // joystick centre y, pixels
inline constexpr Key<float> kMusicVolume{"MusicVolume", 1};  // music slider value
inline constexpr Key<int> kSecret{"Secret", 0};              // secret stars collected

}  // namespace gloam::game::prefs
