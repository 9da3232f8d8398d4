// The platform's free functions: time, scenes, preferences, files, log, app.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/world.h"
#include "engine/services/background_jobs.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/level.h"
#include "platform/prefs.h"
#include "platform/time.h"

extern char** environ;

namespace gloam {

float FrameDuration() {
    return World::Current().frameDuration();
}
float RealFrameDuration() {
    return World::Current().realFrameDuration();
}
float TimeScale() {
    return World::Current().timeScale();
}
void SetTimeScale(float scale) {
    World::Current().SetTimeScale(scale);
}
double GameTime() {
    return World::Current().gameTime();
}
long FrameCount() {
    return World::Current().frameCount();
}

SceneInfo ActiveScene() {
    return {World::Current().activeBuildIndex()};
}
void LoadScene(int buildIndex) {
    World::Current().RequestLoad(buildIndex);
}

namespace Prefs {
int GetInt(std::string_view key, int defaultValue) {
    int v;
    return World::Current().prefs().GetInt(key, v) ? v : defaultValue;
}
void SetInt(std::string_view key, int value) {
    World::Current().prefs().SetInt(key, value);
}
float GetFloat(std::string_view key, float defaultValue) {
    float v;
    return World::Current().prefs().GetFloat(key, v) ? v : defaultValue;
}
void SetFloat(std::string_view key, float value) {
    World::Current().prefs().SetFloat(key, value);
}
bool HasKey(std::string_view key) {
    return World::Current().prefs().Has(key);
}
void DeclareKind(std::string_view key, Kind kind) {
    DeclarePrefsKind(key, kind == Kind::Int ? PrefsKind::Int : PrefsKind::Float);
}
}  // namespace Prefs

const std::string& PersistentDataDir() {
    return World::Current().dataDir();
}
bool IsEditor() {
    return World::Current().options().editor;
}
// A background job reaches the log of the world that started it.
static LogSink& CurrentLog() {
    LogSink* l = detail::BackgroundLog();
    return l ? *l : World::Current().log();
}
void Log(std::string_view line) {
    CurrentLog().Write(LogLevel::Info, line);
}
void LogDebug(std::string_view line) {
    CurrentLog().Write(LogLevel::Debug, line);
}
void LogWarning(std::string_view line) {
    CurrentLog().Write(LogLevel::Warning, line);
}

void Quit() {
    World::Current().RequestQuit();
}

bool OpenLink(std::string_view url) {
    World& w = World::Current();
    // Schemes compare without case; a link needs something after the scheme,
    // and no blank, control character or quote that could split it.
    auto starts = [&](std::string_view p) {
        if (url.size() <= p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    bool clean = true;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') clean = false;
    bool ok = (starts("https://") || starts("http://")) && clean;
    if (!ok) {
        w.Warn("APP: refused to open '" + std::string(url) +
               "': only http and https links are opened");
        return false;
    }
    if (w.linkOpener) return w.linkOpener(std::string(url));
#ifdef __EMSCRIPTEN__
    // A page has no programs to start; its backend installs the opener.
    w.Warn("APP: no way to open " + std::string(url));
    return false;
#else
    // Straight to the opener program with the link as one argument: no shell.
    std::string u(url);
    char prog[] = "xdg-open";
    char* argv[] = {prog, u.data(), nullptr};
    // What the opener and the browser print goes into our log file, never
    // onto the game's own terminal.
    // Opened as the log is (a link there is never followed).
    int log =
        w.dataDir().empty() ? -1 : OpenForAppending(w.dataDir() + "/gloam.log", FileAccess::Shared);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    if (log >= 0)
        posix_spawn_file_actions_adddup2(&files, log, 1);
    else
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid;
    int started = posix_spawnp(&pid, prog, &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (log >= 0) ::close(log);
    if (started != 0) {
        w.Warn("APP: could not start xdg-open to open " + u);
        return false;
    }
    // The opener returns at once or hands over to the browser; reap it
    // without holding up the frame, so no finished child lingers.
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

}  // namespace gloam
