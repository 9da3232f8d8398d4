#include "game/capture/screen_shot.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/registry.h"

namespace gloam::game {

// Frame-sized pixel buffers passed between the capture texture and the
// writers, so a capture neither copies a frame nor faults in fresh memory.
class PixelBuffers {
public:
    std::vector<uint8_t> Take(size_t size) {
        std::vector<uint8_t> v;
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                v = std::move(free_.back());
                free_.pop_back();
            }
        }
        v.resize(size);
        return v;
    }
    void Give(std::vector<uint8_t> v) {
        std::lock_guard lock(mutex_);
        if (free_.size() < kKeep) free_.push_back(std::move(v));
    }

private:
    static constexpr size_t kKeep = 4;
    std::mutex mutex_;
    std::vector<std::vector<uint8_t>> free_;
};

// Captures lost in a row (a full disk while "v" is held) warn once; the next
// capture written says how many went.
class CaptureLosses {
public:
    void Lost(const std::string& error) {
        if (lost_.fetch_add(1) == 0)
            LogWarning("SCREENSHOT: capture lost: " + error +
                       " (further captures lost in a row are counted, not repeated)");
    }
    void Written() {
        if (int n = lost_.exchange(0); n > 1)
            Log("SCREENSHOT: captures written again after " + std::to_string(n) + " lost");
    }

private:
    std::atomic<int> lost_{0};
};

namespace {

constexpr int kJpegQuality = 75;
// Files that already hold the next numbers are skipped; past this many in a
// row something is wrong with the folder.
constexpr int kMaxSkippedNames = 100000;

// One capture on its way to disk. It owns its copy of the pixels; PNG and
// JPEG arrive as the device read them, and the writer puts them in order
// before it encodes them, so the frame pays for the read alone.
struct WriteJob {
    std::string filename;
    std::shared_ptr<NewFile> file;  // under a temporary name until it is whole
    std::vector<uint8_t> fileHeader;
    std::vector<uint8_t> fileData;
    PixelLayout layout = PixelLayout::RgbTopFirst;        // of fileData until settled
    ScreenShot::Format encode = ScreenShot::Format::RAW;  // RAW: fileData is ready
    int width = 0, height = 0;
    std::shared_ptr<PixelBuffers> buffers;  // where the pixels go back when done
    std::shared_ptr<CaptureLosses> losses;

    void Run() {
        std::string error;
        std::vector<uint8_t> pixels;
        SettlePixels(fileData, width, height, layout);
        if (!Encode(pixels, error) || !file->Write(Bytes(fileHeader), &error) ||
            !file->Write(Bytes(fileData), &error) || !file->Publish(&error, Durability::Unsynced)) {
            file->Abandon();
            losses->Lost(error);
        } else {
            losses->Written();
            Log("Wrote screenshot " + filename + " of size " + std::to_string(fileData.size()));
        }
        if (buffers) buffers->Give(pixels.empty() ? std::move(fileData) : std::move(pixels));
    }

    // Turns the pixels in fileData into the file's bytes; `pixels` keeps them.
    bool Encode(std::vector<uint8_t>& pixels, std::string& error) {
        std::vector<uint8_t> out;
        switch (encode) {
            case ScreenShot::Format::PNG:
                if (!EncodePng(fileData.data(), width, height, out, &error)) return false;
                break;
            case ScreenShot::Format::JPG:
                if (!EncodeJpeg(fileData.data(), width, height, kJpegQuality, out, &error))
                    return false;
                break;
            default:
                return true;
        }
        pixels.swap(fileData);
        fileData.swap(out);
        return true;
    }
};

// Shows the hidden object again however the capture ends.
struct ShowAgain {
    const Ref<GameObject>& object;
    bool hidden = false;
    ~ShowAgain() { Now(); }
    void Now() {
        if (GameObject* o = hidden ? object.TryGet() : nullptr) o->SetActive(true);
        hidden = false;
    }
};

}  // namespace

const char* ScreenShot::Extension(Format f) {
    switch (f) {
        case Format::RAW:
            return "raw";
        case Format::JPG:
            return "jpg";
        case Format::PNG:
            return "png";
        default:
            return "ppm";
    }
}

void ScreenShot::CaptureScreenshot() {
    captureScreenshot = true;
}

void ScreenShot::OnFrame() {
    captureScreenshot = captureScreenshot || KeyPressed(Key::K);
    captureVideo = KeyHeld(Key::V);
    if (!captureScreenshot && !captureVideo) return;
    captureScreenshot = false;

    // Looked up before anything is hidden, so a missing camera hides nothing.
    Camera* camera = Object().FindPtr<Camera>();
    if (!camera) {
        LogWarning("SCREENSHOT: " + Object().Name() + " has no camera; capture lost");
        return;
    }
    if (!renderTexture) {
        renderTexture = std::make_unique<RenderTarget>(captureWidth, captureHeight, 24);
        rect = {0, 0, float(renderTexture->Width()), float(renderTexture->Height())};
        screenShot =
            std::make_unique<CaptureTexture>(renderTexture->Width(), renderTexture->Height());
    }
    // With nothing to hide, the frame the player sees is the picture: it is
    // drawn once, through the capture's target, and read after it is drawn.
    if (!hideGameObject.IsSet() &&
        RenderWithNextFrame(*camera, *renderTexture, [this] { Finish(ReadCapture()); }))
        return;
    bool captured = false;
    {
        ShowAgain show{hideGameObject};
        if (hideGameObject.IsSet()) {
            hideGameObject->SetActive(false);
            show.hidden = true;
        }
        captured = RenderCapture(*camera);
    }
    Finish(captured);
}

