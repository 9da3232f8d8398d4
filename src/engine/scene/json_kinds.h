#pragma once
// Small checks of JSON values against the kinds of fields, shared by the
// loader and the custom fields of component kinds.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace gloam {

// Empty when `j` fits a field of `kind`; otherwise what is wrong ("expected a number").
std::string KindProblem(FieldKind kind, const nlohmann::json& j,
                        const std::vector<std::string>& enumValues = {});
// What the value is, for messages ("a string", "an array of 2").
std::string Describe(const nlohmann::json& j);
// Escapes a key for use in a JSON pointer.
std::string PointerToken(const std::string& key);
// The JSON Schema of a value of this kind.
nlohmann::json KindSchema(FieldKind kind, const std::vector<std::string>& enumValues = {});

}  // namespace gloam
