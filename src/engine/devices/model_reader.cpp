// Reads a .glb into a ModelData. Every index, count, offset and size the file
// gives is checked before it is used: a hostile file gives a reason, never a
// read outside its buffers.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/devices/gltf_library.h"
#include "engine/devices/model_data.h"
#include "engine/services/content.h"
#include "platform/files.h"

namespace gloam {
namespace {

// A problem that ends the reading; caught in ReadModel.
struct Bad {
    // Thrown by Reader at whatever depth of node or accessor the trouble is found. The text
    // reaches the caller unchanged as ReadModel's reason, so it should name the node, mesh, image
    // or view concerned.
    std::string why;
};

// glTF's node transforms, column-major.
using Mat = std::array<double, 16>;

// Column-major: element (row, column) sits at column * 4 + row, so the translation occupies places
// 12 to 14. Multiply, NodeMatrix and Placement::A share this layout and must change together.
Mat Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Gives a * b, which applies b first and a second. Node passes the parent as `a` and the child's
// own transform as `b`, so swapping the arguments would place children wrongly as soon as a
// rotation or scale is involved.
Mat Multiply(const Mat& a, const Mat& b) {
    Mat r{};
    for (size_t c = 0; c < 4; ++c)
        for (size_t row = 0; row < 4; ++row) {
            double s = 0;
            for (size_t k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    return r;
}

// A full matrix wins over separate translation, rotation and scale. A part whose array doesn't
// have the expected length keeps its default: no movement, no rotation, scale 1.
Mat NodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat m;
        std::copy(n.matrix.begin(), n.matrix.end(), m.begin());
        return m;
    }
    double t[3] = {0, 0, 0}, q[4] = {0, 0, 0, 1}, s[3] = {1, 1, 1};
    if (n.translation.size() == 3) std::copy(n.translation.begin(), n.translation.end(), t);
    if (n.rotation.size() == 4) std::copy(n.rotation.begin(), n.rotation.end(), q);
    if (n.scale.size() == 3) std::copy(n.scale.begin(), n.scale.end(), s);
    // The formula below makes a pure rotation only from a unit quaternion; another length would
    // add scaling of its own. A length near zero, or one that is NaN and so fails the comparison,
    // gives no rotation.
    double len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (len > 1e-12) {
        for (double& v : q) v /= len;
    } else {
        q[0] = q[1] = q[2] = 0, q[3] = 1;
    }
    double x = q[0], y = q[1], z = q[2], w = q[3];
    // Each row of this initialiser is one column of the matrix, with x, y, z, w in glTF's order. A
    // quarter turn about y, q = (0, 0.7071, 0, 0.7071), makes the first column (0, 0, -1): the x
    // axis turns to -z.
    Mat m = {1 - 2 * (y * y + z * z),
             2 * (x * y + z * w),
             2 * (x * z - y * w),
             0,
             2 * (x * y - z * w),
             1 - 2 * (x * x + z * z),
             2 * (y * z + x * w),
             0,
             2 * (x * z + y * w),
             2 * (y * z - x * w),
             1 - 2 * (x * x + y * y),
             0,
             t[0],
             t[1],
             t[2],
             1};
    // Scaling the columns, not the rows, gives translation * rotation * scale, the order glTF
    // prescribes: the scale works along the node's own axes before it is turned. The translation
    // column stays as it is.
    for (size_t c = 0; c < 3; ++c)
        for (size_t r = 0; r < 3; ++r) m[c * 4 + r] *= s[c];
    return m;
}

bool Finite(const Mat& m) {
    return std::all_of(m.begin(), m.end(), [](double v) { return std::isfinite(v); });
}

// Zero marks a type the reader doesn't handle. Access refuses those, so Each can count on an
// element size above zero.
int ComponentSize(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// Matrix types give 0, which matches none of the counts from 1 to 4 that callers ask for, so
// Access refuses them with its message about components.
int Components(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        default:
            return 0;
    }
}

// Turns one parsed glTF model into one ModelData, for a single call of Read. Materials and their
// textures come first, then the node tree is walked and each mesh primitive is appended to the
// shared vertex and index arrays with its node's transform applied; the bounds come last. Problems
// leave as Bad with the output half filled, and ReadModel then clears it. Both references are
// borrowed and must outlive the reader.
class Reader {
public:
    Reader(const tinygltf::Model& m, ModelData& out) : m_(m), out_(out) {}

