// PNG through libspng, JPEG through TurboJPEG.
#include <spng.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <memory>

#include "platform/image.h"

namespace gloam {
namespace {
void SetError(std::string* error, std::string what) {
    if (error) *error = std::move(what);
}
}  // namespace

// Expects rows of 3-byte pixels with no padding between them. `out` is emptied first, so it stays
// empty on failure.
bool EncodePng(const uint8_t* rgb, int width, int height, std::vector<uint8_t>& out,
               std::string* error) {
    out.clear();
    if (width <= 0 || height <= 0) {
        SetError(error, "PNG: empty image");
        return false;
    }
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                       spng_ctx_free);
    if (!ctx) {
        SetError(error, "PNG: out of memory");
        return false;
    }
    // Has to be set before encoding, or there is no buffer to fetch at the end.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // A fast deflate level with one cheap filter: a 1080p frame in well
    // under a second, files about a fifth larger than the slowest settings.
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width);
    ihdr.height = uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx.get(), &ihdr);
    // Widened before multiplying, so large sizes do not overflow int; 1920 x 1080 gives 6,220,800
    // bytes.
    size_t len = size_t(width) * size_t(height) * 3;
    // SPNG_FMT_PNG says the pixels are already laid out as the header describes, and finalizing
    // writes the closing chunk that completes the file.
    int r = spng_encode_image(ctx.get(), rgb, len, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (r != 0) {
        SetError(error, std::string("PNG: ") + spng_strerror(r));
        return false;
    }
    size_t size = 0;
    int err = 0;
    void* data = spng_get_png_buffer(ctx.get(), &size, &err);
    if (!data) {
        SetError(error, std::string("PNG: ") + spng_strerror(err));
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(data);
    out.assign(bytes, bytes + size);
    // Fetching the buffer passed its ownership here; the context no longer frees it.
    std::free(data);
    return true;
}

bool EncodeJpeg(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string* error) {
    out.clear();
    if (width <= 0 || height <= 0) {
        SetError(error, "JPEG: empty image");
        return false;
    }
    std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitCompress(), tjDestroy);
    if (!tj) {
        SetError(error, "JPEG: cannot start the encoder");
        return false;
    }
    // A null pointer makes TurboJPEG allocate the output itself, which is why it is released with
    // tjFree on both paths.
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    int r = tjCompress2(tj.get(), rgb, width, width * 3, height, TJPF_RGB, &buf, &size, TJSAMP_420,
                        quality, TJFLAG_ACCURATEDCT);
    if (r != 0) {
        SetError(error, std::string("JPEG: ") + tjGetErrorStr2(tj.get()));
        tjFree(buf);
        return false;
    }
    out.assign(buf, buf + size);
    tjFree(buf);
    return true;
}

// Gives four bytes per pixel whatever the file's colour type. `width` and `height` are written
// only on success, while `rgba` may already be resized when decoding fails.
bool DecodePng(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
               std::string* error) {
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) {
        SetError(error, "PNG: out of memory");
        return false;
    }
    constexpr uint32_t kLargest = 4096;
    // Set before the header is read, so a larger image fails there and not after a huge
    // allocation. The most `rgba` can take is 4096 * 4096 * 4 bytes, 64 MiB.
    spng_set_image_limits(ctx.get(), kLargest, kLargest);
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    int r = spng_get_ihdr(ctx.get(), &ihdr);
    size_t len = 0;
    // Each step runs only if the one before returned 0, so the first error reaches the single
    // check below.
    if (r == 0) r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &len);
    if (r == 0) {
        rgba.resize(len);
        // SPNG_DECODE_TRNS turns a file's transparency chunk into alpha; without it such pixels
        // would come out opaque.
        r = spng_decode_image(ctx.get(), rgba.data(), len, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    if (r != 0) {
        SetError(error, std::string("PNG: ") + spng_strerror(r));
        return false;
    }
    width = int(ihdr.width);
    height = int(ihdr.height);
    return true;
}

}  // namespace gloam
