/*
 * Checks walkthrough files against the scenes they name, without playing them. CheckWalkthroughs
 * reads the files for each listed scene and gives each one it could read to a Checker, which looks
 * up the objects, buttons, handlers and flags in worlds that Scenes builds and keeps. What is
 * missing goes to one error list. The Checker carries the current scene from step to step, so
 * steps have to be visited in file order.
 */
#include "walkthrough/check.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/world.h"
#include "engine/scene/loader.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "walkthrough/walkthrough.h"
#include "walkthrough/world_view.h"

namespace gloam::walkthrough {
namespace {

namespace fs = std::filesystem;

// The scenes as built, one world each, loaded on first use.
class Scenes {
public:
    Scenes(const std::string& content, const SceneIndex& index)
        : loader_(content), index_(index), scratch_(fs::temp_directory_path() / "gloam-check") {}
    ~Scenes() {
        // The worlds were given this directory for their data, so they go before it is removed.
        worlds_.clear();
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }
    // Null when the scene is not in the list or does not load. That null is stored as well, so a
    // scene that fails is tried once and not for every step. The pointer belongs to the map and
    // lasts as long as this object.
    World* Get(int buildIndex) {
        auto it = worlds_.find(buildIndex);
        if (it != worlds_.end()) return it->second.get();
        WorldOptions o;
        o.dataDir = scratch_.string();
        o.echoLog = false;
        o.openPrefs = false;
        auto w = std::make_unique<World>(o);
        if (!index_.Find(buildIndex) || !loader_.LoadIndex(*w, buildIndex)) w.reset();
        return (worlds_[buildIndex] = std::move(w)).get();
    }

private:
    SceneLoader loader_;
    const SceneIndex& index_;
    fs::path scratch_;
    std::map<int, std::unique_ptr<World>> worlds_;
};

// Made anew for each file. In its methods `own` is the scene the file belongs to, while `scene` is
// where the steps have got to.
struct Checker {
    Scenes& scenes;
    const SceneIndex& index;
    std::string file;
    std::vector<std::string>& errors;
    int scene = 0;  // the scene the steps are in, as far as the file says

    void Error(const std::string& pointer, const std::string& what) {
        errors.push_back(file + ": " + pointer + ": " + what);
    }
    std::string SceneName(int b) const {
        const std::string* f = index.Find(b);
        return f ? *f : "build index " + std::to_string(b);
    }
    // A scene that does not build has had its problem reported already; what
    // the steps look for in it cannot be told, so it is not reported again.
    bool Unknown(int own) { return !scenes.Get(scene) || !scenes.Get(own); }
    // An object path is looked up in the scene the step is in, then in the walkthrough's own.
    bool HasObject(const std::string& path, int own) {
        // In a file for scene 1 whose steps have moved to 2, the path is tried in 2 and then in 1;
        // an error names only scene 2.
        for (int b : {scene, own})
            if (World* w = scenes.Get(b); w && FindByPath(*w, path)) return true;
        return Unknown(own);
    }
    void Object(const std::string& path, const std::string& pointer, int own) {
        if (!HasObject(path, own)) Error(pointer, "no object " + path + " in " + SceneName(scene));
    }

    // `struct` is needed before the type, because inside Checker the plain name means this method.
    void Condition(const struct Condition& c, int own) {
        switch (c.kind) {
            case Condition::Kind::Scene:
                if (!index.Find(c.scene))
                    Error(c.pointer + "/scene",
                          "no scene at build index " + std::to_string(c.scene));
                // Followed even after the error: Get then gives null for that scene, so Unknown
                // keeps later steps from reporting objects or buttons missing there.
                scene = c.scene;
                break;
            case Condition::Kind::Shown:
            case Condition::Kind::Hidden:
                Object(c.path,
                       c.pointer + (c.kind == Condition::Kind::Shown ? "/shown" : "/hidden"), own);
                break;
            case Condition::Kind::Flag: {
                // Only filled in to satisfy the call; what counts is whether the flag exists.
                double v;
                if (!SharedValue(c.path, v)) Error(c.pointer + "/flag", "no shared flag " + c.path);
                break;
            }
            case Condition::Kind::All:
            case Condition::Kind::Not:
                // Names are checked for existence and not for truth, so parts under Not are
                // treated like those under All.
                for (const struct Condition& p : c.parts) Condition(p, own);
                break;
            default:
                break;
        }
    }

