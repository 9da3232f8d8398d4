#include "engine/services/prefs_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace gloam {
namespace fs = std::filesystem;

PrefsStore::~PrefsStore() {
    Flush();
}

void PrefsStore::Open(const std::string& dir, Warn warn) {
    dir_ = dir;
    path_ = (fs::path(dir) / "prefs.json").string();
    warn_ = std::move(warn);
    values_.clear();
    dirty_ = false;
    writeWarned_ = false;
    Load();
}

void PrefsStore::Load() {
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    bool ok = static_cast<bool>(in) || in.eof();
    nlohmann::json j;
    if (ok) {
        j = nlohmann::json::parse(ss.str(), nullptr, false);
        ok = !j.is_discarded() && j.is_object() && j.value("format", "") == "gloam-prefs" &&
             j.contains("values") && j["values"].is_object();
    }
    if (ok) {
        for (auto& [key, v] : j["values"].items()) {
            if (!v.is_object() || !v.contains("int") == !v.contains("float")) {
                ok = false;
                break;
            }
            if (v.contains("int") && v["int"].is_number_integer())
                values_[key] = int(v["int"].get<long long>());
            else if (v.contains("float") && v["float"].is_number())
                values_[key] = float(v["float"].get<double>());
            else {
                ok = false;
                break;
            }
        }
    }
    if (ok) return;
    values_.clear();
    auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    std::string aside = path_ + ".damaged-" + std::to_string(stamp);
    fs::rename(path_, aside, ec);
    if (warn_)
        warn_("PREFS: " + path_ + " is damaged; it was moved to " +
              (ec ? std::string("(could not move it)") : aside) + " and defaults are used");
}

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
    for (auto& [k, v] : values_) {
        if (std::holds_alternative<int>(v))
            j["values"][k] = {{"int", std::get<int>(v)}};
        else
            j["values"][k] = {{"float", double(std::get<float>(v))}};
    }
    std::string text = j.dump(1) + "\n";
    std::error_code ec;
    fs::create_directories(dir_, ec);
    std::string tmp = path_ + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        size_t done = 0;
        while (ok && done < text.size()) {
            ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += size_t(n);
        }
        ok = ok && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        ok = ok && ::rename(tmp.c_str(), path_.c_str()) == 0;
        if (!ok) ::unlink(tmp.c_str());
    }
    if (ok) {
        int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
        dirty_ = false;
        writeWarned_ = false;
        return;
    }
    if (!writeWarned_ && warn_)
        warn_("PREFS: cannot write " + path_ + "; preferences are kept in memory for this run");
    writeWarned_ = true;
    // Stay dirty: a later flush may succeed once the directory is writable.
}

}  // namespace gloam
