#pragma once
// The preferences store: named integers and floats that survive restarts.
// Every read passes a default, returned when the key was never written (or
// was written with the other kind).

#include <string_view>

namespace gloam::Prefs {

int GetInt(std::string_view key, int defaultValue);
void SetInt(std::string_view key, int value);
float GetFloat(std::string_view key, float defaultValue);
void SetFloat(std::string_view key, float value);
bool HasKey(std::string_view key);

enum class Kind { Int, Float };
// Declares the kind a key always holds, before the store opens; a stored
// value of the other kind is then a damaged value, warned about and set aside.
void DeclareKind(std::string_view key, Kind kind);

}  // namespace gloam::Prefs
