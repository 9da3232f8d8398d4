// The glTF parser and the image decoder it calls, built here from Debian's
// headers so that the desktop, the browser and the fuzzer run the same code.
#define TINYGLTF_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_MAX_DIMENSIONS 8192
#include "engine/devices/gltf_library.h"

#include <stb_image.h>

namespace gloam::gltf {

bool DecodeImage(const unsigned char* bytes, int size, int maxSide, int& width, int& height,
                 std::vector<unsigned char>& rgba, std::string& why) {
    int w = 0, h = 0, comp = 0;
    if (!bytes || size <= 0 || !stbi_info_from_memory(bytes, size, &w, &h, &comp)) {
        why = "not PNG or JPEG";
        return false;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        why = std::to_string(w) + "x" + std::to_string(h) + " pixels (at most " +
              std::to_string(maxSide) + " a side)";
        return false;
    }
    unsigned char* p = stbi_load_from_memory(bytes, size, &w, &h, &comp, 4);
    if (!p) {
        why = std::string("damaged (") + stbi_failure_reason() + ")";
        return false;
    }
    width = w;
    height = h;
    rgba.assign(p, p + size_t(w) * size_t(h) * 4);
    stbi_image_free(p);
    return true;
}

}  // namespace gloam::gltf
