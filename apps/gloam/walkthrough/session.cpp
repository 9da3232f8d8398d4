/*
 * Plays walkthrough files on a stage at a fixed time step and turns the outcome into printed lines
 * and an exit status. RunWalkthroughs plays one scene, or hands over to PlayAll for two runs of
 * the game, each on its own stage. Both rely on PlayOn, which reads a file and lets a Bot drive
 * the stage frame by frame. PlayOn loads no scene itself, so one must be loaded first, and it
 * leaves the stage wherever the game went; PlayThrough depends on that to follow the game from
 * scene to scene through the stage's list of loads.
 */
#include "walkthrough/session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "backend/game_setup.h"
#include "engine/core/world.h"
#include "engine/scene/loader.h"
#include "level_tidiness.h"
#include "platform/files.h"
#include "platform/math.h"
#include "replay/replayer.h"
#include "stage.h"
#include "walkthrough/bot.h"
#include "walkthrough/walkthrough.h"

namespace gloam::walkthrough {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint64_t kSeed = 0x600dULL;  // every run draws the same numbers
// Reached from the menu and not through the levels' exits, so PlayThrough does not count it among
// the scenes that must be visited.
constexpr int kBonusIndex = 31;
constexpr int kStarsForBonus = 10;
constexpr float kLoadWait = 5;  // seconds a finished level may take to load the next

std::string SceneLabel(const std::string& file, int index) {
    return file + " (build index " + std::to_string(index) + ")";
}

// The scene list, read once on construction. Check `ok` before using it; the detailed problems are
// dropped, so the caller reports only that the list cannot be read.
struct Index {
    SceneIndex list;
    bool ok = false;
    explicit Index(const std::string& content) {
        std::vector<SceneProblem> problems;
        ok = list.Read(ContentDir(content) + "/scenes/index.json", problems);
    }
    // Accepts a name with or without its ending, or a build index as text: "menu", "menu.json" and
    // "0" can all find the same scene. The first match in the list wins.
    std::optional<int> Of(const std::string& name) const {
        std::string file = name.size() > 5 && name.ends_with(".json") ? name : name + ".json";
        for (auto& [i, f] : list.scenes)
            if (f == file || std::to_string(i) == name) return i;
        return std::nullopt;
    }
};

StageOptions StageFor(const SessionOptions& o) {
    StageOptions so;
    so.content = o.content;
    so.renderDir = o.renderDir;
    so.echoLog = o.echoLog;
    so.width = o.width;
    so.height = o.height;
    so.seed = kSeed;
    return so;
}

// A walkthrough's run kept as a recording; with `all`, the first run's.
bool StartRecording(replay::StageRecording& r, Stage& stage, const SessionOptions& o, int scene) {
    // No file asked for counts as success, leaving the recording inactive; FinishRecording accepts
    // that in turn, so callers need no case of their own for it.
    if (o.recordFile.empty()) return true;
    std::string error;
    if (r.Start(stage, o.recordFile, scene, &error)) return true;
    std::fprintf(stderr, "gloam walkthrough: %s\n", error.c_str());
    return false;
}

// Called only after a run has passed. A recording that cannot be written makes the whole command
// fail even though the walkthrough itself succeeded.
bool FinishRecording(replay::StageRecording& r, const SessionOptions& o) {
    if (!r.active()) return true;
    if (r.Finish()) {
        std::printf("recorded the run in %s\n", o.recordFile.c_str());
        return true;
    }
    std::fprintf(stderr, "gloam walkthrough: %s could not be written\n", o.recordFile.c_str());
    return false;
}

// Looks before it advances, so a scene already there costs no frame. The index alone is not
// enough: a load still pending would replace the scene just after it was accepted.
bool WaitForScene(Stage& stage, int index, float seconds) {
    for (float t = 0; t <= seconds; t += kFrame) {
        if (stage.world().activeBuildIndex() == index && !stage.world().PendingLoad()) return true;
        stage.Frame(kFrame);
    }
    return false;
}

// Plays the game through its exits from the scene loaded last until it is
// back at the menu, taking the scenes in the order they loaded (the ending
// passes on to the menu within its first frame; its walkthrough still runs);
// `stars` prefers each level's star walkthrough.
bool PlayThrough(Stage& stage, const SessionOptions& o, const Index& index, bool stars) {
    std::vector<int> played;
    // Starts at the newest load, so a scene must have been loaded before the call; with an empty
    // list size() - 1 would wrap round to a huge number.
    for (size_t next = stage.loads().size() - 1;; ++next) {
        // Frames run only when the next load has not happened yet. If one walkthrough set off
        // several loads, they are taken from the list one by one without waiting.
        for (float t = 0; next >= stage.loads().size() && t < kLoadWait; t += kFrame)
            stage.Frame(kFrame);
        if (next >= stage.loads().size()) {
            // `played` has an entry here, because the first turn begins at a load that exists and
            // so never gets to this branch.
            int b = played.back();
            std::printf("FAIL: %s: the walkthrough ended and no other scene loaded within %.0f s\n",
                        SceneLabel(*index.list.Find(b), b).c_str(), double(kLoadWait));
            return false;
        }
        int b = stage.loads()[next];
        // Index 0 is played when it comes first and ends the run when it comes again: loads 0, 1,
        // 2, 0 play three walkthroughs and stop.
        if (b == 0 && !played.empty()) break;
        const std::string* file = index.list.Find(b);
        if (!file) {
            std::printf("FAIL: the game loaded build index %d, which is in no scene list\n", b);
            return false;
        }
        // Equality counts as a failure too, so a level that loads itself again, rather than moving
        // on, is caught here instead of being played over and over.
        if (!played.empty() && b <= played.back()) {
            std::printf("FAIL: %s came after %s: levels must follow in build-index order\n",
                        SceneLabel(*file, b).c_str(), index.list.Find(played.back())->c_str());
            return false;
        }
        // The menu's star walkthrough opens the bonus level at the end of the run, not here.
        std::string path = WalkthroughPath(o.content, *file, stars && b != 0);
        // A level without a star walkthrough is played with its ordinary one, so the stars run
        // still gets through the whole game.
        if (!fs::exists(path)) path = WalkthroughPath(o.content, *file);
        if (auto failed = PlayOn(stage, path, SceneLabel(*file, b), true)) {
            std::printf("FAIL: %s\n", failed->c_str());
            return false;
        }
        played.push_back(b);
    }
    // Catches an exit that skips ahead: loads 0, 1, 3 keep to the order above, yet leave 2
    // unplayed.
    for (auto& [i, f] : index.list.scenes)
        if (i != 0 && i != kBonusIndex &&
            std::find(played.begin(), played.end(), i) == played.end()) {
            std::printf("FAIL: %s was never reached on the way through the game\n",
                        SceneLabel(f, i).c_str());
            return false;
        }
    return true;
}

int PlayAll(const SessionOptions& o, const Index& index) {
    {
        // The block ends the first run's stage and recording before the second stage is made. The
        // recording is declared after the stage it records, so it is destroyed first.
        Stage stage(StageFor(o));
        replay::StageRecording recording;
        if (!StartRecording(recording, stage, o, 0)) return 1;
        std::printf("run 1: from the menu through every level and the ending\n");
        if (!stage.world().LoadNow(0) || !PlayThrough(stage, o, index, false)) return 1;
        if (!FinishRecording(recording, o)) return 1;
    }
    Stage stage(StageFor(o));
    std::printf("run 2: the stars, then the bonus level\n");
    if (!stage.world().LoadNow(0) || !PlayThrough(stage, o, index, true)) return 1;
    int stars = 0;
    // Read from the stage that has just played run 2, before the menu's star walkthrough tries the
    // bonus button, so a shortfall is reported as missing stars and not as a button that fails.
    stage.world().prefs().GetInt("Secret", stars);
    const std::string* bonus = index.list.Find(kBonusIndex);
    if (!bonus) {
        std::printf("FAIL: no bonus level (build index %d) in the scene list\n", kBonusIndex);
        return 1;
    }
    // The game ships its ten stars: a run that finds fewer has lost one.
    if (stars != kStarsForBonus) {
        std::printf(
            "FAIL: run 2 collected %d of %d stars, so the bonus button stays locked; a "
            "level's star walkthrough (data/walkthroughs/stars/) no longer collects its star\n",
            stars, kStarsForBonus);
        return 1;
    }
    std::string menuStars = WalkthroughPath(o.content, "menu.json", true);
    // PlayThrough returns success only once the menu has loaded again, which is the scene this
    // walkthrough has to start in.
    if (auto failed = PlayOn(stage, menuStars, "menu.json, stars (build index 0)", true)) {
        std::printf("FAIL: %s\n", failed->c_str());
        return 1;
    }
    // The press may end the menu's walkthrough before the level is in place, so the load gets up
    // to five seconds of game time before the bonus walkthrough begins.
    if (!WaitForScene(stage, kBonusIndex, kLoadWait)) {
        std::printf("FAIL: the menu's bonus button did not load the bonus level\n");
        return 1;
    }
    if (auto failed = PlayOn(stage, WalkthroughPath(o.content, *bonus),
                             SceneLabel(*bonus, kBonusIndex), true)) {
        std::printf("FAIL: %s\n", failed->c_str());
        return 1;
    }
    return 0;
}

}  // namespace

