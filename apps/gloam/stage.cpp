/*
 * Builds a game world with no window, runs it one frame at a time and clears its files away at the
 * end. The constructor's order matters: shared flags, random seed and preferences file are set
 * before the world exists, then a drawing or layout device is attached, then the scene source that
 * notes loads. Frame wraps each step of the world in the two hooks, which is where callers add
 * their own work.
 */
#include "stage.h"

#include <cstdlib>
#include <filesystem>

#include "backend/gl/egl_context.h"
#include "backend/gl/gl_renderer.h"
#include "engine/core/world.h"
#include "engine/scene/loader.h"
#include "game/state/shared_flags.h"
#include "game_setup.h"
#include "layout_device.h"
#include "platform/files.h"
#include "platform/render.h"

namespace gloam {
namespace {

namespace fs = std::filesystem;

// mkdtemp fills in the X's in place, so each stage gets a directory of its own. An empty result
// means none could be made, and the destructor then removes nothing.
std::string FreshDataDir() {
    std::string pattern = (fs::temp_directory_path() / "gloam-stage-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

}  // namespace

// The source holds a copy of the loader but only a reference to `loads`, so that vector must live
// as long as the world may load scenes. An index is added once its load has succeeded; a failed
// one leaves no entry.
void NoteLoads(World& world, const std::string& content, std::vector<int>& loads) {
    SceneLoader loader(ContentDir(content));
    world.SetSceneSource([loader, &loads](World& w, int index) {
        bool ok = loader.LoadIndex(w, index);
        if (ok) loads.push_back(index);
        return ok;
    });
}

struct Stage::Devices {
    std::unique_ptr<gl::HeadlessContext> context;
    std::unique_ptr<gl::GlRenderer> renderer;
    std::unique_ptr<RenderTarget> screen;
    std::unique_ptr<LayoutDevice> layout;
};

Stage::Stage(const StageOptions& o) : o_(o), dataDir_(FreshDataDir()), devices_(new Devices) {
    game::ResetSharedFlags();  // class-wide values start afresh in every run
    SeedRandom(o.seed);
    if (!o.prefs.empty())
        WriteWholeFile(dataDir_ + "/prefs.json",
                       {Bytes(reinterpret_cast<const uint8_t*>(o.prefs.data()), o.prefs.size())},
                       nullptr, FileAccess::Private);
    WorldOptions wo;
    wo.dataDir = dataDir_;
    wo.echoLog = o.echoLog;
    world_ = std::make_unique<World>(wo);
    feed_ = std::make_unique<InputFeed>(*world_);
    std::string error;
    if (!o.renderDir.empty()) {
        devices_->context = gl::HeadlessContext::Create(&error);
        if (devices_->context) devices_->renderer = gl::GlRenderer::Create(&error);
        if (devices_->renderer) {
            devices_->screen = std::make_unique<RenderTarget>(o.width, o.height);
            devices_->renderer->SetScreenTarget(devices_->screen.get());
            gl::InstallRenderer(*world_, *devices_->renderer);
        } else {
            std::fprintf(stderr, "gloam: no pictures, the renderer did not start: %s\n",
                         error.c_str());
        }
    }
    // Reached without a render directory and also when GL failed to start, so the world still has
    // a device of the asked size to lay out on.
    if (!devices_->renderer) {
        devices_->layout = std::make_unique<LayoutDevice>(o.width, o.height);
        world_->renderer = devices_->layout.get();
    }
    PrepareWorld(*world_, o.content, o.adsFail);
    NoteLoads(*world_, o.content, loads_);
}

Stage::~Stage() {
    if (devices_->renderer && devices_->screen)
        devices_->renderer->ReleaseTarget(*devices_->screen);
    // The world keeps a plain pointer to its renderer, so it goes before the devices; the
    // directory goes last.
    world_.reset();
    devices_.reset();
    std::error_code ec;
    if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
}

void Stage::Frame(float dt) {
    if (beforeFrame) beforeFrame(dt);
    world_->Frame(dt);
    if (afterFrame) afterFrame();
}

// Changes the layout device only: a drawn screen keeps the size it was created with.
void Stage::SetScreenSize(int width, int height) {
    if (devices_->layout) devices_->layout->SetSize(width, height);
}

bool Stage::Picture(const std::string& path) {
    if (!devices_->renderer || !devices_->screen) return false;
    int w = devices_->screen->Width(), h = devices_->screen->Height();
    std::vector<uint8_t> rgb;
    if (!devices_->renderer->ReadPixels(*devices_->screen, 0, 0, w, h, rgb)) return false;
    // A binary PPM: 1280 by 720 gives the header lines P6, 1280 720 and 255, then three bytes a
    // pixel.
    std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    return WriteWholeFile(
        path, {Bytes(reinterpret_cast<const uint8_t*>(header.data()), header.size()), Bytes(rgb)});
}

}  // namespace gloam
