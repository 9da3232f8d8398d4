/*
 * Keeps integer and float preferences in memory and mirrors them in a JSON file. Open reads the
 * file through ReadPrefsText, which tests each entry's form and then its kind, so a key has to be
 * declared before Open for its kind to be tested there. Load acts on the problems found: it sets
 * the file aside, warns, and marks the store for rewriting when only single entries were bad. The
 * setters change memory and raise the dirty flag; Flush writes the whole map and lowers the flag
 * once the write succeeds.
 */
#include "engine/services/prefs_store.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/services/json_file.h"
#include "engine/services/player_settings.h"
#include "platform/files.h"

namespace gloam {
namespace fs = std::filesystem;

// Writes the last changes. A failure here can still call the warning function, so whatever that
// function refers to has to outlive the store.
PrefsStore::~PrefsStore() {
    Flush();
}

// Values not yet flushed from an earlier folder are dropped here, so call Flush before opening
// another. The flags are cleared ahead of Load because Load itself may mark the store dirty.
void PrefsStore::Open(const std::string& dir, Warn warn) {
    dir_ = dir;
    path_ = (fs::path(dir) / "prefs.json").string();
    warn_ = std::move(warn);
    values_.clear();
    dirty_ = false;
    writeWarned_ = false;
    Load();
}

namespace {

constexpr size_t kDamagedCopiesKept = 3;
const std::string kDamaged = ".damaged-";

// The values of the file: each {"int": n} with n a 32-bit integer or {"float": x}
// with x a 32-bit float.
std::optional<std::variant<int, float>> Entry(const nlohmann::json& v) {
    if (!v.is_object() || v.size() != 1) return std::nullopt;
    if (auto it = v.find("int"); it != v.end()) {
        if (!it->is_number_integer()) return std::nullopt;
        // Non-negative numbers are parsed as unsigned, and one above the signed 64-bit range would
        // wrap on the read below: 18446744073709551615 would come out as -1 and pass the range
        // test.
        if (it->is_number_unsigned() && it->get<unsigned long long>() > INT32_MAX)
            return std::nullopt;
        long long n = it->get<long long>();
        if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        return int(n);
    }
    if (auto it = v.find("float"); it != v.end()) {
        if (!it->is_number()) return std::nullopt;
        double d = it->get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return std::nullopt;
        return float(d);
    }
    return std::nullopt;
}

// A value of the other kind, when it becomes one of `kind` without change:
// {"float": 12.0} for an int key, {"int": 408} for a float key.
std::optional<std::variant<int, float>> Exactly(const nlohmann::json& v, PrefsKind kind) {
    // `v` has passed Entry, so its single member is a number. The double comes from the JSON and
    // not from the float Entry made: 16777217.0 gives the int 16777217, though a float would hold
    // 16777216. 12.5 is refused.
    if (kind == PrefsKind::Int) {
        double d = v.begin()->get<double>();
        if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return std::nullopt;
        return int(d);
    }
    int n = v.begin()->get<int>();
    if (double(float(n)) != double(n)) return std::nullopt;
    return float(n);
}

std::map<std::string, PrefsKind, std::less<>>& Declared() {
    static std::map<std::string, PrefsKind, std::less<>> kinds;
    return kinds;
}

// The number after `prefix`, or -1 when the name starts otherwise or has anything but digits after
// it: "prefs.json.damaged-1700" gives 1700 and "prefs.json.damaged-17x" gives -1.
long long Stamp(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    long long n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        // The size is tested before the multiplication, so n * 10 + 9 still fits in 64 bits.
        if (name[i] < '0' || name[i] > '9' || n > (INT64_MAX - 9) / 10) return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

}  // namespace

// A later declaration of a key replaces the earlier one. It changes nothing for a player setting's
// key, which DeclaredPrefsKind looks up first and reports as a float.
void DeclarePrefsKind(std::string_view key, PrefsKind kind) {
    Declared().insert_or_assign(std::string(key), kind);
}

std::optional<PrefsKind> DeclaredPrefsKind(std::string_view key) {
    if (FindSetting(key)) return PrefsKind::Float;
    auto it = Declared().find(key);
    if (it == Declared().end()) return std::nullopt;
    return it->second;
}

// A problem of the whole file is returned alone and with an empty key, which Load looks for in the
// first problem; `values` is then left empty.
std::vector<PrefsProblem> ReadPrefsText(const std::string& path, std::string_view text,
                                        PrefsValues& values) {
    values.clear();
    nlohmann::json j;
    JsonError error;
    if (!ParseJsonText(text, path, j, error)) return {{"", error.Message()}};
    auto format = j.is_object() ? j.find("format") : j.end();
    if (format == j.end() || *format != "gloam-prefs")
        return {{"", "not a preferences file (an object with \"format\": \"gloam-prefs\")"}};
    auto all = j.find("values");
    if (all == j.end() || !all->is_object())
        return {{"", "\"values\" is missing or not an object"}};
    std::vector<PrefsProblem> bad;
    for (auto& [key, v] : all->items()) {
        auto e = Entry(v);
        if (!e) {
            bad.push_back({key, "value \"" + key + "\" is not {\"int\": n} or {\"float\": x}"});
            continue;
        }
        auto kind = DeclaredPrefsKind(key);
        bool isInt = std::holds_alternative<int>(*e);
        // An undeclared key takes either kind and a declared one its own; what is left goes on to
        // conversion.
        if (!kind || isInt == (*kind == PrefsKind::Int)) {
            values[key] = *e;
            continue;
        }
        // The game would read the key as never written and later write over it.
        std::string what = "value \"" + key + "\" is " + v.dump() + ", but \"" + key + "\" holds " +
                           (isInt ? "a float" : "an int");
        auto kept = Exactly(v, *kind);
        if (!kept) {
            bad.push_back({key, what});
            continue;
        }
        values[key] = *kept;
        // Reported although it was kept: {"float": 12.0} under an int key is stored as 12 and read
        // as {"int":12}. The report is also what makes Load rewrite the file in the right kind.
        nlohmann::json as = std::holds_alternative<int>(*kept)
                                ? nlohmann::json{{"int", std::get<int>(*kept)}}
                                : nlohmann::json{{"float", double(std::get<float>(*kept))}};
        bad.push_back({key, what + "; it is read as " + as.dump(), true});
    }
    return bad;
}

void PrefsStore::Load() {
    // A writer killed between creating its temporary file and renaming it leaves one behind.
    RemoveDeadWritersFiles(path_);
    std::string text, why;
    ReadResult read = ReadWholeFile(path_, FileKinds::Preferences, text, &why);
    if (read == ReadResult::Missing) return;
    std::vector<PrefsProblem> problems;
    if (read == ReadResult::Refused)
        problems.push_back({"", why});
    else if (read != ReadResult::Read)
        problems.push_back({"", "cannot be read: " + why});
    else
        problems = ReadPrefsText(path_, text, values_);
    if (problems.empty()) return;
    bool whole = problems.front().key.empty();
    // Bad entries leave good ones to write back, so the file is copied and stays in place until
    // the next flush; an unusable one is moved away.
    std::string aside = SetAside(!whole);
    if (whole) {
        values_.clear();
        if (warn_)
            warn_("PREFS: " + path_ + " is damaged (" + problems.front().what +
                  "); it was moved to " + aside + " and defaults are used");
        return;
    }
    for (auto& p : problems)
        if (warn_)
            warn_("PREFS: " + path_ + ": " + p.what +
                  (p.kept ? "" : "; it was dropped and its default is used") +
                  " (the file as it was is kept in " + aside + ")");
    dirty_ = true;  // the valid values replace the file at the next flush
}

// Moves (or copies, when the valid values stay) the file aside and keeps the
// newest few such copies.
std::string PrefsStore::SetAside(bool copy) {
    std::error_code ec;
    auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    std::string aside = path_ + kDamaged + std::to_string(stamp);
    std::string text, why;
    if (!copy)
        fs::rename(path_, aside, ec);  // a link or a pipe moves as itself
    else if (ReadWholeFile(path_, FileKinds::Preferences, text, &why) != ReadResult::Read ||
             !WriteWholeFile(aside,
                             {Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size())},
                             &why, FileAccess::Private))
        aside = "(nowhere: " + why + ")";
    // Turned into text now, because the listing and the removals below reuse `ec`. A failure to
    // keep the file ends up in the warning and stops nothing.
    if (ec) aside = "(nowhere: " + ec.message() + ")";
    std::vector<std::pair<long long, fs::path>> copies;
    for (auto& e : fs::directory_iterator(dir_, ec)) {
        long long n = Stamp(e.path().filename().string(), "prefs.json" + kDamaged);
        if (n >= 0) copies.emplace_back(n, e.path());
    }
    // Reverse iterators sort the newest first: stamps 1 to 5 become 5, 4, 3, 2, 1 and the loop
    // removes 2 and 1.
    std::sort(copies.rbegin(), copies.rend());
    for (size_t i = kDamagedCopiesKept; i < copies.size(); ++i) fs::remove(copies[i].second, ec);
    return aside;
}

// False for a missing key and for one holding a float; `out` is then untouched, so a caller can
// put its default there first.
bool PrefsStore::GetInt(std::string_view key, int& out) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return false;
    out = std::get<int>(it->second);
    return true;
}