std::string WalkthroughPath(const std::string& content, const std::string& sceneFile, bool stars) {
    return ContentDir(content) + "/walkthroughs/" + (stars ? "stars/" : "") + sceneFile;
}

// A file that cannot be read gives one message holding every problem found, a line each, so they
// can be mended together.
std::optional<std::string> PlayOn(Stage& stage, const std::string& walkthroughFile,
                                  const std::string& label, bool report) {
    std::vector<Problem> problems;
    auto w = Read(walkthroughFile, problems, ContentDir(stage.options().content));
    if (!w) {
        std::string all = label + ": no walkthrough that can be played:";
        for (const Problem& p : problems) all += "\n  " + p.Line();
        return all;
    }
    BotOptions bo;
    bo.frameSeconds = kFrame;
    // The bot moves the game only through this call, and the frame it runs must be as long as
    // frameSeconds says, or the bot's timing and the game's would drift apart.
    bo.advance = [&stage] { stage.Frame(kFrame); };
    std::string stem = fs::path(walkthroughFile).stem().string();
    // Sets the star run's pictures apart from the ordinary ones of the same scene in one folder:
    // stars_menu_step03.ppm beside menu_step03.ppm.
    std::string dir = fs::path(walkthroughFile).parent_path().filename() == "stars" ? "stars_" : "";
    bo.stepDone = [&, stem](int step) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%s_step%02d.ppm", dir.c_str(), stem.c_str(), step);
        if (!stage.options().renderDir.empty())
            stage.Picture(stage.options().renderDir + "/" + name);
    };
    // A level still being dressed again tells of a hidden prompt and plays on.
    if (levels::ListedUntidy(ContentDir(stage.options().content), stem + ".json"))
        bo.promptWarning = [](const std::string& line) {
            std::printf("warning: %s\n", line.c_str());
        };
    Bot bot(stage.world(), stage.feed(), bo);
    double start = stage.world().realTime();
    auto failed = bot.Play(*w, label);
    if (!failed && report)
        std::printf("passed: %s, %zu steps in %.1f s of game time\n", label.c_str(),
                    w->steps.size(), stage.world().realTime() - start);
    return failed;
}

