/*
 * Turns plain descriptions of meshes, materials and images into a binary glTF file in two steps.
 * BuildGlb fills a JSON tree and one shared byte buffer, and PackGlb wraps the two in headers and
 * chunks. Since they are separate in between, a caller can alter either before packing. The JSON
 * refers to its parts by array position, so images and materials are appended in the caller's
 * order to keep the caller's indices valid.
 */
#include "support/glb_writer.h"

#include <stb_image_write.h>

#include <cstring>

namespace gloam::testing {
namespace {

using nlohmann::json;

// Fills up to a multiple of 4: 5 bytes gain 3, while 8 gain none.
void Pad(std::string& s, char with) {
    while (s.size() % 4) s.push_back(with);
}

// Appends raw bytes as a buffer view and returns its index.
int View(GlbParts& p, const void* data, size_t size) {
    // Padding must come before the offset is taken. With 10 bytes in the buffer the view starts at
    // 12, which keeps 4-byte floats and indices aligned.
    Pad(p.bin, '\0');
    size_t at = p.bin.size();
    p.bin.append(static_cast<const char*>(data), size);
    p.json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", size}});
    return int(p.json["bufferViews"].size() - 1);
}

// The values lie flat, so 12 floats of 3 components give a count of 4. The type text must agree
// with the component count.
int Accessor(GlbParts& p, const std::vector<float>& v, int comps, const char* type) {
    int view = View(p, v.data(), v.size() * sizeof(float));
    json a = {{"bufferView", view},
              {"componentType", 5126},
              {"count", v.size() / size_t(comps)},
              {"type", type}};
    // glTF demands a range for positions; normals, also of 3 components, get one too. The
    // remainder of i by 3 picks the axis.
    if (comps == 3) {
        std::vector<float> lo(3, 1e30f), hi(3, -1e30f);
        for (size_t i = 0; i < v.size(); ++i) {
            lo[i % 3] = std::min(lo[i % 3], v[i]);
            hi[i % 3] = std::max(hi[i % 3], v[i]);
        }
        a["min"] = lo;
        a["max"] = hi;
    }
    p.json["accessors"].push_back(a);
    return int(p.json["accessors"].size() - 1);
}

// The PNG writer may deliver its output in several pieces, so each is appended to the string
// passed as context.
void ToString(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

GlbParts BuildGlb(const Glb& glb) {
    GlbParts p;
    p.json = {{"asset", {{"version", "2.0"}}},
              {"scene", 0},
              {"scenes", {{{"nodes", json::array()}}}},
              {"nodes", json::array()},
              {"meshes", json::array()},
              {"accessors", json::array()},
              {"bufferViews", json::array()}};
    for (const GlbImage& img : glb.images) {
        std::string png;
        // Rows are packed without gaps, so the pixel data must hold width * height * 4 bytes.
        stbi_write_png_to_func(&ToString, &png, img.width, img.height, 4, img.rgba.data(),
                               img.width * 4);
        int view = View(p, png.data(), png.size());
        // Pushing to a missing key creates the array, so a file without images has neither key.
        // Each image gets one texture at the same index, which lets a material's image index serve
        // as its texture index.
        p.json["images"].push_back({{"bufferView", view}, {"mimeType", "image/png"}});
        p.json["textures"].push_back({{"source", p.json["images"].size() - 1}});
    }
    for (const GlbMaterial& m : glb.materials) {
        json j = {{"name", m.name},
                  {"pbrMetallicRoughness",
                   {{"baseColorFactor", {m.colour[0], m.colour[1], m.colour[2], m.colour[3]}},
                    {"metallicFactor", 0},
                    {"roughnessFactor", m.roughness}}},
                  {"emissiveFactor", {m.emissive[0], m.emissive[1], m.emissive[2]}},
                  {"doubleSided", m.doubleSided}};
        // A negative index means no image, and the key is then left out.
        if (m.colourImage >= 0)
            j["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", m.colourImage}};
        if (m.normalImage >= 0) j["normalTexture"] = {{"index", m.normalImage}};
        if (!m.alphaMode.empty()) {
            j["alphaMode"] = m.alphaMode;
            j["alphaCutoff"] = m.cutoff;
        }
        p.json["materials"].push_back(j);
    }
    for (const GlbMesh& mesh : glb.meshes) {
        json attrs = {{"POSITION", Accessor(p, mesh.positions, 3, "VEC3")}};
        if (!mesh.normals.empty()) attrs["NORMAL"] = Accessor(p, mesh.normals, 3, "VEC3");
        if (!mesh.uvs.empty()) attrs["TEXCOORD_0"] = Accessor(p, mesh.uvs, 2, "VEC2");
        json prim = {{"attributes", attrs}};
        if (!mesh.indices.empty()) {
            // Indices are 4 bytes wide and need their own accessor entry, as the helper above
            // handles floats only.
            int view = View(p, mesh.indices.data(), mesh.indices.size() * 4);
            p.json["accessors"].push_back({{"bufferView", view},
                                           {"componentType", 5125},
                                           {"count", mesh.indices.size()},
                                           {"type", "SCALAR"}});
            prim["indices"] = p.json["accessors"].size() - 1;
        }
        if (mesh.material >= 0) prim["material"] = mesh.material;
        p.json["meshes"].push_back({{"primitives", {prim}}});
        p.json["nodes"].push_back(
            {{"mesh", p.json["meshes"].size() - 1},
             {"translation", {mesh.translation[0], mesh.translation[1], mesh.translation[2]}}});
        // Each mesh's node is listed as a root of the single scene; unlisted, it would not be part
        // of it.
        p.json["scenes"][0]["nodes"].push_back(p.json["nodes"].size() - 1);
    }
    // Padded before its size is recorded, so the byte length still matches after PackGlb pads its
    // copy.
    Pad(p.bin, '\0');
    p.json["buffers"] = {{{"byteLength", p.bin.size()}}};
    return p;
}

std::string PackGlb(const GlbParts& parts) {
    std::string text = parts.json.dump();
    // JSON may end in spaces but not in zero bytes, hence the different filler. Both chunks are
    // padded before any length is written.
    Pad(text, ' ');
    std::string bin = parts.bin;
    Pad(bin, '\0');
    // Copies the number in the machine's own byte order; glTF wants little-endian, so the host
    // must be little-endian.
    auto u32 = [](std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    std::string out = "glTF";
    u32(out, 2);
    // The total counts the 12-byte file header and 8 bytes before each chunk: 100 bytes of text
    // and 20 of binary give 148. An empty binary part adds nothing, matching the chunk left out
    // below.
    u32(out, uint32_t(12 + 8 + text.size() + (bin.empty() ? 0 : 8 + bin.size())));
    u32(out, uint32_t(text.size()));
    u32(out, 0x4E4F534A);  // JSON
    out += text;
    if (!bin.empty()) {
        u32(out, uint32_t(bin.size()));
        u32(out, 0x004E4942);  // BIN
        out += bin;
    }
    return out;
}

GlbMesh QuadMesh(float w, float h, int material) {
    GlbMesh m;
    float x = w / 2, y = h / 2;
    m.positions = {-x, -y, 0, x, -y, 0, x, y, 0, -x, y, 0};
    m.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    // The v coordinate runs downwards, so the bottom-left corner has 1 and the image's first row
    // lands at the top.
    m.uvs = {0, 1, 1, 1, 1, 0, 0, 0};
    m.indices = {0, 1, 2, 0, 2, 3};  // counter-clockwise seen from +z
    m.material = material;
    return m;
}

GlbImage SolidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    GlbImage img{w, h, {}};
    // Adds one pixel per turn, so a 2 by 2 image holds 16 bytes, as the PNG step expects.
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, a});
    return img;
}

}  // namespace gloam::testing