    // The order matters: Primitive needs the default material's index, which Materials sets, and
    // Bounds needs at least one index, which the check for triangles ensures.
    void Read() {
        Materials();
        std::vector<int> roots;
        // A file that names no default scene shows its first one.
        int scene = m_.defaultScene >= 0 ? m_.defaultScene : 0;
        if (!m_.scenes.empty()) {
            if (size_t(scene) >= m_.scenes.size())
                throw Bad{"its scene " + std::to_string(scene) + " is not in the file"};
            roots = m_.scenes[size_t(scene)].nodes;
        } else {
            // No scene: every node that is no other node's child.
            std::vector<bool> child(m_.nodes.size());
            for (const tinygltf::Node& n : m_.nodes)
                for (int c : n.children)
                    if (c >= 0 && size_t(c) < child.size()) child[size_t(c)] = true;
            // Nodes that form a closed ring are all somebody's children, so none of them becomes a
            // root. A file with nothing else ends at the message about drawing no triangles.
            for (size_t i = 0; i < child.size(); ++i)
                if (!child[i]) roots.push_back(int(i));
        }
        visited_.assign(m_.nodes.size(), false);
        for (int r : roots) Node(r, Identity(), 0);
        if (out_.indices.empty()) throw Bad{"it draws no triangles"};
        // Parts without a material already carry the index one past the file's own materials.
        // Adding the default now makes that index valid: with three materials in the file it is 3,
        // and the new entry lands at 3. Nothing else may be added to the list between Materials
        // and this point.
        if (std::any_of(out_.parts.begin(), out_.parts.end(),
                        [&](const ModelPart& p) { return p.material == defaultMaterial_; }))
            out_.materials.push_back(ModelMaterial{"", {1, 1, 1}});
        Bounds();
    }

private:
    const tinygltf::Model& m_;
    ModelData& out_;
    // Set for each node the walk has entered. It is never cleared on the way back up, so a node
    // shared by two parents is refused as well as a cycle.
    std::vector<bool> visited_;
    std::vector<int> imageTexture_;  // our texture of each glTF image, -1 not yet made
    // Equals the number of materials in the file once Materials has run. Parts may hold it before
    // the entry exists; Read adds the entry if one of them does.
    int defaultMaterial_ = -1;

    // The texture a material's slot names, made from its image once.
    int Texture(int index, bool srgb, const char* slot) {
        // A negative index means that the slot is unused, which is no error; the material then
        // keeps -1.
        if (index < 0) return -1;
        if (size_t(index) >= m_.textures.size())
            throw Bad{std::string("its ") + slot + " texture " + std::to_string(index) +
                      " is not in the file"};
        int source = m_.textures[size_t(index)].source;
        if (source < 0 || size_t(source) >= m_.images.size())
            throw Bad{std::string("its ") + slot + " texture has no image"};
        // Kept by image and not by glTF texture, so two textures that differ only in their sampler
        // share one decoded copy.
        if (imageTexture_.empty()) imageTexture_.assign(m_.images.size(), -1);
        int& made = imageTexture_[size_t(source)];
        if (made >= 0) return made;
        const tinygltf::Image& img = m_.images[size_t(source)];
        std::vector<unsigned char> decoded;
        int w = img.width, h = img.height;
        // There are two sources of pixels. An image in a buffer view is still undecoded and is
        // decoded now, which also means that one no material uses is never decoded. One embedded
        // as a data URI was decoded by LoadImage while the library parsed the file, and its format
        // and size are checked here because PowerOfTwo indexes four bytes a pixel from w and h.
        if (img.bufferView >= 0) {
            Decode(img, source, w, h, decoded);
        } else if (img.image.empty() || img.width <= 0 || img.height <= 0 || img.component != 4 ||
                   img.bits != 8 ||
                   img.image.size() != size_t(img.width) * size_t(img.height) * 4) {
            throw Bad{"its image " + std::to_string(source) + " could not be decoded"};
        }
        const std::vector<unsigned char>& pixels = img.bufferView >= 0 ? decoded : img.image;
        if (out_.textures.size() >= kModelMaxTextures)
            throw Bad{"it holds more than " + std::to_string(kModelMaxTextures) + " textures"};
        ModelTexture t;
        t.srgb = srgb;
        PowerOfTwo(pixels, w, h, t);
        out_.textures.push_back(std::move(t));
        // The index is recorded after the texture is added, so a later slot naming the same image
        // returns early above and doesn't count towards the limit again.
        made = int(out_.textures.size() - 1);
        return made;
    }

    // An image in a buffer view, decoded here once its range is known to lie
    // inside its buffer (the library hands such bytes over unchecked).
    void Decode(const tinygltf::Image& img, int index, int& w, int& h,
                std::vector<unsigned char>& rgba) {
        // The view, its buffer and its range are checked in that order, since each check reads
        // what the one before has shown to exist. Only then is a pointer into the buffer formed.
        if (size_t(img.bufferView) >= m_.bufferViews.size())
            throw Bad{"image " + std::to_string(index) +
                      " names a buffer view that is not in the file"};
        const tinygltf::BufferView& v = m_.bufferViews[size_t(img.bufferView)];
        if (v.buffer < 0 || size_t(v.buffer) >= m_.buffers.size() ||
            uint64_t(v.byteOffset) + uint64_t(v.byteLength) >
                m_.buffers[size_t(v.buffer)].data.size())
            throw Bad{"image " + std::to_string(index) + " runs past the end of its buffer"};
        std::string why;
        if (v.byteLength > uint64_t(INT32_MAX) ||
            !gltf::DecodeImage(m_.buffers[size_t(v.buffer)].data.data() + v.byteOffset,
                               int(v.byteLength), kModelMaxTextureSide * 2, w, h, rgba, why))
            throw Bad{"image " + std::to_string(index) + " is " + why};
    }

    // Drivers want power-of-two sides for mipmapped, repeating textures; the
    // nearest power of two, resampled bilinearly.
    static int Pow2(int v) {
        // Finds the first power not below v, or the largest side allowed, then steps down if the
        // one beneath is strictly nearer. 700 reaches 1024 and goes back to 512 (188 away against
        // 324); 1000 stays at 1024; 768 is a tie and goes up; 3000 stops at 2048.
        int p = 1;
        while (p < v && p < kModelMaxTextureSide) p *= 2;
        if (p > v && p / 2 >= 1 && v - p / 2 < p - v) p /= 2;
        return p;
    }

