// Clip players (keyframed clips) and animators (message and fade states) in level data.
#include <algorithm>

#include "engine/scene/builtin_kinds.h"
#include "engine/scene/component_kinds.h"
#include "engine/scene/json_kinds.h"
#include "platform/animation.h"

namespace gloam {
namespace {

using nlohmann::json;

// Function statics: the kinds register during static initialisation, maybe
// before this file's globals would exist.
const std::vector<std::string>& Properties() {
    // The order is part of the format's mapping: SetClips casts an index in this list to
    // ClipProperty and GetClips indexes the list with the enum, so it must follow the order of
    // ClipProperty.
    static const std::vector<std::string> k = {"position", "rotation", "scale", "active"};
    return k;
}
const std::vector<std::string>& StateKinds() {
    // GetStates indexes this list with AnimatorState::Kind, so the names must stay in the order of
    // that enum.
    static const std::vector<std::string> k = {"message", "fade"};
    return k;
}

// Checks that `j` is an object whose keys are all in `allowed`.
bool CheckObject(const json& j, const std::string& where, const std::vector<std::string>& allowed,
                 FieldCheck& out) {
    // False is returned only for a value that is not an object. Callers then leave the value
    // alone, because their key lookups need an object.
    if (!j.is_object()) {
        out.Problem(where, "expected an object, got " + Describe(j));
        return false;
    }
    // An unknown key is reported but does not change the result, so the caller goes on and finds
    // the other problems in the same pass.
    for (auto& [k, v] : j.items())
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
            out.Problem(where + "/" + PointerToken(k), "unknown field '" + k + "'");
    return true;
}

// Checks one key if it is there. A missing key is no problem here, so a caller that requires the
// key has to test for it separately. The key goes into the pointer unescaped, which suits the
// plain literal names passed in.
void CheckValue(const json& j, const char* key, FieldKind kind, const std::string& where,
                FieldCheck& out, const std::vector<std::string>& enums = {}) {
    if (!j.contains(key)) return;
    std::string p = KindProblem(kind, j[key], enums);
    if (!p.empty()) out.Problem(where + "/" + key, p);
}

// Checks one track of a clip and reports as much as it can in one pass. SetClips later reads the
// same fields without testing them, so a field that it reads unconditionally has to be required
// here.
void CheckTrack(const json& t, const std::string& where, FieldCheck& out) {
    if (!CheckObject(t, where, {"path", "property", "keys"}, out)) return;
    CheckValue(t, "path", FieldKind::String, where, out);
    if (!t.contains("property")) out.Problem(where, "a track needs a 'property'");
    CheckValue(t, "property", FieldKind::Enum, where, out, Properties());
    // The fallback is a null json, so a missing property, or one of the wrong type, simply
    // compares unequal. The keys are then checked as if they held vectors.
    bool active = t.value("property", json()) == "active";
    // NeedChild is asked only about a non-empty string. A wrong type has already been reported by
    // CheckValue, and an empty path names no descendant to look for.
    if (t.contains("path") && t["path"].is_string() && !t["path"].get<std::string>().empty())
        out.NeedChild(where + "/path", t["path"].get<std::string>());
    if (!t.contains("keys") || !t["keys"].is_array()) {
        out.Problem(where + "/keys", "a track needs an array of keys");
        return;
    }
    // Starts far below any sensible time, so the first key has nothing to be out of order with,
    // even if its time is negative.
    double last = -1e30;
    for (size_t i = 0; i < t["keys"].size(); ++i) {
        const json& k = t["keys"][i];
        std::string kw = where + "/keys/" + std::to_string(i);
        // The allowed key depends on the property: a key of an "active" track that carries "value"
        // is reported as having an unknown field, and so is "on" in a "position" track.
        if (!CheckObject(k, kw, {"time", active ? "on" : "value"}, out)) continue;
        if (!k.contains("time") || !k["time"].is_number()) {
            out.Problem(kw + "/time", "a key needs a time in seconds");
            continue;
        }
        // Equal times are accepted; only a step backwards is a problem.
        if (k["time"].get<double>() < last)
            out.Problem(kw + "/time", "keys must be in order of time");
        // Moves on even after an error, so each key is compared with the one before it. Times 0,
        // 2, 1, 1.5 give one problem, at the 1, and not a second at 1.5.
        last = k["time"].get<double>();
        const char* vk = active ? "on" : "value";
        if (!k.contains(vk))
            out.Problem(kw, std::string("a key needs '") + vk + "'");
        else
            CheckValue(k, vk, active ? FieldKind::Bool : FieldKind::Vec3, kw, out);
    }
}

// The checker of the "clips" field. Pointers are built from the field itself, so the second track
// of the first clip is reported under "/0/tracks/1".
void CheckClips(const json& j, FieldCheck& out) {
    if (!j.is_array()) return out.Problem("", "expected an array of clips, got " + Describe(j));
    std::vector<std::string> names;
    for (size_t i = 0; i < j.size(); ++i) {
        const json& c = j[i];
        std::string w = "/" + std::to_string(i);
        if (!CheckObject(c, w, {"name", "length", "speed", "loop", "tracks"}, out)) continue;
        if (!c.contains("name") || !c["name"].is_string()) {
            out.Problem(w + "/name", "a clip needs a name");
        } else {
            std::string n = c["name"].get<std::string>();
            if (std::find(names.begin(), names.end(), n) != names.end())
                out.Problem(w + "/name", "duplicate clip name '" + n + "'");
            // Duplicates are added as well, which does no harm to the search: three clips named
            // "run" give a problem for the second and one for the third.
            names.push_back(n);
        }
        CheckValue(c, "length", FieldKind::Float, w, out);
        CheckValue(c, "speed", FieldKind::Float, w, out);
        CheckValue(c, "loop", FieldKind::Bool, w, out);
        // The type is tested again because CheckValue reports a wrong type without stopping, and
        // get<double>() would throw on a string. A length of 0 is allowed.
        if (c.contains("length") && c["length"].is_number() && c["length"].get<double>() < 0)
            out.Problem(w + "/length", "a clip's length cannot be negative");
        // A clip without tracks is valid, and SetClips leaves its track list empty.
        if (!c.contains("tracks")) continue;
        if (!c["tracks"].is_array()) {
            out.Problem(w + "/tracks", "expected an array of tracks, got " + Describe(c["tracks"]));
            continue;
        }
        for (size_t t = 0; t < c["tracks"].size(); ++t)
            CheckTrack(c["tracks"][t], w + "/tracks/" + std::to_string(t), out);
    }
}

Vec3 ToVec3(const json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Builds the clips from JSON that CheckClips has accepted. The name, property, keys and times are
// read without tests, so unchecked data must not get here. The optional fields fall back to a
// length of 1, a speed of 1 and no looping.
void SetClips(ClipPlayer& p, const json& j, const RefResolver&) {
    for (const json& c : j) {
        Clip& clip = p.AddClip(c["name"].get<std::string>(), c.value("length", 1.0f));
        clip.speed = c.value("speed", 1.0f);
        clip.loop = c.value("loop", false);
        // Whatever tracks the clip starts with are dropped, so it ends up with exactly those in
        // the data.
        clip.tracks.clear();
        // value() would copy the whole array; the tracks are only read.
        auto tracks = c.find("tracks");
        if (tracks == c.end()) continue;
        for (const json& t : *tracks) {
            ClipTrack track;
            track.path = t.value("path", "");
            auto it = std::find(Properties().begin(), Properties().end(),
                                t["property"].get<std::string>());
            // The position in the list becomes the enum value: "scale" is found at index 2 and
            // gives ClipProperty(2). A name that is not in the list would give 4, past the last
            // property, which is why the checker insists on a known name.
            track.property = ClipProperty(it - Properties().begin());
            for (const json& k : t["keys"]) {
                ClipKey key;
                key.time = k["time"].get<float>();
                // Only the member that the property uses is filled in; the other keeps the value a
                // new ClipKey has.
                if (track.property == ClipProperty::Active)
                    key.on = k["on"].get<bool>();
                else
                    key.value = ToVec3(k["value"]);
                track.keys.push_back(key);
            }
            clip.tracks.push_back(std::move(track));
        }
    }
}

// The reverse of SetClips. Optional fields are written out even when they hold their defaults, so
// the text can be longer than what was read but sets the same values.
json GetClips(const ClipPlayer& p, const RefNamer&) {
    json out = json::array();
    for (const Clip& c : p.Clips()) {
        json tracks = json::array();
        for (const ClipTrack& t : c.tracks) {
            json keys = json::array();
            for (const ClipKey& k : t.keys) {
                // The same choice between "on" and "value" as in CheckTrack, so that written keys
                // pass the check when they are read back.
                if (t.property == ClipProperty::Active)
                    keys.push_back({{"time", k.time}, {"on", k.on}});
                else
                    keys.push_back(
                        {{"time", k.time}, {"value", {k.value.x, k.value.y, k.value.z}}});
            }
            tracks.push_back(
                {{"path", t.path}, {"property", Properties()[size_t(t.property)]}, {"keys", keys}});
        }
        out.push_back({{"name", c.name},
                       {"length", c.length},
                       {"speed", c.speed},
                       {"loop", c.loop},
                       {"tracks", tracks}});
    }
    return out;
}

json ClipsSchema() {
    json vec3 = KindSchema(FieldKind::Vec3);
    // Only "time" is required, since which of "value" and "on" belongs in a key depends on the
    // track's property. CheckTrack enforces that part.
    json key = {{"type", "object"},
                {"required", {"time"}},
                {"properties",
                 {{"time", {{"type", "number"}}}, {"value", vec3}, {"on", {{"type", "boolean"}}}}},
                {"additionalProperties", false}};
    json track = {{"type", "object"},
                  {"required", {"property", "keys"}},
                  {"properties",
                   {{"path", {{"type", "string"}}},
                    {"property", {{"enum", Properties()}}},
                    {"keys", {{"type", "array"}, {"items", key}}}}},
                  {"additionalProperties", false}};
    json clip = {{"type", "object"},
                 {"required", {"name"}},
                 {"properties",
                  {{"name", {{"type", "string"}}},
                   {"length", {{"type", "number"}, {"minimum", 0}}},
                   {"speed", {{"type", "number"}}},
                   {"loop", {{"type", "boolean"}}},
                   {"tracks", {{"type", "array"}, {"items", track}}}}},
                 {"additionalProperties", false}};
    return {{"type", "array"}, {"items", clip}};
}

// The checker of the "states" field. Only the trigger is required, and it must be unique within
// the list; the other fields may be left out because SetStates has a fallback for each.
void CheckStates(const json& j, FieldCheck& out) {
    if (!j.is_array()) return out.Problem("", "expected an array of states, got " + Describe(j));
    std::vector<std::string> triggers;
    for (size_t i = 0; i < j.size(); ++i) {
        const json& s = j[i];
        std::string w = "/" + std::to_string(i);
        if (!CheckObject(s, w,
                         {"trigger", "kind", "target", "text", "fadeIn", "duration", "fadeOut",
                          "from", "to"},
                         out))
            continue;
        if (!s.contains("trigger") || !s["trigger"].is_string()) {
            out.Problem(w + "/trigger", "a state needs a trigger name");
        } else {
            std::string t = s["trigger"].get<std::string>();
            if (std::find(triggers.begin(), triggers.end(), t) != triggers.end())
                out.Problem(w + "/trigger", "duplicate trigger '" + t + "'");
            triggers.push_back(t);
        }
        CheckValue(s, "kind", FieldKind::Enum, w, out, StateKinds());
        CheckValue(s, "target", FieldKind::String, w, out);
        CheckValue(s, "text", FieldKind::String, w, out);
        for (const char* k : {"fadeIn", "duration", "fadeOut", "from", "to"})
            CheckValue(s, k, FieldKind::Float, w, out);
        // The target is a path below the animator's own object, so it is handed on to be looked up
        // once the tree is known. An empty or missing target is not looked up.
        if (s.contains("target") && s["target"].is_string() &&
            !s["target"].get<std::string>().empty())
            out.NeedChild(w + "/target", s["target"].get<std::string>());
    }
}

void SetStates(Animator& a, const json& j, const RefResolver&) {
    // The list is replaced, not extended, so setting the field twice does not double the states.
    a.states.clear();
    for (const json& s : j) {
        AnimatorState st;
        st.trigger = s["trigger"].get<std::string>();
        // A missing kind means a message. Any text other than "fade" would also give a message, so
        // an unknown kind has to be caught by CheckStates.
        st.kind = s.value("kind", "message") == "fade" ? AnimatorState::Kind::Fade
                                                       : AnimatorState::Kind::Message;
        st.target = s.value("target", "");
        st.text = s.value("text", "");
        // The fallback is the value a new AnimatorState already holds, so the default timings and
        // levels are kept in that type alone and not repeated here.
        st.fadeIn = s.value("fadeIn", st.fadeIn);
        st.duration = s.value("duration", st.duration);
        st.fadeOut = s.value("fadeOut", st.fadeOut);
        st.from = s.value("from", st.from);
        st.to = s.value("to", st.to);
        a.states.push_back(std::move(st));
    }
}

json GetStates(const Animator& a, const RefNamer&) {
    json out = json::array();
    // The kind is written as its name, and an empty target or text as "", which CheckStates
    // accepts when the result is read again.
    for (const AnimatorState& s : a.states)
        out.push_back({{"trigger", s.trigger},
                       {"kind", StateKinds()[size_t(s.kind)]},
                       {"target", s.target},
                       {"text", s.text},
                       {"fadeIn", s.fadeIn},
                       {"duration", s.duration},
                       {"fadeOut", s.fadeOut},
                       {"from", s.from},
                       {"to", s.to}});
    return out;
}

json StatesSchema() {
    json n = {{"type", "number"}};
    // These property names repeat the list in CheckStates, and both refuse others, so a new field
    // has to be added in both places as well as in SetStates and GetStates.
    json state = {{"type", "object"},
                  {"required", {"trigger"}},
                  {"properties",
                   {{"trigger", {{"type", "string"}}},
                    {"kind", {{"enum", StateKinds()}}},
                    {"target", {{"type", "string"}}},
                    {"text", {{"type", "string"}}},
                    {"fadeIn", n},
                    {"duration", n},
                    {"fadeOut", n},
                    {"from", n},
                    {"to", n}}},
                  {"additionalProperties", false}};
    return {{"type", "array"}, {"items", state}};
}

void DescribeClipPlayer(ComponentBuilder<ClipPlayer>& c) {
    c.Help("plays named clips of keyframes on the object and its descendants");
    // RegisterComponent records no default value for a custom field. The default of playOnCreate
    // is read from a newly made ClipPlayer.
    c.Custom("clips", ClipsSchema(), &CheckClips, &SetClips, &GetClips);
    c.Field("playOnCreate", &ClipPlayer::playOnCreate);
}

void DescribeAnimator(ComponentBuilder<Animator>& c) {
    c.Help("plays a message or a fade when a trigger is set");
    c.Custom("states", StatesSchema(), &CheckStates, &SetStates, &GetStates);
    c.Field("playOnCreate", &Animator::playOnCreate);
}

}  // namespace

// The names given here are the ones level data uses. RegisterComponent also lists a class's
// kTypeName as an accepted type where it differs, and puts an "enabled" field ahead of those
// described above.
void RegisterAnimationKinds() {
    RegisterComponent<ClipPlayer>("clip_player", &DescribeClipPlayer);
    RegisterComponent<Animator>("animator", &DescribeAnimator);
}

}  // namespace gloam
