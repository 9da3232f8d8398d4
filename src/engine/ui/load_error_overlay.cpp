/*
 * Builds a panel over the screen that says which scene failed to load and lists its problems. It
 * is made of ordinary world objects under one root, so destroying the root removes everything. The
 * script on the root does that when the button is pressed or its time is up. Problem lines are
 * shortened to fit, and a long list ends in a count of the rest.
 */
#include "engine/ui/load_error_overlay.h"

#include "engine/core/world.h"
#include "platform/script.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace gloam {
namespace {

constexpr int kMaxLines = 8;
constexpr float kShownSeconds = 15.0f;

// Closes the panel on its button, or by itself after a while of real time
// (the game may be paused behind it).
class LoadErrorPanel : public Script {
public:
    void OnFrame() override {
        // Real time keeps adding up while game time stands still, so the panel also goes away in a
        // paused game.
        shown_ += RealFrameDuration();
        if (shown_ >= kShownSeconds) Close();
    }
    void Close() { Destroy(&Object()); }

private:
    float shown_ = 0;
};

GameObject& Element(World& w, GameObject& parent, const char* name, Vec2 at, Vec2 size) {
    GameObject& o = w.CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    auto& e = o.Add<UiElement>();
    e.size = size;
    e.order = 1;
    return o;
}

// The data folder's own path says nothing on screen and pushes the problem
// off the line: the file is named from scenes/ or prefabs/ on.
std::string Shortened(std::string line) {
    // Cuts from the last space before the folder name up to its slash: "bad value in
    // /srv/game/scenes/3.json" becomes "bad value in scenes/3.json". With no space before it, the
    // cut starts at the beginning of the line.
    for (const char* dir : {"/scenes/", "/prefabs/"}) {
        size_t at = line.find(dir);
        if (at == std::string::npos) continue;
        size_t from = line.rfind(' ', at);
        from = from == std::string::npos ? 0 : from + 1;
        line.erase(from, at + 1 - from);
        break;
    }
    return line;
}

void Text(World& w, GameObject& parent, std::string line, Vec2 at, float fontSize, Vec3 colour) {
    // Shortened before the length is checked, so a long folder path does not use up the room for
    // the problem itself.
    line = Shortened(std::move(line));
    GameObject& o = Element(w, parent, "Line", at, {1100, fontSize * 1.4f});
    o.FindPtr<UiElement>()->receivesPointer = false;
    auto& t = o.Add<TextLabel>();
    // Up to 110 bytes are shown whole; a longer line becomes 107 bytes and three dots, again 110.
    t.SetText(line.size() > 110 ? line.substr(0, 107) + "..." : line);
    t.fontSize = fontSize;
    t.colour = colour;
    t.align = TextLabel::Align::Left;
}

}  // namespace

void ShowLoadErrorOverlay(World& w, int buildIndex, const std::vector<std::string>& problems) {
    // A new failure replaces the panel of an earlier one instead of stacking on it.
    if (GameObject* old = w.FindObject("LoadError")) Destroy(old);
    GameObject& root = w.CreateObject("LoadError");
    auto& canvas = root.Add<Canvas>();
    canvas.sortOrder = 10000;  // over everything, the ads card included
    auto& panel = root.Add<LoadErrorPanel>();

    GameObject& back = Element(w, root, "Panel", {640, 360}, {1180, 560});
    back.FindPtr<UiElement>()->modal = true;
    auto& img = back.Add<Image>();
    img.colour = {0.08f, 0.03f, 0.03f};
    img.alpha = 0.92f;
    img.cornerRadius = 12;

    Text(w, root, "Scene " + std::to_string(buildIndex) + " could not be loaded", {640, 600}, 30,
         {1.0f, 0.75f, 0.6f});
    float y = 540;
    int shown = 0;
    for (const std::string& p : problems) {
        // The ninth problem is replaced by the count: with 10 problems, eight are listed and the
        // last row says 2 more. That row sits at 540 - 8 * 36 = 252, clear of the button, whose
        // top is at 162.
        if (shown == kMaxLines) {
            Text(w, root,
                 "... and " + std::to_string(problems.size() - kMaxLines) + " more (see gloam.log)",
                 {640, y}, 20, {0.8f, 0.8f, 0.8f});
            break;
        }
        Text(w, root, p, {640, y}, 20, {0.95f, 0.9f, 0.85f});
        y -= 36;
        ++shown;
    }

    GameObject& ok = Element(w, root, "Dismiss", {640, 130}, {220, 64});
    auto& okImg = ok.Add<Image>();
    okImg.colour = {0.3f, 0.25f, 0.2f};
    okImg.cornerRadius = 8;
    // The button runs the same Close as the timer, so both ways out remove the whole panel.
    ok.Add<Button>().AddHandler(panel, &LoadErrorPanel::Close, "LoadErrorPanel.Close");
    auto& label = ok.Add<TextLabel>();
    label.SetText("OK");
    label.fontSize = 26;
}

}  // namespace gloam
