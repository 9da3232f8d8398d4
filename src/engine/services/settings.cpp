/*
 * Turns a JSON settings file into a GameSettings that is complete whatever the file holds: the
 * defaults go in first and each valid value replaces one. CheckSettings and CheckSettingsText
 * differ in where the text comes from and share the value tests; ReadSettings passes the problem
 * line on as a warning. The settings in use are one process-wide value without a lock, installed
 * by UseSettings or read by CurrentSettings when first asked for.
 */
#include "engine/services/settings.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/services/content.h"
#include "engine/services/json_file.h"
#include "platform/settings.h"

namespace gloam {
namespace {

std::optional<GameSettings> gSettings;
std::string gPath;

bool IsGameId(const std::string& s) {
    if (s.size() != 7) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsStoreLink(const std::string& s) {
    constexpr std::string_view kScheme = "https://";
    if (s.size() <= kScheme.size() || s.compare(0, kScheme.size(), kScheme) != 0) return false;
    // Read as unsigned char so that bytes of 0x80 and above, negative where char is signed, are
    // not caught by the test for spaces and control characters.
    for (unsigned char c : s)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    return true;
}

// `out` must already hold the defaults. Both values are tested even when the first fails, giving
// one line such as: settings.json: "adsGameId" is missing; "storeLink" must be an https link.
std::string CheckSettingsValue(const std::string& path, const nlohmann::json& j,
                               GameSettings& out) {
    if (!j.is_object()) return path + ": holds " + std::string(j.type_name()) + ", not an object";
    std::string problems;
    auto note = [&](const std::string& p) { problems += (problems.empty() ? "" : "; ") + p; };
    auto read = [&](const char* key, std::string& into, bool (*valid)(const std::string&),
                    const char* what) {
        auto it = j.find(key);
        if (it == j.end()) return note(std::string("\"") + key + "\" is missing");
        // The type is tested first because get<std::string> throws on a number: 4839217 without
        // quotes becomes a problem line and not an exception.
        if (!it->is_string() || !valid(it->get<std::string>()))
            return note(std::string("\"") + key + "\" must be " + what);
        into = it->get<std::string>();
    };
    read("adsGameId", out.adsGameId, &IsGameId, "a text of 7 decimal digits");
    read("storeLink", out.storeLink, &IsStoreLink, "an https link");
    return problems.empty() ? problems : path + ": " + problems;
}

}  // namespace

GameSettings DefaultSettings() {
    return {"4839217", "https://store.example.com/gloam-full-edition"};
}

std::string SettingsPath() {
    return gPath.empty() ? ContentDir() + "/settings.json" : gPath;
}

// Settings already in use stay as they are; the path matters to the next read that asks
// SettingsPath.
void SetSettingsPath(std::string path) {
    gPath = std::move(path);
}

std::string CheckSettings(const std::string& path, GameSettings& out) {
    out = DefaultSettings();
    nlohmann::json j;
    JsonError error;
    if (!ParseJsonFile(path, FileKinds::Settings, j, error)) return error.Line();
    return CheckSettingsValue(path, j, out);
}

std::string CheckSettingsText(const std::string& path, std::string_view text, GameSettings& out) {
    out = DefaultSettings();
    nlohmann::json j;
    JsonError error;
    if (!ParseJsonText(text, path, j, error)) return error.Line();
    return CheckSettingsValue(path, j, out);
}

GameSettings ReadSettings(const std::string& path,
                          const std::function<void(const std::string&)>& warn) {
    GameSettings out;
    std::string problem = CheckSettings(path, out);
    if (!problem.empty())
        warn("SETTINGS: " + problem +
             "; the built-in value is used for each value it lacks (ads "
             "game id " +
             DefaultSettings().adsGameId + ", store link " + DefaultSettings().storeLink + ")");
    return out;
}

void UseSettings(GameSettings settings) {
    gSettings = std::move(settings);
}

// The result is kept even when the file failed, so the warning comes once. The reference is to the
// shared value, which a later UseSettings overwrites; copy a string that must not change.
const GameSettings& CurrentSettings() {
    if (!gSettings)
        gSettings = ReadSettings(
            SettingsPath(), [](const std::string& w) { std::fprintf(stderr, "%s\n", w.c_str()); });
    return *gSettings;
}

namespace Settings {
const std::string& AdsGameId() {
    return CurrentSettings().adsGameId;
}
const std::string& StoreLink() {
    return CurrentSettings().storeLink;
}
}  // namespace Settings

}  // namespace gloam
