#pragma once
// The script registry as JSON, for `gloam scripts --json` and editors.

#include <nlohmann/json.hpp>

#include "platform/registry.h"

namespace gloam {

// {"classes": [{"name", "fields": [{"name", "kind", "default", ...}], "handlers", "shared"}]}
nlohmann::json RegistryToJson();
// The value of one field of a script, as JSON (references as null or a name).
nlohmann::json FieldValueToJson(const FieldInfo& f, Script& s);

}  // namespace gloam