void ScreenShot::Finish(bool captured) {
    std::vector<uint8_t> pixels;
    PixelLayout layout = PixelLayout::RgbTopFirst;
    if (captured) {
        layout = screenShot->Layout();
        pixels = TakePixels();
    }
    if (!optimizeForManyScreenshots) {
        renderTexture->Release();
        renderTexture.reset();
        screenShot.reset();
    }
    if (!captured) {
        LogWarning("SCREENSHOT: nothing was rendered; capture lost");
        return;
    }

    WriteJob job;
    job.width = int(rect.width);
    job.height = int(rect.height);
    job.filename = ReserveFile(job.width, job.height, job.file);
    if (job.filename.empty()) return;
    job.fileData = std::move(pixels);
    job.layout = layout;
    job.buffers = buffers_;
    job.losses = losses_;
    switch (format) {
        case Format::PNG:
        case Format::JPG:
            job.encode = format;
            break;
        case Format::RAW:
            break;
        default: {
            std::string header =
                "P6\n" + std::to_string(job.width) + " " + std::to_string(job.height) + "\n255\n";
            job.fileHeader.assign(header.begin(), header.end());
        }
    }
    RunInBackground([job = std::move(job)]() mutable { job.Run(); });
}

std::vector<uint8_t> ScreenShot::TakePixels() {
    // The job takes the pixels; a kept texture gets a spare buffer to read into next time.
    std::vector<uint8_t>& texture = screenShot->RawData();
    std::vector<uint8_t> pixels = std::move(texture);
    if (optimizeForManyScreenshots) {
        if (!buffers_) buffers_ = std::make_shared<PixelBuffers>();
        texture = buffers_->Take(pixels.size());
    }
    return pixels;
}

bool ScreenShot::RenderCapture(Camera& camera) {
    RenderTarget* previousTarget = camera.target;
    camera.target = renderTexture.get();
    bool ok = camera.Render() && ReadCapture();
    camera.target = previousTarget;
    return ok;
}

bool ScreenShot::ReadCapture() {
    RenderTarget* previousSource = ReadSource();
    SetReadSource(renderTexture.get());
    // An encoder's writer settles the pixels itself. RAW and PPM are settled
    // here, from the read still in the cache: on the writer that second pass
    // over cold memory would slow it below the disk's pace while "v" is held.
    bool ok = format == Format::PNG || format == Format::JPG
                  ? screenShot->ReadUnsettled(int(rect.x), int(rect.y))
                  : screenShot->ReadPixels(int(rect.x), int(rect.y), int(rect.width),
                                           int(rect.height), 0, 0);
    SetReadSource(previousSource);
    return ok;
}

std::string ScreenShot::uniqueFilename(int width, int height) {
    const std::string ext = Extension(format);
    if (folder.empty()) {
        folder = PersistentDataDir();
        if (IsEditor()) folder = FullPath(folder + "/..");
        folder += "/screenshots";
        CreateDirectories(folder);  // a failure shows when the file is created
        std::string pattern =
            "screen_" + std::to_string(width) + "x" + std::to_string(height) + "*." + ext;
        counter = int32_t(ListFiles(folder, pattern).size());
    }
    std::string name = folder + "/screen_" + std::to_string(width) + "x" + std::to_string(height) +
                       "_" + std::to_string(counter) + "." + ext;
    ++counter;
    return name;
}

std::string ScreenShot::ReserveFile(int width, int height, std::shared_ptr<NewFile>& file) {
    if (!losses_) losses_ = std::make_shared<CaptureLosses>();
    std::string error;
    for (int i = 0; i < kMaxSkippedNames; ++i) {
        std::string name = uniqueFilename(width, height);
        if (FileExists(name)) continue;  // never overwrite: take the next number
        file = std::make_shared<NewFile>();
        switch (file->Reserve(name, FileAccess::Shared, &error)) {
            case NewFile::Reserved::Created:
                return name;
            case NewFile::Reserved::Exists:
                continue;  // another capture's (or a crashed run's) temporary file
            case NewFile::Reserved::Failed:
                file.reset();
                losses_->Lost(error);
                return {};
        }
    }
    losses_->Lost("no free file name in " + folder);
    return {};
}

GLOAM_SCRIPT(ScreenShot) {
    c.Field("captureWidth", &ScreenShot::captureWidth);
    c.Field("captureHeight", &ScreenShot::captureHeight);
    c.Field("hideGameObject", &ScreenShot::hideGameObject).optional = true;
    c.Field("optimizeForManyScreenshots", &ScreenShot::optimizeForManyScreenshots);
    c.Enum("format", &ScreenShot::format, "ScreenShot.Format",
           {{"RAW", 0}, {"JPG", 1}, {"PNG", 2}, {"PPM", 3}});
    c.Field("folder", &ScreenShot::folder);
    c.Private("counter", &ScreenShot::counter);
    c.Private("captureScreenshot", &ScreenShot::captureScreenshot);
    c.Private("captureVideo", &ScreenShot::captureVideo);
    c.Handler("CaptureScreenshot", &ScreenShot::CaptureScreenshot);
}

}  // namespace gloam::game
