#include "engine/ui/captions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/content.h"
#include "engine/services/json_file.h"
#include "engine/services/player_settings.h"
#include "engine/ui/ui_layout.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/script.h"
#include "platform/ui.h"

namespace gloam {
namespace {

constexpr int kMaxLines = 4;
constexpr float kMinSeconds = 1.5f;  // short clips stay long enough to read
constexpr float kLineHeight = 40.0f;
constexpr float kBottom = 70.0f;
constexpr float kGap = 8.0f;  // kept between a caption and a panel or prompt
constexpr float kReferenceW = 1280.0f, kReferenceH = 720.0f;
constexpr const char* kBoardName = "SoundCaptions";

struct Line {
    std::string text;
    int side = 0;  // -1 left, 1 right, 0 ahead or not placed
    double until = 0;
};

std::string Shown(const Line& l) {
    std::string t = l.text;
    if (l.side < 0) t = "< " + t;
    if (l.side > 0) t += " >";
    return t;
}

float WidthOf(const std::string& shown) {
    return std::min(1000.0f, 40.0f + 13.0f * float(shown.size()));
}

bool Overlaps(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// What the other canvases draw (prompts, panels, buttons, messages), in the
// board's reference pixels. A large panel's background is left out (its
// buttons and words are not), and so are full-screen veils and the look field.
std::vector<UiRect> Obstacles(World& w, const GameObject& board) {
    std::vector<UiRect> out;
    Vec3 origin = board.Position();
    float scale = std::max(1e-3f, std::fabs(board.WorldScale().x));
    const Canvas* own = board.FindPtr<Canvas>();
    for (const UiEntry& e : UiDrawOrder(w)) {
        if (e.canvas == own) continue;
        const UiElement* el = e.object->FindPtr<UiElement>();
        if (!el || !el->IsLive()) continue;
        const Image* img = e.object->FindPtr<Image>();
        const TextLabel* text = e.object->FindPtr<TextLabel>();
        bool drawn = (img && img->IsLive() && img->alpha > 0.05f) ||
                     (text && text->IsLive() && text->alpha > 0.05f && !text->Text().empty());
        if (!drawn) continue;
        UiRect r = ScreenRect(*el);
        r.min = Vec2{(r.min.x - origin.x) / scale, (r.min.y - origin.y) / scale};
        r.max = Vec2{(r.max.x - origin.x) / scale, (r.max.y - origin.y) / scale};
        bool plain = !e.object->FindPtr<Button>() && !(text && !text->Text().empty());
        if (plain && r.Size().x * r.Size().y > 0.4f * kReferenceW * kReferenceH) continue;
        out.push_back(r);
    }
    return out;
}

struct Placing {
    float base = kBottom;  // the lowest line's centre
    size_t shown = 0;      // the newest lines that fit there
};

// Where a stack of the newest captions, `width` wide, covers nothing drawn:
// at the bottom when free, else as near it as there is room (over a prompt,
// or among a panel's controls); with fewer lines when all of them fit nowhere.
Placing PlaceFor(const std::vector<UiRect>& obstacles, size_t lines, float width) {
    const float half = kLineHeight * 0.5f;
    for (size_t n = lines; n >= 1; --n) {
        const float span = float(n - 1) * kLineHeight;
        auto fits = [&](float base) {
            UiRect s{{kReferenceW * 0.5f - width * 0.5f, base - half},
                     {kReferenceW * 0.5f + width * 0.5f, base + span + half}};
            if (s.min.y < 4 || s.max.y > kReferenceH) return false;
            return std::none_of(obstacles.begin(), obstacles.end(),
                                [&](const UiRect& o) { return Overlaps(s, o); });
        };
        std::vector<float> candidates{kBottom};
        for (const UiRect& o : obstacles) {
            candidates.push_back(o.max.y + kGap + half);
            candidates.push_back(o.min.y - kGap - half - span);
        }
        std::stable_sort(candidates.begin(), candidates.end(), [](float a, float b) {
            return std::fabs(a - kBottom) < std::fabs(b - kBottom);
        });
        for (float base : candidates)
            if (fits(base)) return {base, n};
    }
    return {kBottom, lines};
}

// The board keeps its lines and draws them as text labels above the bottom edge.
class CaptionBoard : public Script {
public:
    // A sound heard again while its caption is up (a clip started every
    // frame) keeps that one line, as subtitles do, and moves it to where the sound is now.
    void Add(Line line, double now) {
        for (Line& l : lines_)
            if (l.text == line.text && l.until > now) {
                l.until = std::max(l.until, line.until);
                l.side = line.side;
                Refresh();
                return;
            }
        Object().world().log().Write(LogLevel::Info, "AUDIO: caption " + line.text);
        lines_.push_back(std::move(line));
        if (lines_.size() > size_t(kMaxLines)) lines_.erase(lines_.begin());
        Refresh();
    }
    void OnFrame() override {
        double now = Object().world().gameTime();
        std::erase_if(lines_, [now](const Line& l) { return l.until <= now; });
        // Prompts and panels come and go under the captions: place them every frame.
        Refresh();
    }
    size_t LineCount() const { return lines_.size(); }

private:
    void Refresh() {
        World& w = Object().world();
        while (labels_.size() < size_t(kMaxLines)) {
            GameObject& o = w.CreateObject("Caption", &Object());
            auto& e = o.Add<UiElement>();
            e.size = {1000, kLineHeight - 4};
            e.receivesPointer = false;
            auto& img = o.Add<Image>();
            img.colour = {0, 0, 0};
            img.alpha = 0.6f;
            img.cornerRadius = 6;
            auto& t = o.Add<TextLabel>();
            t.fontSize = 24;
            t.colour = {0.96f, 0.94f, 0.88f};
            labels_.push_back(Ref<GameObject>(&o));
        }
        float width = 0;
        for (const Line& l : lines_) width = std::max(width, WidthOf(Shown(l)));
        Placing at =
            lines_.empty() ? Placing{} : PlaceFor(Obstacles(w, Object()), lines_.size(), width);
        // The newest caption sits lowest.
        for (size_t i = 0; i < labels_.size(); ++i) {
            GameObject* o = labels_[i].TryGet();
            if (!o) continue;
            bool used = i < at.shown;
            o->SetActive(used);
            if (!used) continue;
            const Line& l = lines_[lines_.size() - 1 - i];
            o->SetLocalPosition({kReferenceW * 0.5f, at.base + float(i) * kLineHeight, 0});
            o->FindPtr<TextLabel>()->SetText(Shown(l));
            o->FindPtr<UiElement>()->size.x = WidthOf(Shown(l));
        }
    }
    std::vector<Line> lines_;
    std::vector<Ref<GameObject>> labels_;
};

CaptionBoard& Board(World& w) {
    if (GameObject* o = w.FindObject(kBoardName))
        if (auto* b = o->FindPtr<CaptionBoard>(); b && !o->IsDestroyed()) return *b;
    GameObject& root = w.CreateObject(kBoardName);
    root.Add<Canvas>().sortOrder = 9000;  // over the game's panels, under errors
    return root.Add<CaptionBoard>();
}

// Picks the camera to hear from: an active one without a target, preferably tagged MainCamera,
// otherwise the first found. Null when there is none, and captions then carry no side.
const GameObject* Listener(World& w) {
    const GameObject* any = nullptr;
    for (GameObject* o : w.Objects()) {
        const Camera* c = o->FindPtr<Camera>();
        if (!c || c->target || !o->ActiveInScene()) continue;
        if (o->Tag() == "MainCamera") return o;
        if (!any) any = o;
    }
    return any;
}

// Left or right when the sound is well to one side or behind the listener.
int SideOf(World& w, const Vec3* at) {
    const GameObject* ear = at ? Listener(w) : nullptr;
    if (!ear) return 0;
    Vec3 d = *at - ear->Position();
    float len = d.Length();
    if (len < 0.5f) return 0;
    Quat inv = ear->Rotation().Normalized();
    inv = Quat{-inv.x, -inv.y, -inv.z, inv.w};
    Vec3 local = inv * d;
    if (std::abs(local.x) < 0.35f * len && local.z >= 0) return 0;
    return local.x < 0 ? -1 : 1;
}

}  // namespace

void LoadCaptions(AssetStore& assets, const std::string& file, LogSink& log) {
    nlohmann::json j;
    JsonError error;
    if (!ParseJsonFile(file, FileKinds::Captions, j, error) || !j.is_object()) {
        log.Write(LogLevel::Warning, "AUDIO: no captions from " + file);
        return;
    }
    for (auto& [clip, text] : j.items())
        if (text.is_string()) assets.captions[clip] = text.get<std::string>();
}

std::string DefaultCaptionsFile() {
    return ContentDir() + "/captions.json";
}

void NoteSoundCaption(World& w, const SoundSource& source, const std::string& clip, float seconds) {
    Vec3 at = source.Object().Position();
    NoteCaptionAt(w, clip, seconds, source.spatial ? &at : nullptr);
}

void NoteCaptionAt(World& w, const std::string& clip, float seconds, const Vec3* at) {
    if (!SettingOn(w.prefs(), SettingKeys::kCaptions)) return;
    auto it = w.assets().captions.find(clip);
    if (it == w.assets().captions.end() || it->second.empty()) return;
    Line l;
    l.text = it->second;
    l.side = SideOf(w, at);
    // Game time: a caption waits with the game while it is paused.
    l.until = w.gameTime() + std::max(double(seconds), double(kMinSeconds));
    Board(w).Add(std::move(l), w.gameTime());
}

}  // namespace gloam
