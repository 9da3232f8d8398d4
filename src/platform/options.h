#pragma once
// The player's settings, as the options controls reach them: look
// sensitivity, invert look, brightness, volumes, field of view, full screen
// and captions, each under its own preferences key.

#include <string_view>

namespace gloam::Options {

// The stored value of the setting `key`, or its default; 0 for no such setting.
float Get(std::string_view key);
// Stores a new value, limited to the setting's range; false for no such setting.
bool Set(std::string_view key, float value);

}  // namespace gloam::Options
