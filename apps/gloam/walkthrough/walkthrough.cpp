/*
 * Turns the JSON text of a walkthrough into a checked list of steps, and turns steps and
 * conditions back into short lines for messages. Read loads a file and hands its text to Parse,
 * which parses the JSON and lets a Reader work down from the top object to the steps, their bodies
 * and their conditions. The Reader's methods fill an out parameter, or add a problem with its JSON
 * pointer and return false, which passes straight up to the step. The caller gets a walkthrough
 * only when no step failed. Describe relies on what the Reader has checked, such as a goal in each
 * go step.
 */
#include "walkthrough/walkthrough.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/services/content.h"
#include "engine/services/json_file.h"

namespace gloam::walkthrough {
namespace {

using nlohmann::json;

// The outermost condition has depth 0 and the test is depth > 16, so 17 levels pass and the 18th
// is refused.
constexpr int kMaxConditionDepth = 16;  // all/not nest; a file cannot exhaust the stack

// Holds the caller's problem list by reference, so a Reader must not outlive that list.
struct Reader {
    std::string file;
    std::vector<Problem>& problems;

    // The result is always false, so a check can report and leave in one statement. An empty
    // pointer, meaning the whole document, is written as "/".
    bool Fail(const std::string& pointer, const std::string& message) {
        problems.push_back({file, pointer.empty() ? "/" : pointer, message});
        return false;
    }

    bool Point(const json& v, const std::string& at, Vec2& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return Fail(at, "expected a point [x, z]");
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }

    // The range is tested on the double, before it is narrowed to float. Both ends are allowed, so
    // a caller that cannot take 0 has to refuse it itself, as ReadStep does for timeouts.
    bool Seconds(const json& v, const std::string& at, float& out) {
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 3600)
            return Fail(at, "expected seconds from 0 to 3600");
        out = v.get<float>();
        return true;
    }

    bool Text(const json& v, const std::string& at, std::string& out) {
        if (!v.is_string() || v.get<std::string>().empty())
            return Fail(at, "expected a non-empty text");
        out = v.get<std::string>();
        return true;
    }

    // Booleans become 1 or 0, so a condition holds one type of value: "is": true is stored as 1,
    // the same as "is": 1.
    bool Value(const json& v, const std::string& at, double& out) {
        if (v.is_boolean()) return out = v.get<bool>() ? 1 : 0, true;
        if (v.is_number()) return out = v.get<double>(), true;
        return Fail(at, "expected true, false or a number");
    }

    // Recursive: all and not read each nested condition into a new entry of c.parts, one depth
    // further down. On failure c may be left half filled; Top then drops the step that holds it.
    bool ReadCondition(const json& v, const std::string& at, Condition& c, int depth) {
        c.pointer = at;
        if (depth > kMaxConditionDepth) return Fail(at, "conditions nest too deeply");
        if (!v.is_object() || v.empty()) return Fail(at, "expected a condition object");
        static const std::vector<std::pair<const char*, Condition::Kind>> kinds{
            {"scene", Condition::Kind::Scene},   {"shown", Condition::Kind::Shown},
            {"hidden", Condition::Kind::Hidden}, {"flag", Condition::Kind::Flag},
            {"pref", Condition::Kind::Pref},     {"log", Condition::Kind::Log},
            {"all", Condition::Kind::All},       {"not", Condition::Kind::Not}};
        const char* found = nullptr;
        // Runs through the whole table even after a match, so a second kind in the same object is
        // reported: {"shown": "A", "hidden": "B"} fails when it reaches hidden.
        for (auto& [name, kind] : kinds)
            if (v.contains(name)) {
                if (found)
                    return Fail(at, std::string("a condition has one of its kinds, not both '") +
                                        found + "' and '" + name + "'");
                found = name;
                c.kind = kind;
            }
        if (!found)
            return Fail(at, "unknown condition (scene, shown, hidden, flag, pref, log, all, not)");
        bool valued = c.kind == Condition::Kind::Flag || c.kind == Condition::Kind::Pref;
        // A misspelt key is an error instead of being passed over. The same goes for "is" beside a
        // kind that takes no value: {"log": "x", "is": 1} fails at its "/is".
        for (auto& [key, _] : v.items())
            if (key != found && !(valued && key == "is"))
                return Fail(at + "/" + key, "unknown key '" + key + "'");
        // v is const, and nlohmann's const operator[] must not be given a missing key. found is
        // known to be there; "is" gets its own contains test further down before it is read.
        const json& body = v[found];
        std::string bodyAt = at + "/" + found;
        switch (c.kind) {
            case Condition::Kind::Scene:
                // Read as an int first, 4294967297 would pass as 1.
                if (!body.is_number_integer() || body.get<long long>() < 0 ||
                    (body.is_number_unsigned() ? body.get<unsigned long long>() > INT32_MAX
                                               : body.get<long long>() > INT32_MAX))
                    return Fail(bodyAt, "expected a build index from 0 to 2147483647");
                c.scene = body.get<int>();
                return true;
            case Condition::Kind::Shown:
            case Condition::Kind::Hidden:
            case Condition::Kind::Log:
                return Text(body, bodyAt, c.path);
            case Condition::Kind::Flag:
            case Condition::Kind::Pref:
                if (!Text(body, bodyAt, c.path)) return false;
                if (c.kind == Condition::Kind::Flag && c.path.find('.') == std::string::npos)
                    return Fail(bodyAt, "expected Class.Name");
                if (!v.contains("is")) return Fail(at, "'" + std::string(found) + "' needs 'is'");
                return Value(v["is"], at + "/is", c.value);
            case Condition::Kind::All: {
                if (!body.is_array() || body.empty()) return Fail(bodyAt, "expected conditions");
                for (size_t i = 0; i < body.size(); ++i) {
                    // The reference from back() is used only while this part is read, because the
                    // next emplace_back may move the vector's storage.
                    c.parts.emplace_back();
                    if (!ReadCondition(body[i], bodyAt + "/" + std::to_string(i), c.parts.back(),
                                       depth + 1))
                        return false;
                }
                return true;
            }
            case Condition::Kind::Not:
                // Exactly one part, which Describe fetches with parts.at(0).
                c.parts.emplace_back();
                return ReadCondition(body, bodyAt, c.parts.back(), depth + 1);
        }
        return false;
    }

