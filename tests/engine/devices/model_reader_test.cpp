// The model reader on files a tool writes, and on spoilt ones: a reason
// every time, never a read outside the file.
#include <gmock/gmock.h>

#include <cstring>

#include "engine/devices/model_data.h"
#include "support/glb_writer.h"

namespace gloam::testing {
namespace {

using ::testing::HasSubstr;

// The tests build glTF files in memory, hand their bytes to ReadModel and compare either the model
// that comes out or the reason given for refusing. Read and Why are the two ends of that: one
// demands success, the other demands a refusal that leaves no vertices or parts behind.
// TexturedQuad is the good file they share; one test checks how it is read, and the table of
// spoilt files damages a fresh copy of its parts for each row. The last test needs no file, only
// the rule for paths.
ModelData Read(const std::string& bytes) {
    ModelData m;
    std::string why;
    EXPECT_TRUE(ReadModel(bytes, m, why)) << why;
    return m;
}

std::string Why(const std::string& bytes) {
    ModelData m;
    std::string why;
    EXPECT_FALSE(ReadModel(bytes, m, why));
    EXPECT_TRUE(m.vertices.empty() && m.parts.empty()) << "nothing half read is kept";
    return why;
}

// The table of spoilt files relies on this layout: one image, one material and one mesh, each at
// index 0, with the image's bytes in buffer view 0.
Glb TexturedQuad() {
    Glb g;
    g.images.push_back(SolidImage(3, 5, 10, 20, 30));
    GlbMaterial web;
    web.name = "Web";
    web.colourImage = 0;
    web.alphaMode = "MASK";
    web.cutoff = 0.3f;
    web.doubleSided = true;
    web.roughness = 0.25f;
    web.emissive[0] = 0.5f;
    g.materials.push_back(web);
    GlbMesh quad = QuadMesh(2, 2, 0);
    quad.translation[0] = 3;
    quad.translation[1] = 1;
    g.meshes.push_back(quad);
    return g;
}

TEST(ModelReader, NodesMaterialsAndTexturesAreReadIntoTheGamesSpace) {
    ModelData m = Read(WriteGlb(TexturedQuad()));
    // ASSERT rather than EXPECT, because the lines below index into these lists.
    ASSERT_EQ(m.vertices.size(), 4u);
    ASSERT_EQ(m.parts.size(), 1u);
    // A part counts indices, not triangles: the quad's two triangles make 2 x 3 = 6.
    EXPECT_EQ(m.parts[0].count, 6u);
    // The node's translation applied, x mirrored into the left-handed world.
    EXPECT_FLOAT_EQ(m.boundsMin.x, -4);
    // The quad is 2 wide about its centre, so moved by 3 it spans x 2 to 4 in the file. Mirroring
    // negates and swaps the ends, giving -4 to -2. y is only moved by 1, from -1..1 to 0..2.
    EXPECT_FLOAT_EQ(m.boundsMax.x, -2);
    EXPECT_FLOAT_EQ(m.boundsMin.y, 0);
    EXPECT_FLOAT_EQ(m.boundsMax.y, 2);
    EXPECT_FLOAT_EQ(m.vertices[0].normal[2], 1);
    // Tangents made from the texture coordinates: +u runs along the file's +x, mirrored.
    EXPECT_FLOAT_EQ(m.vertices[0].tangent[0], -1);
    const ModelMaterial& mat = m.materials[0];
    EXPECT_EQ(mat.name, "Web");
    EXPECT_TRUE(mat.cutout);
    EXPECT_FLOAT_EQ(mat.cutoff, 0.3f);
    EXPECT_TRUE(mat.doubleSided);
    EXPECT_FLOAT_EQ(mat.roughness, 0.25f);
    EXPECT_FLOAT_EQ(mat.emissive.x, 0.5f);
    ASSERT_EQ(mat.colourTexture, 0);
    // 3 x 5 becomes the nearest powers of two, its colour kept.
    const ModelTexture& t = m.textures[0];
    EXPECT_EQ(t.width, 4);
    EXPECT_EQ(t.height, 4);
    EXPECT_TRUE(t.srgb);
    EXPECT_EQ(t.rgba[0], 10);
    // The blue byte of the last pixel: 4 x 4 x 4 = 64 bytes, so index 62 is the third of the last
    // four. With the first byte it shows the resized image is filled to its end.
    EXPECT_EQ(t.rgba[size_t(t.width * t.height * 4 - 2)], 30);
}

TEST(ModelReader, MissingNormalsFaceOutOfTheFrontAndAPartWithoutMaterialIsWhite) {
    Glb g;
    GlbMesh quad = QuadMesh(1, 1);
    // With no normals in the file the reader has to work them out from the triangles, and with no
    // texture coordinates it has nothing to make tangents from.
    quad.normals.clear();
    quad.uvs.clear();
    g.meshes.push_back(quad);
    ModelData m = Read(WriteGlb(g));
    // The file lists no material, so the one found here was added by the reader, and the part must
    // point at it.
    ASSERT_EQ(m.materials.size(), 1u);
    EXPECT_EQ(m.materials[0].colour, (Vec3{1, 1, 1}));
    EXPECT_EQ(m.parts[0].material, 0);
    for (const ModelVertex& v : m.vertices) EXPECT_NEAR(v.normal[2], 1, 1e-6);
    // The front faces +z: its triangles wind counter-clockwise seen from there
    // in the game's frame (the cross product of the edges points at +z).
    const float* a = m.vertices[m.indices[0]].position;
    const float* b = m.vertices[m.indices[1]].position;
    const float* c = m.vertices[m.indices[2]].position;
    Vec3 n = Cross(Vec3{b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                   Vec3{c[0] - a[0], c[1] - a[1], c[2] - a[2]});
    // Mirroring x alone would turn this product round to -z, so the test fails if positions are
    // mirrored without also reversing the order of each triangle's corners.
    EXPECT_GT(n.z, 0);
}

TEST(ModelReader, ASpoiltFileGivesItsReason) {
    GlbParts good = BuildGlb(TexturedQuad());
    struct Case {
        const char* what;
        // Edits the JSON or the binary part before packing, so the container around the damage is
        // still written normally and the reader has to find the bad value itself.
        std::function<void(GlbParts&)> spoil;
        std::string reason;
    } cases[] = {
        {"an accessor longer than its view",
         [](GlbParts& p) { p.json["accessors"][0]["count"] = 1000; },
         "mesh 0 primitive 0 positions run past the end of buffer view 1"},
        {"an index past the vertices",
         [](GlbParts& p) {
             // Accessor 3 holds the indices. Its view's offset is where the first index starts in
             // the binary part, and the four bytes written there replace that index with 99.
             size_t at = p.json["bufferViews"][p.json["accessors"][3]["bufferView"].get<int>()]
                               ["byteOffset"];
             uint32_t v = 99;
             std::memcpy(&p.bin[at], &v, 4);
         },
         "indices name vertex 99 of 4"},
        {"a view past its buffer",
         [](GlbParts& p) { p.json["bufferViews"][1]["byteLength"] = 1 << 20; },
         "buffer view 1 runs past the end of its buffer"},
        {"a mesh that is not there", [](GlbParts& p) { p.json["nodes"][0]["mesh"] = 5; },
         "node 0 names mesh 5, which is not in the file"},
        {"a material that is not there",
         [](GlbParts& p) { p.json["meshes"][0]["primitives"][0]["material"] = 9; },
         "names material 9"},
        {"a node that is its own child", [](GlbParts& p) { p.json["nodes"][0]["children"] = {0}; },
         "reached twice"},
        {"a buffer in another file",
         [](GlbParts& p) { p.json["buffers"][0]["uri"] = "secret.bin"; }, "it names another file"},
        {"positions as bytes", [](GlbParts& p) { p.json["accessors"][0]["componentType"] = 5121; },
         "positions are not stored as floats"},
        {"positions of two components",
         [](GlbParts& p) { p.json["accessors"][0]["type"] = "VEC2"; },
         "positions have 2 components, not 3"},
        {"a scale past what a float holds",
         [](GlbParts& p) {
             // A valid double in the JSON, but a float ends near 3.4e38, so it turns infinite once
             // narrowed.
             p.json["nodes"][0]["scale"] = {1e300, 1, 1};
         },
         "not finite"},
        {"no triangles at all",
         [](GlbParts& p) { p.json["meshes"][0]["primitives"][0]["mode"] = 1; },
         "it draws no triangles"},
        {"a texture that is not there",
         [](GlbParts& p) {
             p.json["materials"][0]["normalTexture"] = {{"index", 7}};
         },
         "its normal texture 7 is not in the file"},
        {"an image's view past its buffer",
         [](GlbParts& p) { p.json["bufferViews"][0]["byteOffset"] = 4096; },
         "image 0 runs past the end of its buffer"},
        {"a damaged image",
         [](GlbParts& p) {
             size_t at = p.json["bufferViews"][0]["byteOffset"];
             // Eight bytes cover the whole PNG signature, so the format can no longer be
             // recognised.
             std::memset(&p.bin[at], 'x', 8);
         },
         "image 0 is not PNG or JPEG"},
        {"an image too large to decode",
         [](GlbParts& p) {
             size_t at = p.json["bufferViews"][0]["byteOffset"];
             // The PNG header's width and height (big-endian), 5000 x 5000.
             const unsigned char size[8] = {0, 0, 0x13, 0x88, 0, 0, 0x13, 0x88};
             // The width sits 16 bytes in, after the 8-byte signature and the header chunk's
             // 4-byte length and 4-byte type; the height follows it. 0x1388 is 5000.
             std::memcpy(&p.bin[at + 16], size, 8);
         },
         "image 0 is 5000x5000 pixels"},
    };
    for (const Case& c : cases) {
        // A copy for each row, since spoil changes what it is given and damage must not carry over
        // to the next case.
        GlbParts p = good;
        c.spoil(p);
        std::string why = Why(PackGlb(p));
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_THAT(why, HasSubstr(c.reason)) << c.what;
    }
    std::string bytes = PackGlb(good);
    EXPECT_EQ(Why("a text file"), "not a glTF binary file (.glb)");
    // 40 bytes keep the 12-byte file header, the 8-byte chunk header and only 20 bytes of JSON,
    // fewer than the chunk's length says.
    EXPECT_FALSE(Why(bytes.substr(0, 40)).empty()) << "cut short";
    std::string lying = bytes;
    // The largest signed 32-bit value, so a bounds check that adds an offset to it in signed
    // 32-bit arithmetic would overflow.
    uint32_t huge = 0x7fffffff;
    std::memcpy(&lying[12], &huge, 4);  // the JSON chunk claims more than the file holds
    EXPECT_FALSE(Why(lying).empty());
}

TEST(ModelReader, PathsStayInTheModelsFolder) {
    EXPECT_EQ(ModelPathProblem("models/props/chair.glb"), "");
    // Each path breaks one rule: no models folder, wrong extension, absolute, climbing out with
    // dots, a backslash, a control character. An empty answer means the path is accepted.
    for (const char* bad : {"chair.glb", "models/chair.gltf", "/models/chair.glb",
                            "models/../scenes/x.glb", "models\\chair.glb", "models/a\nb.glb"})
        EXPECT_NE(ModelPathProblem(bad), "") << bad;
}

}  // namespace
}  // namespace gloam::testing