    // Each side is rounded on its own, so the proportions can change. Texture coordinates run from
    // 0 to 1 over the whole image and need no adjustment. Expects w * h * 4 bytes in `src`.
    static void PowerOfTwo(const std::vector<unsigned char>& src, int w, int h, ModelTexture& t) {
        t.width = Pow2(w);
        t.height = Pow2(h);
        if (t.width == w && t.height == h) {
            t.rgba = src;
            return;
        }
        t.rgba.resize(size_t(t.width) * size_t(t.height) * 4);
        for (int y = 0; y < t.height; ++y) {
            // The halves line up pixel centres instead of corners, which would shift the picture.
            // Going from 3 pixels to 4, target 1 reads 1.5 * 3 / 4 - 0.5 = 0.625, between pixels 0
            // and 1. Target 0 would read -0.125 and is held at 0, and the last one has its second
            // neighbour held at the edge.
            float fy = std::max(0.0f, (float(y) + 0.5f) * float(h) / float(t.height) - 0.5f);
            int y0 = std::min(int(fy), h - 1), y1 = std::min(y0 + 1, h - 1);
            float ty = fy - float(y0);
            for (int x = 0; x < t.width; ++x) {
                float fx = std::max(0.0f, (float(x) + 0.5f) * float(w) / float(t.width) - 0.5f);
                int x0 = std::min(int(fx), w - 1), x1 = std::min(x0 + 1, w - 1);
                float tx = fx - float(x0);
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int xx, int yy) {
                        return float(src[(size_t(yy) * size_t(w) + size_t(xx)) * 4 + size_t(c)]);
                    };
                    float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
                    float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
                    t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4 + size_t(c)] =
                        uint8_t(std::lround(Clamp(top + (bottom - top) * ty, 0, 255)));
                }
            }
        }
    }

    // The number at place i, or the fallback when the array is too short or the value is not
    // finite, so a short or broken factor array never ends the reading.
    static float F(const std::vector<double>& v, size_t i, float fallback) {
        return i < v.size() && std::isfinite(v[i]) ? float(v[i]) : fallback;
    }

    // Adds exactly one entry for each glTF material, in file order, because Primitive stores the
    // file's material number as the index into the output list. Skipping or reordering one would
    // give parts the wrong material.
    void Materials() {
        for (const tinygltf::Material& gm : m_.materials) {
            ModelMaterial mat;
            mat.name = gm.name;
            const auto& pbr = gm.pbrMetallicRoughness;
            mat.colour = {Clamp01(F(pbr.baseColorFactor, 0, 1)),
                          Clamp01(F(pbr.baseColorFactor, 1, 1)),
                          Clamp01(F(pbr.baseColorFactor, 2, 1))};
            mat.alpha = Clamp01(F(pbr.baseColorFactor, 3, 1));
            mat.roughness =
                std::isfinite(pbr.roughnessFactor) ? Clamp01(float(pbr.roughnessFactor)) : 1.0f;
            // Held at zero from below but not limited above, unlike the base colour, so a factor
            // greater than 1 is kept.
            mat.emissive = {std::max(0.0f, F(gm.emissiveFactor, 0, 0)),
                            std::max(0.0f, F(gm.emissiveFactor, 1, 0)),
                            std::max(0.0f, F(gm.emissiveFactor, 2, 0))};
            mat.colourTexture = Texture(pbr.baseColorTexture.index, true, "base colour");
            mat.roughnessTexture = Texture(pbr.metallicRoughnessTexture.index, false, "roughness");
            mat.normalTexture = Texture(gm.normalTexture.index, false, "normal");
            mat.normalScale =
                std::isfinite(gm.normalTexture.scale) ? float(gm.normalTexture.scale) : 1.0f;
            mat.emissiveTexture = Texture(gm.emissiveTexture.index, true, "emissive");
            // Blending has no place in a depth-sorted dark scene: it is cut out too.
            mat.cutout = gm.alphaMode == "MASK" || gm.alphaMode == "BLEND";
            mat.cutoff = std::isfinite(gm.alphaCutoff) ? Clamp01(float(gm.alphaCutoff)) : 0.5f;
            // The file's cutoff belongs to MASK alone; a blended material has no meaningful one,
            // so half opacity decides.
            if (gm.alphaMode == "BLEND") mat.cutoff = 0.5f;
            mat.doubleSided = gm.doubleSided;
            out_.materials.push_back(std::move(mat));
        }
        defaultMaterial_ = int(out_.materials.size());
    }

    // Walks the tree depth first, handing each child the product of all transforms above it. The
    // root has depth 0, so 65 levels pass and the next is refused, which bounds the recursion. Two
    // nodes may name the same mesh; its vertices are then added once for each, since the
    // transforms are baked in.
    void Node(int index, const Mat& parent, int depth) {
        if (index < 0 || size_t(index) >= m_.nodes.size())
            throw Bad{"node " + std::to_string(index) + " is not in the file"};
        if (visited_[size_t(index)])
            throw Bad{"node " + std::to_string(index) +
                      " is reached twice (a cycle or a shared child)"};
        if (depth > 64) throw Bad{"its nodes nest deeper than 64"};
        visited_[size_t(index)] = true;
        const tinygltf::Node& n = m_.nodes[size_t(index)];
        Mat world = Multiply(parent, NodeMatrix(n));
        // Checked on the product, because two finite matrices can still overflow when multiplied.
        if (!Finite(world))
            throw Bad{"node " + std::to_string(index) + " has a transform that is not finite"};
        if (n.mesh >= 0) {
            if (size_t(n.mesh) >= m_.meshes.size())
                throw Bad{"node " + std::to_string(index) + " names mesh " +
                          std::to_string(n.mesh) + ", which is not in the file"};
            const tinygltf::Mesh& mesh = m_.meshes[size_t(n.mesh)];
            for (size_t p = 0; p < mesh.primitives.size(); ++p)
                Primitive(mesh.primitives[p], world,
                          "mesh " + std::to_string(n.mesh) + " primitive " + std::to_string(p));
        }
        for (int c : n.children) Node(c, world, depth + 1);
    }

    // The accessor's elements as floats (`comps` each), normalised integers
    // scaled to [0, 1] or [-1, 1].
    std::vector<float> Floats(int index, int comps, const std::string& what, bool allowInts) {
        std::vector<float> out;
        const tinygltf::Accessor& a = Access(index, comps, what);
        int ct = a.componentType;
        if (ct != TINYGLTF_COMPONENT_TYPE_FLOAT &&
            !(allowInts && a.normalized && ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
            throw Bad{what + " are not stored as floats"};
        out.resize(a.count * size_t(comps));
        Each(a, comps, what, [&](size_t i, const unsigned char* p) {
            for (int c = 0; c < comps; ++c) {
                float v = 0;
                switch (ct) {
                    case TINYGLTF_COMPONENT_TYPE_FLOAT:
                        // Copied bytewise because an element's address in the buffer need not be
                        // aligned for its type.
                        std::memcpy(&v, p + size_t(c) * 4, 4);
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                        v = float(p[c]) / 255.0f;
                        break;
                    case TINYGLTF_COMPONENT_TYPE_BYTE:
                        // Signed types have one more value below zero than above: -128 / 127 is
                        // about -1.008, so it is held at -1.
                        v = std::max(float(int8_t(p[c])) / 127.0f, -1.0f);
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        uint16_t s;
                        std::memcpy(&s, p + size_t(c) * 2, 2);
                        v = float(s) / 65535.0f;
                        break;
                    }
                    // Signed 16-bit is what remains here: the check above has refused 32-bit
                    // integers, and Access has refused unknown types.
                    default: {
                        int16_t s;
                        std::memcpy(&s, p + size_t(c) * 2, 2);
                        v = std::max(float(s) / 32767.0f, -1.0f);
                    }
                }
                if (!std::isfinite(v)) throw Bad{what + " hold a value that is not finite"};
                out[i * size_t(comps) + size_t(c)] = v;
            }
        });
        return out;
    }

    // Reads the indices widened to 32 bits, still counted from the primitive's own first vertex;
    // Primitive adds the offset into the shared array.
    std::vector<uint32_t> Indices(int index, size_t vertices, const std::string& what) {
        const tinygltf::Accessor& a = Access(index, 1, what);
        int ct = a.componentType;
        if (ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            throw Bad{what + " are not unsigned integers"};
        std::vector<uint32_t> out(a.count);
        Each(a, 1, what, [&](size_t i, const unsigned char* p) {
            uint32_t v = 0;
            if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
                v = p[0];
            else if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                uint16_t s;
                std::memcpy(&s, p, 2);
                v = s;
            } else {
                std::memcpy(&v, p, 4);
            }
            // Normals, Tangents and Bounds index the vertex array without a check of their own, so
            // this comparison is what keeps their reads inside it.
            if (v >= vertices)
                throw Bad{what + " name vertex " + std::to_string(v) + " of " +
                          std::to_string(vertices)};
            out[i] = v;
        });
        return out;
    }

    // Checks what the accessor says of itself; the bytes behind it are checked by Each. Floats and
    // Indices call this first because they size their results from `count`, and the limit here
    // bounds that allocation.
    const tinygltf::Accessor& Access(int index, int comps, const std::string& what) {
        if (index < 0 || size_t(index) >= m_.accessors.size())
            throw Bad{what + ": accessor " + std::to_string(index) + " is not in the file"};
        const tinygltf::Accessor& a = m_.accessors[size_t(index)];
        if (a.sparse.isSparse) throw Bad{what + ": sparse accessors are not read"};
        if (Components(a.type) != comps)
            throw Bad{what + " have " + std::to_string(Components(a.type)) + " components, not " +
                      std::to_string(comps)};
        if (ComponentSize(a.componentType) == 0)
            throw Bad{what + " have an unknown component type"};
        if (a.count > kModelMaxIndices) throw Bad{what + " are too many"};
        return a;
    }

    // Calls `f(i, bytes)` for each element, once the whole range is known to
    // lie inside its buffer view and the view inside its buffer.
    template <class Fn>
    void Each(const tinygltf::Accessor& a, int comps, const std::string& what, Fn f) {
        // An empty accessor needs no buffer view, and count - 1 below would wrap around at zero.
        // For an optional attribute the empty result then counts as absent.
        if (a.count == 0) return;
        if (a.bufferView < 0 || size_t(a.bufferView) >= m_.bufferViews.size())
            throw Bad{what + " name buffer view " + std::to_string(a.bufferView) +
                      ", which is not in the file"};
        const tinygltf::BufferView& v = m_.bufferViews[size_t(a.bufferView)];
        if (v.buffer < 0 || size_t(v.buffer) >= m_.buffers.size())
            throw Bad{"buffer view " + std::to_string(a.bufferView) +
                      " names a buffer that is not in the file"};
        const std::vector<unsigned char>& data = m_.buffers[size_t(v.buffer)].data;
        uint64_t elem = uint64_t(ComponentSize(a.componentType)) * uint64_t(comps);
        // A stride of 0 means tightly packed. Vertices that interleave several attributes give a
        // stride larger than one element.
        uint64_t stride = v.byteStride ? uint64_t(v.byteStride) : elem;
        if (stride < elem)
            throw Bad{"buffer view " + std::to_string(a.bufferView) +
                      " has a stride shorter than its elements"};
        if (uint64_t(v.byteOffset) + uint64_t(v.byteLength) > data.size())
            throw Bad{"buffer view " + std::to_string(a.bufferView) +
                      " runs past the end of its buffer"};
        // The last element needs its own bytes but not a full stride. 100 positions of 12 bytes at
        // stride 32 end at 32 * 99 + 12 = 3180, where 32 * 100 would refuse a valid interleaved
        // view.
        uint64_t end = uint64_t(a.byteOffset) + stride * (uint64_t(a.count) - 1) + elem;
        if (end > uint64_t(v.byteLength))
            throw Bad{what + " run past the end of buffer view " + std::to_string(a.bufferView)};
        const unsigned char* base = data.data() + v.byteOffset + a.byteOffset;
        for (size_t i = 0; i < a.count; ++i) f(i, base + stride * i);
    }

    static int Find(const tinygltf::Primitive& p, const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    }

    // One primitive's attributes as flat arrays, still in the mesh's own space. Only `pos` must be
    // filled; each of the others is empty or holds an entry for each of the n vertices.
    struct Attributes {
        std::vector<float> pos, nor, uv, tan;
        size_t n = 0;  // vertices
    };

    Attributes ReadAttributes(const tinygltf::Primitive& p, const std::string& what) {
        Attributes at;
        int posAt = Find(p, "POSITION");
        if (posAt < 0) throw Bad{what + " has no positions"};
        at.pos = Floats(posAt, 3, what + " positions", false);
        at.n = at.pos.size() / 3;
        // Checked before the other attributes are read. The limit also keeps every vertex number
        // well within the 32 bits of the index array.
        if (out_.vertices.size() + at.n > kModelMaxVertices)
            throw Bad{"it holds more than " + std::to_string(kModelMaxVertices) + " vertices"};
        if (int i = Find(p, "NORMAL"); i >= 0) at.nor = Floats(i, 3, what + " normals", false);
        if (int i = Find(p, "TEXCOORD_0"); i >= 0)
            at.uv = Floats(i, 2, what + " texture coordinates", true);
        if (int i = Find(p, "TANGENT"); i >= 0) at.tan = Floats(i, 4, what + " tangents", false);
        // AddVertices reads all the arrays with the same vertex number, so an attribute shorter
        // than the positions would be read past its end.
        auto fits = [&](const std::vector<float>& v, size_t k) {
            return v.empty() || v.size() == at.n * k;
        };
        if (!fits(at.nor, 3) || !fits(at.uv, 2) || !fits(at.tan, 4))
            throw Bad{what + " has attributes of different lengths"};
        return at;
    }

    // A node's placement, and its normal matrix (the inverse transpose of its
    // 3x3 part). glTF is right-handed and the game's world left-handed: x is
    // mirrored, so a model's front (+z) faces the object's +z.
    struct Placement {
        Mat m;
        double det = 1;
        // Already transposed, so Normal multiplies by it directly. It keeps normals upright on
        // stretched surfaces: a node scaled by 2 along x holds 0.5, 1, 1 on the diagonal, and the
        // normal of a slope leans away from x as the slope flattens.
        double inv[3][3] = {};  // [row][col]
        double A(size_t r, size_t c) const { return m[c * 4 + r]; }
        Vec3 Point(const float* p) const {
            return Vec3{-float(A(0, 0) * p[0] + A(0, 1) * p[1] + A(0, 2) * p[2] + A(0, 3)),
                        float(A(1, 0) * p[0] + A(1, 1) * p[1] + A(1, 2) * p[2] + A(1, 3)),
                        float(A(2, 0) * p[0] + A(2, 1) * p[1] + A(2, 2) * p[2] + A(2, 3))};
        }
        // For tangents, which lie in the surface and so follow the matrix itself, unlike normals.
        // The translation is left out because a direction has no place.
        Vec3 Direction(const float* d) const {
            return Vec3{-float(A(0, 0) * d[0] + A(0, 1) * d[1] + A(0, 2) * d[2]),
                        float(A(1, 0) * d[0] + A(1, 1) * d[1] + A(1, 2) * d[2]),
                        float(A(2, 0) * d[0] + A(2, 1) * d[1] + A(2, 2) * d[2])}
                .Normalized();
        }
        Vec3 Normal(const float* n) const {
            return Vec3{-float(inv[0][0] * n[0] + inv[0][1] * n[1] + inv[0][2] * n[2]),
                        float(inv[1][0] * n[0] + inv[1][1] * n[1] + inv[1][2] * n[2]),
                        float(inv[2][0] * n[0] + inv[2][1] * n[1] + inv[2][2] * n[2])}
                .Normalized();
        }
    };

    static Placement Place(const Mat& m, const std::string& what) {
        Placement pl{m};
        auto a = [&](size_t r, size_t c) { return pl.A(r, c); };
        pl.det = a(0, 0) * (a(1, 1) * a(2, 2) - a(2, 1) * a(1, 2)) -
                 a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
                 a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
        // The determinant is the factor by which volume changes, and zero means that an axis has
        // collapsed, such as a scale of (1, 0, 1). No inverse exists then, and the division below
        // would fail.
        if (std::abs(pl.det) < 1e-30)
            throw Bad{what + " is flattened to nothing by its node's scale"};
        for (size_t r = 0; r < 3; ++r)
            for (size_t c = 0; c < 3; ++c) {
                // Taking the next two rows and columns in a circle builds the cofactor's
                // alternating sign in, so none is applied. Dividing the cofactor at the same row
                // and column, not the swapped one, gives the inverse already transposed.
                size_t r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
                pl.inv[r][c] = (a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1)) / pl.det;
            }
        return pl;
    }

    // Appends the primitive's vertices with the transform and mirror applied. Normals and tangents
    // the file lacks are left as zeros for Normals and Tangents to fill once the triangles are in
    // place.
    void AddVertices(const Attributes& at, const Placement& pl, const std::string& what) {
        size_t base = out_.vertices.size();
        out_.vertices.resize(base + at.n);
        for (size_t i = 0; i < at.n; ++i) {
            ModelVertex& v = out_.vertices[base + i];
            Vec3 p = pl.Point(&at.pos[i * 3]);
            // The matrix was finite in double precision, but a large result can still overflow
            // when narrowed to float.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                throw Bad{what + " has a position that is not finite"};
            v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
            Vec3 nn = at.nor.empty() ? Vec3{} : pl.Normal(&at.nor[i * 3]);
            v.normal[0] = nn.x, v.normal[1] = nn.y, v.normal[2] = nn.z;
            v.uv[0] = at.uv.empty() ? 0 : at.uv[i * 2];
            v.uv[1] = at.uv.empty() ? 0 : at.uv[i * 2 + 1];
            Vec3 t = at.tan.empty() ? Vec3{} : pl.Direction(&at.tan[i * 4]);
            // The mirror turns the bitangent around, and so does a node that mirrors.
            float w = at.tan.empty() || at.tan[i * 4 + 3] < 0 ? 1.0f : -1.0f;
            // A file's w of 1 thus becomes -1 under an ordinary node and 1 under one with a
            // negative determinant. Without tangents in the file the value is overwritten by
            // Tangents.
            if (pl.det < 0) w = -w;
            v.tangent[0] = t.x, v.tangent[1] = t.y, v.tangent[2] = t.z, v.tangent[3] = w;
        }
    }

    // Adds one drawable part: attributes and indices are read and checked, the triangles are
    // written out as a plain list, then vertices, indices and any missing normals and tangents
    // follow. Parts never share vertices, even when their primitives use the same accessors.
    void Primitive(const tinygltf::Primitive& p, const Mat& m, const std::string& what) {
        // A negative mode means that the file gave none, and glTF's default is a triangle list.
        int mode = p.mode < 0 ? TINYGLTF_MODE_TRIANGLES : p.mode;
        if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
            mode != TINYGLTF_MODE_TRIANGLE_FAN)
            return;  // points and lines draw nothing in a lit scene
        Attributes at = ReadAttributes(p, what);
        std::vector<uint32_t> idx;
        if (p.indices >= 0) {
            idx = Indices(p.indices, at.n, what + " indices");
        } else {
            idx.resize(at.n);
            for (size_t i = 0; i < at.n; ++i) idx[i] = uint32_t(i);
        }
        idx = Triangles(idx, mode);
        // Leaves before anything is added, so no part has a count of zero and no unused vertices
        // stay behind.
        if (idx.empty()) return;
        if (out_.indices.size() + idx.size() > kModelMaxIndices)
            throw Bad{"it holds more than " + std::to_string(kModelMaxIndices) + " indices"};
        if (p.material >= 0 && size_t(p.material) >= m_.materials.size())
            throw Bad{what + " names material " + std::to_string(p.material) +
                      ", which is not in the file"};
        Placement pl = Place(m, what);
        // Taken before AddVertices grows the array: it is the offset that turns the primitive's
        // own vertex numbers into numbers in the shared array.
        uint32_t base = uint32_t(out_.vertices.size());
        AddVertices(at, pl, what);
        // The mirror reverses each triangle's winding, and so does a node
        // that mirrors; the game's triangles wind counter-clockwise from outside.
        bool flip = pl.det > 0;
        uint32_t first = uint32_t(out_.indices.size());
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            uint32_t a0 = base + idx[i], a1 = base + idx[i + 1], a2 = base + idx[i + 2];
            if (flip) std::swap(a1, a2);
            out_.indices.insert(out_.indices.end(), {a0, a1, a2});
        }
        // Normals come before tangents, because Tangents makes its result perpendicular to the
        // normal it finds in each vertex. Both work from `first` to the end of the index array, so
        // they must run while this part is the last one in it.
        if (at.nor.empty()) Normals(first);
        if (at.tan.empty()) Tangents(first, !at.uv.empty());
        int material = p.material < 0 ? defaultMaterial_ : p.material;
        out_.parts.push_back({first, uint32_t(out_.indices.size()) - first, material});
    }

    // Writes strips and fans out as separate triangles, so the result's length is a multiple of
    // three. Fewer than three indices give none, and an incomplete triangle at the end of a list
    // is dropped: 8 indices keep 6.
    static std::vector<uint32_t> Triangles(const std::vector<uint32_t>& idx, int mode) {
        if (mode == TINYGLTF_MODE_TRIANGLES) {
            std::vector<uint32_t> t(idx.begin(), idx.begin() + ptrdiff_t(idx.size() / 3 * 3));
            return t;
        }
        std::vector<uint32_t> t;
        // Each index from the third on closes one triangle. A fan 0 1 2 3 gives 0 1 2 and 0 2 3. A
        // strip 0 1 2 3 gives 0 1 2 and then 2 1 3: every second triangle swaps its first two
        // corners, or it would face the other way.
        for (size_t i = 2; i < idx.size(); ++i) {
            if (mode == TINYGLTF_MODE_TRIANGLE_FAN)
                t.insert(t.end(), {idx[0], idx[i - 1], idx[i]});
            else if (i % 2 == 0)
                t.insert(t.end(), {idx[i - 2], idx[i - 1], idx[i]});
            else
                t.insert(t.end(), {idx[i - 1], idx[i - 2], idx[i]});
        }
        return t;
    }

    Vec3 Pos(uint32_t i) const {
        const float* p = out_.vertices[i].position;
        return {p[0], p[1], p[2]};
    }

    // Smooth normals from the part's triangles, weighted by their area.
    void Normals(uint32_t first) {
        std::vector<Vec3> acc(out_.vertices.size());
        for (size_t i = first; i + 2 < out_.indices.size(); i += 3) {
            uint32_t a = out_.indices[i], b = out_.indices[i + 1], c = out_.indices[i + 2];
            // The cross product is left unnormalised: its length is twice the triangle's area,
            // which does the weighting. It points outward because Primitive has already put the
            // corners in the game's winding.
            Vec3 fn = Cross(Pos(b) - Pos(a), Pos(c) - Pos(a));
            acc[a] += fn, acc[b] += fn, acc[c] += fn;
        }
        for (size_t i = first; i < out_.indices.size(); ++i) {
            uint32_t v = out_.indices[i];
            Vec3 nn = acc[v].Normalized();
            // The sum can vanish when a vertex has only triangles without area, or ones facing
            // opposite ways; straight up is then used so that the normal has a length.
            if (nn == Vec3{}) nn = {0, 1, 0};
            float* d = out_.vertices[v].normal;
            d[0] = nn.x, d[1] = nn.y, d[2] = nn.z;
        }
    }

    // Tangents along +u from the texture coordinates, or any direction
    // across the normal without them.
    void Tangents(uint32_t first, bool haveUv) {
        std::vector<Vec3> t(out_.vertices.size()), b(out_.vertices.size());
        if (haveUv)
            for (size_t i = first; i + 2 < out_.indices.size(); i += 3) {
                uint32_t ia = out_.indices[i], ib = out_.indices[i + 1], ic = out_.indices[i + 2];
                const ModelVertex &va = out_.vertices[ia], &vb = out_.vertices[ib],
                                  &vc = out_.vertices[ic];
                Vec3 e1 = Pos(ib) - Pos(ia), e2 = Pos(ic) - Pos(ia);
                float du1 = vb.uv[0] - va.uv[0], dv1 = vb.uv[1] - va.uv[1];
                float du2 = vc.uv[0] - va.uv[0], dv2 = vc.uv[1] - va.uv[1];
                // Twice the triangle's signed area in texture space. Where it is nearly zero the
                // texture gives no direction and the division would blow up, so the triangle adds
                // nothing.
                float d = du1 * dv2 - du2 * dv1;
                if (std::abs(d) < 1e-12f) continue;
                float r = 1.0f / d;
                // Solves e1 = T * du1 + B * dv1 and e2 = T * du2 + B * dv2 for both directions.
                // With edges (1, 0, 0) and (0, 1, 0) whose texture steps are (1, 0) and (0, 1), d
                // is 1, T is (1, 0, 0) and B is (0, 1, 0).
                Vec3 ft = (e1 * dv2 - e2 * dv1) * r, fb = (e2 * du1 - e1 * du2) * r;
                for (uint32_t v : {ia, ib, ic}) t[v] += ft, b[v] += fb;
            }
        for (size_t i = first; i < out_.indices.size(); ++i) {
            ModelVertex& v = out_.vertices[out_.indices[i]];
            Vec3 nn{v.normal[0], v.normal[1], v.normal[2]};
            Vec3 tt = t[out_.indices[i]];
            // Removes the part that runs along the normal, since averaging over triangles can tilt
            // the sum out of the surface. For normal (0, 0, 1), a sum of (1, 0, 1) becomes (1, 0,
            // 0).
            tt = (tt - nn * Dot(nn, tt)).Normalized();
            // With nothing usable left, any perpendicular will do. It is built from the y axis
            // unless the normal nearly follows that, as the cross product of parallel vectors is
            // zero.
            if (tt == Vec3{})
                tt = Cross(std::abs(nn.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, nn).Normalized();
            // Records whether the texture's v direction agrees with normal x tangent; mirrored
            // texture coordinates give -1. Without coordinates the sum in `b` is zero and w is 1.
            float w = Dot(Cross(nn, tt), b[out_.indices[i]]) < 0 ? -1.0f : 1.0f;
            v.tangent[0] = tt.x, v.tangent[1] = tt.y, v.tangent[2] = tt.z, v.tangent[3] = w;
        }
    }

    // Goes through the indices, not the vertices, so a vertex that no triangle uses doesn't widen
    // the box. The starting values are inverted and mean something only after at least one index,
    // which Read has ensured.
    void Bounds() {
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (uint32_t i : out_.indices) {
            Vec3 p = Pos(i);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        out_.boundsMin = lo;
        out_.boundsMax = hi;
    }
};

// The library calls this for each image while it parses the file. Pixels decoded here wait in the
// image until a material asks for them through Reader::Texture.
bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void*) {
    // An image in a buffer view is decoded by the reader, which checks its range first.
    if (image->bufferView >= 0) return true;
    std::string why;
    // Images are decoded at up to twice the largest texture side, then resampled.
    if (!gltf::DecodeImage(bytes, size, kModelMaxTextureSide * 2, image->width, image->height,
                           image->image, why)) {
        if (err) *err += "image " + std::to_string(index) + " is " + why;
        return false;
    }
    // These describe what DecodeImage produced, four channels of 8 bits, and Texture checks the
    // first two before it uses the pixels.
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    return true;
}