bool PrefsStore::GetFloat(std::string_view key, float& out) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return false;
    out = std::get<float>(it->second);
    return true;
}

void PrefsStore::SetInt(std::string_view key, int v) {
    auto it = values_.find(key);
    // Variants are equal only when their kinds match too, so int 1 over float 1.0 counts as a
    // change, while storing the same value again causes no write.
    if (it != values_.end() && it->second == std::variant<int, float>(v)) return;
    values_.insert_or_assign(std::string(key), v);
    dirty_ = true;
}

void PrefsStore::SetFloat(std::string_view key, float v) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == std::variant<int, float>(v)) return;
    values_.insert_or_assign(std::string(key), v);
    dirty_ = true;
}

void PrefsStore::Flush() {
    if (!dirty_ || path_.empty()) return;
    nlohmann::json j;
    j["format"] = "gloam-prefs";
    j["version"] = 1;
    j["values"] = nlohmann::json::object();
    // Widening a float to double is exact, so the value survives the round trip: 0.1f is written
    // as 0.10000000149011612 and reads back as 0.1f.
    for (auto& [k, v] : values_) {
        if (std::holds_alternative<int>(v))
            j["values"][k] = {{"int", std::get<int>(v)}};
        else
            j["values"][k] = {{"float", double(std::get<float>(v))}};
    }
    std::string text = j.dump(1) + "\n";
    std::string error;
    bool ok =
        CreateDirectories(dir_, &error, FileAccess::Private) &&
        WriteWholeFile(path_, {Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size())},
                       &error, FileAccess::Private);
    if (ok) {
        dirty_ = false;
        writeWarned_ = false;
        return;
    }
    // One warning covers a run of failures; a successful write resets the flag, so a later failure
    // is told again.
    if (!writeWarned_ && warn_)
        warn_("PREFS: cannot write " + path_ + "; preferences are kept in memory for this run");
    writeWarned_ = true;
    // Stay dirty: a later flush may succeed once the directory is writable.
}

}  // namespace gloam
