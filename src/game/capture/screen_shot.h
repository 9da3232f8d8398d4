#pragma once
// Screenshots of a camera's view: "k" takes one, holding "v" takes one every
// frame, and CaptureScreenshot (for an on-screen button) takes one at the
// next frame. Each capture goes to a new numbered file, written off the
// frame thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/script.h"

namespace gloam::game {

class PixelBuffers;
class CaptureLosses;

class ScreenShot : public Script {
public:
    enum class Format : int32_t { RAW = 0, JPG = 1, PNG = 2, PPM = 3 };
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    // Designer-set.
    int32_t captureWidth = 1920;
    int32_t captureHeight = 1080;
    Ref<GameObject> hideGameObject;
    bool optimizeForManyScreenshots = true;
    Format format = Format::PPM;
    std::string folder;  // empty: settled at the first capture

    // State, public for the registry and for tests.
    Rect rect;                                    // the area read back
    std::unique_ptr<RenderTarget> renderTexture;  // fixed size once made
    std::unique_ptr<CaptureTexture> screenShot;
    int32_t counter = 0;             // number of the next file
    bool captureScreenshot = false;  // one capture asked for
    bool captureVideo = false;       // "v" held in this frame

    // Takes a capture at the next frame (for an on-screen button).
    void CaptureScreenshot();
    void OnFrame() override;

    // The lower-case file extension of a format; anything unknown writes PPM.
    static const char* Extension(Format f);

private:
    std::string uniqueFilename(int width, int height);
    // Renders the camera into the capture texture; false when nothing was read.
    bool RenderCapture(Camera& camera);
    // Reads the drawn target into the capture texture; false when nothing was read.
    bool ReadCapture();
    // Hands a finished capture to a writer (or reports it lost).
    void Finish(bool captured);
    // Hands the capture texture's pixels over, leaving it a buffer to read into.
    std::vector<uint8_t> TakePixels();
    // The next free name, held by its temporary file (NAME.part, made now and
    // exclusively) that the writer fills and gives the name, never replacing
    // a file; empty when the folder cannot take it.
    std::string ReserveFile(int width, int height, std::shared_ptr<NewFile>& file);

    std::shared_ptr<PixelBuffers> buffers_;  // shared with the writers
    std::shared_ptr<CaptureLosses> losses_;  // shared with the writers; made at the first capture
};

}  // namespace gloam::game