    bool ReadPress(const json& v, const std::string& at, PressTarget& p) {
        if (!v.is_object() || v.size() != 1)
            return Fail(
                at, "expected one of {\"handler\": ...}, {\"caption\": ...}, {\"button\": ...}");
        // The size test above makes begin() valid to dereference, and means there is no second key
        // left unchecked.
        auto [key, value] = *v.items().begin();
        if (key == "handler") {
            p.by = PressTarget::By::Handler;
            if (!Text(value, at + "/handler", p.text)) return false;
            // Drops the optional object prefix. Without a colon find gives npos, and npos + 1
            // wraps to 0, so the whole text is kept: "Door:OpenDoor.OnPress" and
            // "OpenDoor.OnPress" both leave "OpenDoor.OnPress".
            std::string h = p.text.substr(p.text.find(':') + 1);
            // The search for a dot has to come first: "Door:" leaves h empty, and front() or
            // back() of an empty string is undefined.
            if (h.find('.') == std::string::npos || h.front() == '.' || h.back() == '.')
                return Fail(at + "/handler", "expected Class.Handler or Object:Class.Handler");
            return true;
        }
        if (key == "caption")
            return p.by = PressTarget::By::Caption, Text(value, at + "/caption", p.text);
        if (key == "button")
            return p.by = PressTarget::By::Button, Text(value, at + "/button", p.text);
        return Fail(at + "/" + key, "unknown key '" + key + "' (handler, caption, button)");
    }

    // Points are stored in walking order with the goal last, where Describe looks for it. Through
    // [[0, 1], [2, 3]] and go [4, 5] give three points ending in (4, 5); an empty or absent
    // through leaves the goal alone.
    bool ReadGo(const json& step, const std::string& at, Step& s) {
        s.kind = Step::Kind::Go;
        // Replaces the 10 seconds a Step starts with. ReadStep reads the file's own timeout
        // afterwards, so that one wins.
        s.timeout = 20;
        if (step.contains("through")) {
            const json& t = step["through"];
            if (!t.is_array()) return Fail(at + "/through", "expected a list of points");
            for (size_t i = 0; i < t.size(); ++i) {
                Vec2 p;
                if (!Point(t[i], at + "/through/" + std::to_string(i), p)) return false;
                s.points.push_back(p);
            }
        }
        Vec2 goal;
        if (!Point(step["go"], at + "/go", goal)) return false;
        s.points.push_back(goal);
        // When the key is absent the step keeps the 0.3 from Step's initialiser.
        if (step.contains("within")) {
            const json& w = step["within"];
            if (!w.is_number() || w.get<double>() < 0.05 || w.get<double>() > 5)
                return Fail(at + "/within", "expected metres from 0.05 to 5");
            s.within = w.get<float>();
        }
        return true;
    }

