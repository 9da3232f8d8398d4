#pragma once
// Image encoders for 8-bit RGB pixels (3 bytes a pixel, top row first), and a
// PNG decoder for the painted materials.
// Both are safe to call from a background job.

#include <cstdint>
#include <string>
#include <vector>

namespace gloam {

// Lossless PNG, tuned for speed over size: a frame is encoded in one go.
bool EncodePng(const uint8_t* rgb, int width, int height, std::vector<uint8_t>& out,
               std::string* error = nullptr);
// JPEG at `quality` (1 to 100).
bool EncodeJpeg(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>& out,
                std::string* error = nullptr);

// A PNG of any colour type as 8-bit RGBA (top row first); false, with the
// reason in `error`, when it is not one or is larger than 4096 on a side.
bool DecodePng(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
               std::string* error = nullptr);

}  // namespace gloam
