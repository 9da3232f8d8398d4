#include "engine/ui/captions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/content.h"
#include "engine/services/json_file.h"
#include "engine/services/player_settings.h"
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
constexpr const char* kBoardName = "SoundCaptions";

struct Line {
    std::string text;
    int side = 0;  // -1 left, 1 right, 0 ahead or not placed
    double until = 0;
    int count = 1;
};

std::string Shown(const Line& l) {
    std::string t = l.text;
    if (l.count > 1) t += " x" + std::to_string(l.count);
    if (l.side < 0) t = "< " + t;
    if (l.side > 0) t += " >";
    return t;
}

// The board keeps its lines and draws them as text labels above the bottom edge.
class CaptionBoard : public Script {
public:
    void Add(Line line, double now) {
        for (Line& l : lines_)
            if (l.text == line.text && l.side == line.side && l.until > now) {
                ++l.count;
                l.until = std::max(l.until, line.until);
                Refresh();
                return;
            }
        lines_.push_back(std::move(line));
        if (lines_.size() > size_t(kMaxLines)) lines_.erase(lines_.begin());
        Refresh();
    }
    void OnFrame() override {
        double now = Object().world().gameTime();
        size_t before = lines_.size();
        std::erase_if(lines_, [now](const Line& l) { return l.until <= now; });
        if (lines_.size() != before) Refresh();
    }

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
        // The newest caption sits lowest.
        for (size_t i = 0; i < labels_.size(); ++i) {
            GameObject* o = labels_[i].TryGet();
            if (!o) continue;
            bool used = i < lines_.size();
            o->SetActive(used);
            if (!used) continue;
            const Line& l = lines_[lines_.size() - 1 - i];
            o->SetLocalPosition({640, kBottom + float(i) * kLineHeight, 0});
            o->FindPtr<TextLabel>()->SetText(Shown(l));
            o->FindPtr<UiElement>()->size.x =
                std::min(1000.0f, 40.0f + 13.0f * float(Shown(l).size()));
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
int SideOf(World& w, const SoundSource& s) {
    const GameObject* ear = s.spatial ? Listener(w) : nullptr;
    if (!ear) return 0;
    Vec3 d = s.Object().Position() - ear->Position();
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
    if (!SettingOn(w.prefs(), SettingKeys::kCaptions)) return;
    auto it = w.assets().captions.find(clip);
    if (it == w.assets().captions.end() || it->second.empty()) return;
    Line l;
    l.text = it->second;
    l.side = SideOf(w, source);
    // Game time: a caption waits with the game while it is paused.
    l.until = w.gameTime() + std::max(double(seconds), double(kMinSeconds));
    Board(w).Add(std::move(l), w.gameTime());
}

}  // namespace gloam
