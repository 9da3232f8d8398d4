// Scenes made from the fuzzer's bytes, built into a world with its Bullet
// physics and stepped: colliders and zones of every kind under parents,
// hidden or shown, solid or bodies, their sizes and scales drawn from awkward
// values (zero, negative zero, denormals, huge ones whose products overflow)
// or from the bytes themselves, and a clip that shows and scales them. Between
// steps objects are rescaled (NaN and infinity too), shown, hidden and moved,
// and a capsule is swept and pushed through them. Nothing may crash or hang.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/loader.h"
#include "platform/scene.h"

namespace {

class Bytes {
public:
    Bytes(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool Empty() const { return n_ == 0; }
    uint8_t U8() {
        if (!n_) return 0;
        --n_;
        return *p_++;
    }
    // Text of a number as a file would hold it.
    std::string Text() {
        static const char* const kAwkward[] = {
            "0",    "-0",    "1e-40", "1e-45", "1e-50", "1.2e-38", "1e-20", "1",
            "0.5",  "-1",    "2",     "100",   "1e6",   "1e20",    "1e30",  "3e38",
            "1e39", "-1e39", "0.001", "1",     "1",     "0.3",     "5",     "-0.5"};
        uint8_t b = U8();
        if (b < 200) return kAwkward[b % (sizeof kAwkward / sizeof *kAwkward)];
        float f = Raw();
        if (!std::isfinite(f)) return "1";
        char t[48];
        std::snprintf(t, sizeof t, "%.9g", double(f));
        return t;
    }
    // A value for a script to set, NaN and infinity among them.
    float Value() {
        static const float kValues[] = {0.0f,
                                        -0.0f,
                                        1e-40f,
                                        std::numeric_limits<float>::quiet_NaN(),
                                        std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(),
                                        1e30f,
                                        std::numeric_limits<float>::max(),
                                        1.0f,
                                        0.5f,
                                        2.0f,
                                        -1.0f};
        uint8_t b = U8();
        if (b < 220) return kValues[b % (sizeof kValues / sizeof *kValues)];
        return Raw();
    }

private:
    float Raw() {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u = u << 8 | U8();
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    const uint8_t* p_;
    size_t n_;
};

const char* const kKinds[] = {"box_collider", "sphere_collider", "capsule_collider",
                              "zone",         "sphere_zone",     "capsule_zone"};

struct Node {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    std::string body;  // the object's JSON fields, without name and children
};

std::string Vec(Bytes& in) {
    return "[" + in.Text() + ", " + in.Text() + ", " + in.Text() + "]";
}

std::string Write(const std::vector<Node>& nodes, int i) {
    const Node& n = nodes[size_t(i)];
    std::string s = "{\"name\": \"" + n.name + "\"" + n.body;
    if (!n.children.empty()) {
        s += ", \"children\": [";
        for (size_t k = 0; k < n.children.size(); ++k)
            s += (k ? ", " : "") + Write(nodes, n.children[k]);
        s += "]";
    }
    return s + "}";
}

// The path of a node from the root that holds the clip player.
std::string PathOf(const std::vector<Node>& nodes, int i) {
    std::string p;
    for (; i > 0; i = nodes[size_t(i)].parent)
        p = nodes[size_t(i)].name + (p.empty() ? "" : "/" + p);
    return p;
}

std::string Scene(Bytes& in, std::vector<Node>& nodes) {
    nodes.push_back({"Root", -1, {}, ""});
    int count = 1 + in.U8() % 10;
    for (int i = 1; i <= count; ++i) {
        Node n;
        n.name = "O" + std::to_string(i);
        n.parent = in.U8() % i;
        uint8_t flags = in.U8();
        if (flags & 1) n.body += ", \"active\": false";
        if (flags & 2)
            n.body += ", \"scale\": " + in.Text();
        else if (flags & 4)
            n.body += ", \"scale\": " + Vec(in);
        if (flags & 8) n.body += ", \"position\": [" + std::to_string(in.U8() % 5) + ", 0, 0]";
        if (flags & 16) {
            const char* kind = kKinds[in.U8() % 6];
            std::string fields;
            uint8_t f = in.U8();
            bool box = kind[0] == 'b' || kind[0] == 'z';
            if (f & 1) fields += box ? "\"halfExtents\": " + Vec(in) : "\"radius\": " + in.Text();
            if ((f & 2) && kind[0] == 'c')
                fields += (fields.empty() ? "" : ", ") + std::string("\"height\": ") + in.Text();
            if ((f & 4) && std::strstr(kind, "collider"))
                fields += (fields.empty() ? "" : ", ") + std::string("\"body\": true");
            n.body += ", \"components\": {\"" + std::string(kind) + "\": {" + fields + "}}";
        }
        nodes[size_t(n.parent)].children.push_back(i);
        nodes.push_back(n);
    }
    // A clip on the root that shows and scales some of them as it plays.
    std::string tracks;
    int ntracks = in.U8() % 4;
    for (int t = 0; t < ntracks; ++t) {
        int target = 1 + in.U8() % count;
        std::string path = "\"path\": \"" + PathOf(nodes, target) + "\"";
        if (!tracks.empty()) tracks += ", ";
        if (in.U8() & 1)
            tracks += "{" + path +
                      ", \"property\": \"active\", \"keys\": [{\"time\": 0.03, \"on\": true}, "
                      "{\"time\": 0.09, \"on\": false}]}";
        else
            tracks += "{" + path +
                      ", \"property\": \"scale\", \"keys\": [{\"time\": 0, \"value\": " + Vec(in) +
                      "}, {\"time\": 0.1, \"value\": " + Vec(in) + "}]}";
    }
    nodes[0].body =
        ", \"components\": {\"clip_player\": {\"playOnCreate\": \"Go\", \"clips\": "
        "[{\"name\": \"Go\", \"length\": 0.2, \"tracks\": [" +
        tracks + "]}]}}";
    return "{\"objects\": [" + Write(nodes, 0) +
           ", {\"name\": \"Mover\", \"tag\": \"Player\", "
           "\"components\": {\"capsule_collider\": "
           "{\"radius\": 0.3, \"height\": 1.8, \"body\": "
           "true}}}]}";
}

gloam::World& FuzzWorld() {
    static gloam::World* world = [] {
        gloam::WorldOptions o;
        o.dataDir = "/dev/null/gloam-fuzz";  // no log file
        o.echoLog = false;
        o.openPrefs = false;
        return new gloam::World(o);
    }();
    return *world;
}

gloam::GameObject* Find(gloam::World& world, const std::vector<Node>& nodes, int i) {
    gloam::GameObject* root = world.FindObject("Root");
    if (!root || i == 0) return root;
    return root->FindPath(PathOf(nodes, i)).TryGet();
}

// Steps the world while the bytes last, changing it between steps.
void Play(gloam::World& world, const std::vector<Node>& nodes, Bytes& in) {
    gloam::GameObject* mover = world.FindObject("Mover");
    for (int step = 0; step < 12; ++step) {
        world.Frame(0.02f);
        if (in.Empty()) continue;
        uint8_t what = in.U8();
        gloam::GameObject* o = Find(world, nodes, in.U8() % int(nodes.size()));
        if (!o) continue;
        switch (what % 5) {
            case 0:
                o->SetLocalScale({in.Value(), in.Value(), in.Value()});
                break;
            case 1: {
                float s = in.Value();
                o->SetLocalScale({s, s, s});
                break;
            }
            case 2:
                o->SetActive(!o->ActiveSelf());
                break;
            case 3:
                if (mover) mover->SetPosition(o->Position());
                break;
            default: {
                gloam::Vec3 from = o->Position(), to = from + gloam::Vec3{in.Value(), 0, 1};
                const gloam::PhysicsWorld& ph = world.physics();
                ph.SweepCapsule(0.3f, 1.8f, from, to, nullptr);
                ph.CapsulePush(0.3f, 1.8f, from, nullptr);
                ph.CapsuleOverlaps(in.Value(), 1.8f, to, nullptr);
                break;
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const gloam::SceneLoader loader(GLOAM_DATA_DIR);
    gloam::World& world = FuzzWorld();
    Bytes in(data, size);
    std::vector<Node> nodes;
    std::string text = Scene(in, nodes);
    if (loader.LoadText(world, "fuzz.json", text)) Play(world, nodes, in);
    world.ClearScene();
    world.log().ClearHistory();
    return 0;
}