// The first line of tinygltf's message, without its trailing newline.
std::string FirstLine(const std::string& s) {
    // A message without a newline is kept whole. An empty one, or one that starts with a newline,
    // gives way to a general reason.
    std::string line = s.substr(0, s.find('\n'));
    return line.empty() ? "it is not a glTF binary file" : line;
}

}  // namespace

// Among materials of the same name the first wins. The default material has an empty name, so a
// search for an empty name can find it.
int ModelData::FindMaterial(std::string_view name) const {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) return int(i);
    return -1;
}

bool ReadModel(std::string_view bytes, ModelData& out, std::string& why) {
    // The caller sets the file name before the call, so it is carried over both here and after a
    // failure; the rest of `out` starts empty, as Reader only appends.
    std::string file = out.file;
    out = ModelData{};
    out.file = file;
    // A .glb starts with a 12-byte header whose first four bytes spell glTF. The length is tested
    // first so that the comparison has four bytes to read.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
        why = "not a glTF binary file (.glb)";
        return false;
    }
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&LoadImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    try {
        ok = loader.LoadBinaryFromMemory(&model, &err, &warn,
                                         reinterpret_cast<const unsigned char*>(bytes.data()),
                                         unsigned(bytes.size()), "", tinygltf::REQUIRE_VERSION);
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        // Without file access the library says only that it has none.
        why = err.find("FS callback") != std::string::npos
                  ? "it names another file (a buffer or image by URI): a model is one .glb"
                  : FirstLine(err);
        return false;
    }
    try {
        Reader(model, out).Read();
    } catch (const Bad& bad) {
        why = bad.why;
        // Drops the vertices, materials and textures gathered before the problem, so a failed read
        // never leaves part of a model.
        out = ModelData{};
        out.file = file;
        return false;
    }
    return true;
}