    // kind is a key ReadStep has already found in the step, so step[kind] exists. Each branch sets
    // s.kind, and some a default timeout, both of which ReadStep uses next.
    bool ReadBody(const json& step, const std::string& at, const std::string& kind, Step& s) {
        const json& v = step[kind];
        std::string vAt = at + "/" + kind;
        if (kind == "go") return ReadGo(step, at, s);
        if (kind == "face") {
            s.kind = Step::Kind::Face;
            s.timeout = 5;
            // A string names an object, anything else must be a point, so a step that passes has
            // just one of faceObject and facePoint. Describe tells them apart by facePoint.
            if (v.is_string()) return Text(v, vAt, s.faceObject);
            Vec2 p;
            if (!Point(v, vAt, p)) return false;
            s.facePoint = p;
            return true;
        }
        if (kind == "press") return s.kind = Step::Kind::Press, ReadPress(v, vAt, s.press);
        if (kind == "wait") {
            s.kind = Step::Kind::Wait;
            if (v.is_number()) {
                if (!Seconds(v, vAt, s.seconds)) return false;
                // The default timeout has to outlast the wait itself: a wait of 12 gets 13, where
                // the usual 10 would end too early.
                s.timeout = s.seconds + 1;
                return true;
            }
            if (!v.is_object() || !v.contains("until") || v.size() != 1)
                return Fail(vAt, "expected seconds or {\"until\": condition}");
            // The Condition must exist before ReadCondition can fill it through a reference.
            // Describe also takes a set until as the sign that this wait is not a timed one.
            s.until.emplace();
            return ReadCondition(v["until"], vAt + "/until", *s.until, 0);
        }
        if (kind == "expect") {
            s.kind = Step::Kind::Expect;
            s.until.emplace();
            return ReadCondition(v, vAt, *s.until, 0);
        }
        if (kind == "key") {
            s.kind = Step::Kind::Key;
            std::string name;
            if (!Text(v, vAt, name)) return false;
            auto k = KeyByName(name);
            // The names in this message repeat the table in KeyByName, so a new key belongs in
            // both.
            if (!k) return Fail(vAt, "unknown key '" + name + "' (Escape, F, Enter, E, Space)");
            s.key = *k;
            return true;
        }
        // Ad is what remains of ReadStep's kinds, so it has no test of its own. A kind added to
        // kKinds needs a branch above this line, or it would be read as an ad.
        s.kind = Step::Kind::Ad;
        s.timeout = 30;
        if (v == "watch" || v == "skip") return s.watchAd = v == "watch", true;
        return Fail(vAt, "expected \"watch\" or \"skip\"");
    }

    bool ReadStep(const json& step, const std::string& at, Step& s) {
        s.pointer = at;
        if (!step.is_object()) return Fail(at, "expected a step object");
        static const std::vector<std::string> kKinds{"go",     "face", "press", "wait",
                                                     "expect", "key",  "ad"};
        std::string kind;
        for (const std::string& k : kKinds)
            if (step.contains(k)) {
                if (!kind.empty())
                    return Fail(at, "a step does one thing: both '" + kind + "' and '" + k + "'");
                kind = k;
            }
        if (kind.empty())
            return Fail(at, "a step needs one of go, face, press, wait, expect, key, ad");
        // Through and within belong to go alone; within on a face step is reported as unknown.
        for (auto& [key, _] : step.items()) {
            bool known = key == kind || key == "note" || key == "timeout" ||
                         (kind == "go" && (key == "through" || key == "within"));
            if (!known) return Fail(at + "/" + key, "unknown key '" + key + "'");
        }
        // The body comes first because it sets s.kind, which the timeout check needs, and the
        // kind's default timeout, which an explicit one replaces: "timeout": 45 on a go step turns
        // 20 into 45.
        if (!ReadBody(step, at, kind, s)) return false;
        if (step.contains("note") && !Text(step["note"], at + "/note", s.note)) return false;
        if (step.contains("timeout")) {
            if (s.kind == Step::Kind::Expect || s.kind == Step::Kind::Key)
                return Fail(at + "/timeout", "'" + kind + "' happens at once; it has no timeout");
            if (!Seconds(step["timeout"], at + "/timeout", s.timeout)) return false;
            // Seconds lets 0 through because a wait of 0 is allowed, but a timeout has to be
            // longer.
            if (s.timeout <= 0) return Fail(at + "/timeout", "expected more than 0 seconds");
        }
        return true;
    }

