#pragma once
// Debian's glTF parser as the game builds it (every file that uses it includes
// this, so all see the same settings): no file access, so a model is one .glb
// in memory and a URI naming another file is refused; images are decoded by
// DecodeImage, which bounds their size first.

#define TINYGLTF_NO_FS
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
// The library's writer wants <fstream> even with no file access.
#include <fstream>
// (kept apart so that the library sees it first)
#include <tiny_gltf.h>

#include <string>
#include <vector>

namespace gloam::gltf {

// Decodes `size` bytes (PNG or JPEG) to 8-bit RGBA; false with the reason when
// the image is unreadable or larger than `maxSide` pixels a side (checked
// before decoding).
bool DecodeImage(const unsigned char* bytes, int size, int maxSide, int& width, int& height,
                 std::vector<unsigned char>& rgba, std::string& why);

}  // namespace gloam::gltf