// When the file can't be read, `out` is not touched; from then on ReadModel's rules apply. A
// missing file has its own reason, and otherwise the read's own error is passed on if it gave one.
bool ReadModelFile(const std::string& path, ModelData& out, std::string& why) {
    std::string bytes, error;
    ReadResult r = ReadWholeFile(path, FileKinds::Model, bytes, &error);
    if (r != ReadResult::Read) {
        why = r == ReadResult::Missing ? "no such file" : error.empty() ? "cannot be read" : error;
        return false;
    }
    return ReadModel(bytes, out, why);
}

std::string ModelPathProblem(std::string_view file) {
    auto ends = [&](std::string_view s) {
        // The length test comes first because the subtraction would wrap around for a path shorter
        // than the ending.
        return file.size() >= s.size() && file.substr(file.size() - s.size()) == s;
    };
    // Both comparisons are exact about case, so a name ending in .GLB is refused.
    if (file.substr(0, 7) != "models/" || !ends(".glb"))
        return "a model is a file \"models/<name>.glb\" in the content folder";
    // Two dots are refused anywhere, even inside a name such as models/a..b.glb, which keeps the
    // test simple. A doubled slash is refused as well.
    if (file.find("..") != std::string_view::npos || file.find('\\') != std::string_view::npos ||
        file.find("//") != std::string_view::npos)
        return "a model's path stays inside the content folder (no \"..\")";
    if (HasControlCharacter(file)) return "a model's path cannot hold control characters";
    return {};
}

}  // namespace gloam