// Returns 0 when everything passed, 1 when loading, playing or recording failed, and 2 when the
// target is not in the scene list or has no star walkthrough.
int RunWalkthroughs(const std::string& target, const SessionOptions& o) {
    Index index(o.content);
    if (!index.ok) {
        std::fprintf(stderr, "gloam walkthrough: the scene list of %s cannot be read\n",
                     ContentDir(o.content).c_str());
        return 1;
    }
    if (!o.renderDir.empty()) CreateDirectories(o.renderDir);
    if (target == "all") return PlayAll(o, index);
    auto b = index.Of(target);
    if (!b) {
        std::fprintf(stderr, "gloam walkthrough: no scene '%s' in the scene list\n",
                     target.c_str());
        return 2;
    }
    Stage stage(StageFor(o));
    replay::StageRecording recording;
    if (!StartRecording(recording, stage, o, *b)) return 1;
    if (!stage.world().LoadNow(*b)) return 1;
    // Find cannot come back empty here, since Of took the index from the same list. The reference
    // stays good as long as `index` lives.
    const std::string& file = *index.list.Find(*b);
    std::string path = WalkthroughPath(o.content, file, o.stars);
    // Unlike the run through the whole game, a star walkthrough asked for by name is not replaced
    // by the ordinary one, as a pass would then say nothing about the star.
    if (o.stars && !fs::exists(path)) {
        std::fprintf(stderr, "gloam walkthrough: %s has no star walkthrough (%s)\n", file.c_str(),
                     path.c_str());
        return 2;
    }
    std::string label = SceneLabel(file, *b) + (o.stars ? ", stars" : "");
    if (auto failed = PlayOn(stage, path, label, true)) {
        std::printf("FAIL: %s\n", failed->c_str());
        return 1;
    }
    return FinishRecording(recording, o) ? 0 : 1;
}

}  // namespace gloam::walkthrough