    std::optional<Walkthrough> Top(const json& doc) {
        // Fail's bool cannot become an optional Walkthrough, so the comma drops it and returns
        // nullopt.
        if (!doc.is_object()) return Fail("", "expected an object with 'steps'"), std::nullopt;
        Walkthrough w;
        w.file = file;
        for (auto& [key, _] : doc.items())
            if (key != "steps" && key != "description")
                return Fail("/" + key, "unknown key '" + key + "'"), std::nullopt;
        if (doc.contains("description") && !Text(doc["description"], "/description", w.description))
            return std::nullopt;
        if (!doc.contains("steps") || !doc["steps"].is_array() || doc["steps"].empty())
            return Fail("/steps", "expected a list of at least one step"), std::nullopt;
        const json& steps = doc["steps"];
        // A failed step does not end the loop, so one pass reports the first problem of each bad
        // step. The walkthrough is still refused as a whole, since its list would otherwise have
        // gaps.
        bool ok = true;
        for (size_t i = 0; i < steps.size(); ++i) {
            Step s;
            if (ReadStep(steps[i], "/steps/" + std::to_string(i), s))
                w.steps.push_back(std::move(s));
            else
                ok = false;
        }
        if (!ok) return std::nullopt;
        return w;
    }
};

// One decimal is enough for messages: 1 prints as "1.0", which is also how a flag asked to be true
// appears. snprintf cuts a huge value to fit the buffer instead of writing past it.
std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

}  // namespace

std::optional<Walkthrough> Parse(const std::string& file, const std::string& text,
                                 std::vector<Problem>& problems) {
    // The Reader appends to the caller's list, so problems from several files can gather in one
    // vector.
    Reader r{file, problems};
    json doc;
    JsonError error;
    if (!ParseJsonText(text, file, doc, error)) {
        r.Fail("", error.Message());
        return std::nullopt;
    }
    return r.Top(doc);
}

std::optional<Walkthrough> Read(const std::string& path, std::vector<Problem>& problems,
                                const std::string& contentDir) {
    // An empty why means there is no objection; without a contentDir the check is skipped. The
    // same string then receives the reason if reading fails.
    std::string why = contentDir.empty() ? "" : OutsideContent(contentDir, path);
    if (!why.empty()) {
        problems.push_back({path, "/", why});
        return std::nullopt;
    }
    std::string text;
    if (ReadWholeFile(path, FileKinds::Walkthrough, text, &why) != ReadResult::Read) {
        problems.push_back({path, "/", "cannot be read (" + why + ")"});
        return std::nullopt;
    }
    return Parse(path, text, problems);
}

// Names match exactly, case included: "Space" is found, "space" gives nullopt.
std::optional<Key> KeyByName(const std::string& name) {
    static const std::vector<std::pair<std::string, Key>> keys{{"Escape", Key::Escape},
                                                               {"F", Key::F},
                                                               {"Enter", Key::Enter},
                                                               {"E", Key::E},
                                                               {"Space", Key::Space}};
    for (auto& [n, k] : keys)
        if (n == name) return k;
    return std::nullopt;
}

// Nested conditions are described by recursion, so an all of scene 1 and a not of shown
// HUD/KeyPrompt reads "all of (scene 1, not shown HUD/KeyPrompt)".
std::string Describe(const Condition& c) {
    switch (c.kind) {
        case Condition::Kind::Scene:
            return "scene " + std::to_string(c.scene);
        case Condition::Kind::Shown:
            return "shown " + c.path;
        case Condition::Kind::Hidden:
            return "hidden " + c.path;
        case Condition::Kind::Flag:
            return "flag " + c.path + " is " + Num(c.value);
        case Condition::Kind::Pref:
            return "pref " + c.path + " is " + Num(c.value);
        case Condition::Kind::Log:
            return "log \"" + c.path + "\"";
        case Condition::Kind::All: {
            std::string s = "all of (";
            for (size_t i = 0; i < c.parts.size(); ++i) s += (i ? ", " : "") + Describe(c.parts[i]);
            return s + ")";
        }
        case Condition::Kind::Not:
            return "not " + Describe(c.parts.at(0));
    }
    return "?";
}

// Expects a step as the Reader leaves it: a go step without points or an expect step without until
// would be undefined behaviour here.
std::string Describe(const Step& s) {
    switch (s.kind) {
        case Step::Kind::Go:
            // The y of a Vec2 holds the world's z, as points are read as [x, z].
            return "go (" + Num(s.points.back().x) + ", " + Num(s.points.back().y) + ")";
        case Step::Kind::Face:
            return s.facePoint ? "face (" + Num(s.facePoint->x) + ", " + Num(s.facePoint->y) + ")"
                               : "face " + s.faceObject;
        case Step::Kind::Press: {
            // Indexed by the value of PressTarget::By, so the names must keep the order of that
            // enum: Caption is 1 and gives "caption".
            static const char* by[] = {"handler", "caption", "button"};
            return std::string("press ") + by[int(s.press.by)] + " " + s.press.text;
        }
        case Step::Kind::Wait:
            return s.until ? "wait until " + Describe(*s.until) : "wait " + Num(s.seconds) + " s";
        case Step::Kind::Expect:
            return "expect " + Describe(*s.until);
        case Step::Kind::Key:
            return "key";
        case Step::Kind::Ad:
            return s.watchAd ? "watch the ad" : "skip the ad";
    }
    return "?";
}

}  // namespace gloam::walkthrough
