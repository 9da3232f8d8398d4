#pragma once
// The preferences file: typed integer and float keys, replaced atomically
// (temporary file, flush, rename) so a crash leaves the old or the new
// contents. A damaged file is set aside and defaults are used; a file with a
// few bad values keeps the rest (a copy of it is set aside). The newest three
// set-aside copies are kept. An unwritable directory keeps values in memory.
// Each problem is one warning. A key whose kind is declared holds only that
// kind: a value of the other kind is a bad value (kept when it converts exactly).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gloam {

using PrefsValues = std::map<std::string, std::variant<int, float>, std::less<>>;

enum class PrefsKind { Int, Float };
// Declares the kind `key` always holds (the game's keys at start-up; the
// player's settings are floats). Undeclared keys hold either kind.
void DeclarePrefsKind(std::string_view key, PrefsKind kind);
std::optional<PrefsKind> DeclaredPrefsKind(std::string_view key);

// A problem of a preferences file: `key` empty when the whole file is unusable.
struct PrefsProblem {
    std::string key;
    std::string what;
    bool kept = false;  // the value was read in its key's kind rather than dropped
};
// Reads the text of a preferences file into `values`, keeping every valid
// entry; one problem per bad entry, or one for the whole file.
std::vector<PrefsProblem> ReadPrefsText(const std::string& path, std::string_view text,
                                        PrefsValues& values);

class PrefsStore {
public:
    using Warn = std::function<void(const std::string&)>;
    PrefsStore() = default;
    ~PrefsStore();
    // Loads `dir`/prefs.json; a missing file is an empty store.
    void Open(const std::string& dir, Warn warn);

    bool GetInt(std::string_view key, int& out) const;
    bool GetFloat(std::string_view key, float& out) const;
    void SetInt(std::string_view key, int v);
    void SetFloat(std::string_view key, float v);
    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    // Every key with its value, in key order.
    const std::map<std::string, std::variant<int, float>, std::less<>>& Values() const {
        return values_;
    }

    // Writes the file when something changed since the last write.
    void Flush();
    bool Dirty() const { return dirty_; }
    const std::string& Path() const { return path_; }

private:
    void Load();
    std::string SetAside(bool copy);
    PrefsValues values_;
    std::string dir_, path_;
    Warn warn_;
    bool dirty_ = false;
    bool writeWarned_ = false;
};

}  // namespace gloam
