#pragma once
// The game's two settings that are not level data, read from the settings
// file at start-up (built-in defaults when it is missing or broken).

#include <string>

namespace gloam::Settings {

// The game's identifier at the ads service: 7 decimal digits.
const std::string& AdsGameId();
// The store page of the full edition, an https link.
const std::string& StoreLink();

}  // namespace gloam::Settings
