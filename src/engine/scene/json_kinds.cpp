/*
 * Tests JSON values against the kinds of component fields and puts a mismatch into words.
 * KindProblem decides: an empty string means the value fits, and a message often ends with what
 * Describe says was found. KindSchema states the same shapes as JSON Schema, so a shape changed in
 * one switch needs the same change in the other. PointerToken stands apart and makes a key usable
 * as one step of a JSON pointer. Nothing here keeps state between calls.
 */
#include "engine/scene/json_kinds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gloam {
namespace {

// Numbers are stored as floats; a value beyond their range would become infinite.
bool IsFloat(const nlohmann::json& j) {
    // The comparison is made in double, before any narrowing: 1e39 is an ordinary double but lies
    // above the float maximum of about 3.4e38, so it is refused.
    return j.is_number() && std::fabs(j.get<double>()) <= double(std::numeric_limits<float>::max());
}

// The length must match exactly, so [1, 2] is no Vec3, and one element that is not a number or is
// out of range fails the whole array.
bool IsNumberArray(const nlohmann::json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (auto& v : j)
        if (!IsFloat(v)) return false;
    return true;
}

}  // namespace

std::string Describe(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array of " + std::to_string(j.size());
        case nlohmann::json::value_t::object:
            return "an object";
        // Signed, unsigned and floating-point numbers are separate types in the library and all
        // end up here.
        default:
            return "a number";
    }
}

std::string KindProblem(FieldKind kind, const nlohmann::json& j,
                        const std::vector<std::string>& enums) {
    auto expected = [&](const std::string& what) {
        return "expected " + what + ", got " + Describe(j);
    };
    switch (kind) {
        case FieldKind::Bool:
            return j.is_boolean() ? "" : expected("true or false");
        // Goes by the value, not by how it was written: 2.0 passes as a whole number and 2.5 does
        // not. The range test is symmetric, so -2147483648 is refused too.
        case FieldKind::Int: {
            if (!j.is_number()) return expected("a whole number");
            double d = j.get<double>();
            if (d != std::floor(d)) return expected("a whole number");
            if (std::fabs(d) > 2147483647.0) return "a whole number beyond the range of an int";
            return "";
        }
        case FieldKind::Float:
            if (!j.is_number()) return expected("a number");
            return IsFloat(j) ? "" : "a number beyond the range of a float";
        case FieldKind::String:
            return j.is_string() ? "" : expected("a string");
        case FieldKind::Vec2:
            return IsNumberArray(j, 2) ? "" : expected("[x, y]");
        case FieldKind::Vec3:
            return IsNumberArray(j, 3) ? "" : expected("[x, y, z]");
        // Three angles are asked for, not the four components of a quaternion.
        case FieldKind::Quat:
            return IsNumberArray(j, 3) ? "" : expected("Euler angles [x, y, z] in degrees");
        case FieldKind::Enum: {
            if (!j.is_string())
                return expected("one of the names of " + std::to_string(enums.size()) + " values");
            if (std::find(enums.begin(), enums.end(), j.get<std::string>()) != enums.end())
                return "";
            std::string list;
            for (auto& e : enums) list += (list.empty() ? "" : ", ") + e;
            return "'" + j.get<std::string>() + "' is not one of " + list;
        }
        // Only the JSON type is tested here; whether the path names anything needs the object
        // tree.
        case FieldKind::Object:
        case FieldKind::Component:
        case FieldKind::Script:
            return j.is_string() ? "" : expected("a path naming an object");
        case FieldKind::Asset:
            return j.is_string() ? "" : expected("an asset name");
        case FieldKind::ObjectList:
            if (!j.is_array()) return expected("an array of paths");
            for (auto& v : j)
                if (!v.is_string())
                    return "expected an array of paths, got an element that is " + Describe(v);
            return "";
    }
    return "unknown kind";
}

// Escapes in a single pass, so the '~' of an inserted "~1" is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string PointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Looser than KindProblem in places: the limits of int and float are not part of the schema.
nlohmann::json KindSchema(FieldKind kind, const std::vector<std::string>& enums) {
    using nlohmann::json;
    auto numbers = [](int n) {
        return json{
            {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", n}, {"maxItems", n}};
    };
    switch (kind) {
        case FieldKind::Bool:
            return {{"type", "boolean"}};
        case FieldKind::Int:
            return {{"type", "integer"}};
        case FieldKind::Float:
            return {{"type", "number"}};
        case FieldKind::String:
            return {{"type", "string"}};
        case FieldKind::Vec2:
            return numbers(2);
        case FieldKind::Vec3:
        case FieldKind::Quat:
            return numbers(3);
        case FieldKind::Enum:
            return {{"enum", enums}};
        case FieldKind::Object:
        case FieldKind::Component:
        case FieldKind::Script:
        case FieldKind::Asset:
            return {{"type", "string"}};
        case FieldKind::ObjectList:
            return {{"type", "array"}, {"items", {{"type", "string"}}}};
    }
    // An empty schema accepts any value.
    return json::object();
}

}  // namespace gloam
