#pragma once
// Reading data/settings.json. Problems are reported in one warning and the
// built-in default stands in for each value that is missing or wrong.

#include <functional>
#include <string>
#include <string_view>

namespace gloam {

struct GameSettings {
    std::string adsGameId;
    std::string storeLink;
};

GameSettings DefaultSettings();
// settings.json in the data folder the build was configured with, unless
// another file was chosen.
std::string SettingsPath();
// Chooses the settings file that worlds read from now on; empty: the default.
void SetSettingsPath(std::string path);
// Reads a settings file into `out` (defaults where it fails); returns its
// problems as one line naming the file, empty when there are none.
std::string CheckSettings(const std::string& path, GameSettings& out);
// The same for a file's text; `path` names it.
std::string CheckSettingsText(const std::string& path, std::string_view text, GameSettings& out);
// Reads a settings file; `warn` is called at most once.
GameSettings ReadSettings(const std::string& path,
                          const std::function<void(const std::string&)>& warn);
// The settings scripts read from now on.
void UseSettings(GameSettings settings);
// The settings in use; read from the default path on first use if nothing
// installed any (tools that describe scripts without a world).
const GameSettings& CurrentSettings();

}  // namespace gloam