    void Press(const PressTarget& t, const std::string& pointer, int own) {
        if (t.by == PressTarget::By::Handler) {
            // Drops a prefix up to the colon: "x:Door.Open" leaves class Door and handler Open.
            // Without a colon, find gives npos, which plus one wraps to 0, and the whole text is
            // kept.
            std::string h = t.text.substr(t.text.find(':') + 1);
            size_t dot = h.find('.');
            const ClassInfo* c = Registry::Get().Find(h.substr(0, dot));
            bool known =
                c && std::any_of(c->handlers.begin(), c->handlers.end(),
                                 [&](const HandlerInfo& i) { return i.name == h.substr(dot + 1); });
            // Stops here, so an unknown handler is not reported a second time as bound to no
            // button.
            if (!known) return Error(pointer + "/handler", "no handler " + h);
        }
        if (t.by == PressTarget::By::Button) return Object(t.text, pointer + "/button", own);
        // One match in either scene is enough. `why` is not read, so a button that cannot be
        // tapped in the scene as built still counts.
        for (int b : {scene, own})
            if (World* w = scenes.Get(b); w && !FindButtons(*w, t, 1 << 16, 1 << 16, false).empty())
                return;
        if (Unknown(own)) return;
        // Indexed by the value of `t.by`, so the names must stand in the order of PressTarget::By.
        static const char* by[] = {"handler", "caption", "button"};
        Error(pointer + "/" + by[int(t.by)],
              std::string(t.by == PressTarget::By::Handler ? "no button bound to "
                                                           : "no button captioned ") +
                  t.text + " in " + SceneName(scene));
    }

    void Walk(const Walkthrough& w, int own) {
        scene = own;
        for (const Step& s : w.steps) {
            // A step that faces a point has no object to look up.
            if (s.kind == Step::Kind::Face && !s.faceObject.empty())
                Object(s.faceObject, s.pointer + "/face", own);
            if (s.kind == Step::Kind::Press) Press(s.press, s.pointer + "/press", own);
            // Comes last, so a scene change the step waits for applies from the next step on, and
            // its own press is looked up in the scene before it.
            if (s.until) Condition(*s.until, own);
        }
    }
};

}  // namespace

CheckResult CheckWalkthroughs(const std::string& contentDir) {
    CheckResult r;
    SceneLoader loader(contentDir);
    SceneIndex index;
    std::vector<SceneProblem> problems;
    if (!index.Read(loader.ScenesDir() + "/index.json", problems))
        return r;  // the scene check says why
    Scenes scenes(contentDir, index);
    std::string dir = contentDir + "/walkthroughs";
    for (auto& [b, file] : index.scenes) {
        // Each scene may have a second file under stars; only a missing first one earns a warning.
        for (bool stars : {false, true}) {
            std::string path = dir + (stars ? "/stars/" : "/") + file;
            if (!fs::exists(path)) {
                if (!stars)
                    r.warnings.push_back("warning: scenes/" + file +
                                         " has no walkthrough (walkthroughs/" + file + ")");
                continue;
            }
            std::vector<Problem> found;
            auto w = Read(path, found, contentDir);
            // Problems are reported even when Read still returns a walkthrough, which is then
            // checked as well.
            for (const Problem& p : found) r.errors.push_back(p.Line());
            if (!w) continue;
            Checker c{scenes, index, path, r.errors};
            c.Walk(*w, b);
        }
    }
    // A walkthrough must belong to a scene of the list.
    for (const std::string& sub : {std::string(""), std::string("/stars")}) {
        std::error_code ec;
        // With `ec` given, a directory that does not exist yields an empty range instead of
        // throwing.
        for (auto& e : fs::directory_iterator(dir + sub, ec)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::string name = e.path().filename().string();
            bool listed = std::any_of(index.scenes.begin(), index.scenes.end(),
                                      [&](auto& s) { return s.second == name; });
            if (!listed)
                r.errors.push_back(e.path().string() + ": /: no scene " + name +
                                   " in the scene list");
        }
    }
    return r;
}

}  // namespace gloam::walkthrough
