// Every component kind and every kind of script field survives a load, a
// write and a second load unchanged.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/component_kinds.h"
#include "engine/scene/writer.h"
#include "platform/audio.h"
#include "platform/registry.h"
#include "support/scene_fixture.h"

namespace gloam::testing {
namespace {

// Loads one large scene, writes it out, loads the written text and writes again, then compares the
// two writings with each other and the first with the source. ProbeAll supplies the script fields
// and kEverything the scene that fills them in. Equal writings alone would not show a field lost
// on the very first load, which is why the source is compared too. References come back as
// absolute paths, so the expected side is rewritten before that comparison.
enum class Mood { Calm, Scared };

// One member for each sort of value tested. Those with plain defaults, such as false, 0 or Calm,
// get other values in kEverything, so a field the loader skipped does not pass for one it set.
class ProbeAll : public Script {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string word;
    Vec2 v2{};
    Vec3 v3{};
    Mood mood = Mood::Calm;
    Ref<GameObject> Obj;
    // Declared as the general Collider, so the scene names the kind as well:
    // "Ball:sphere_collider". Ball also carries a capsule and a sphere zone.
    Ref<Collider> Col;
    Ref<ProbeAll> Other;
    Ref<SoundClip> Clip;
    Ref<Mixer> Mix;
    std::vector<Ref<GameObject>> List;
    void Ping() {}
};

// A member left out here cannot be set from the scene. Enums are stored in files by the names in
// the list, so "Scared" is read as 1, matching Mood::Scared.
GLOAM_SCRIPT(ProbeAll) {
    c.Field("flag", &ProbeAll::flag);
    c.Field("count", &ProbeAll::count);
    c.Field("speed", &ProbeAll::speed);
    c.Field("word", &ProbeAll::word);
    c.Field("v2", &ProbeAll::v2);
    c.Field("v3", &ProbeAll::v3);
    c.Enum("mood", &ProbeAll::mood, "Mood", {{"Calm", 0}, {"Scared", 1}});
    c.Field("Obj", &ProbeAll::Obj);
    c.Field("Col", &ProbeAll::Col);
    c.Field("Other", &ProbeAll::Other);
    c.Field("Clip", &ProbeAll::Clip);
    c.Field("Mix", &ProbeAll::Mix);
    c.Field("List", &ProbeAll::List);
    c.Handler("Ping", &ProbeAll::Ping);
}

// Has to name every registered component kind at least once, or the coverage check in the test
// fails; a new kind needs an entry here. The object names Thing, Ball and Ui are also relied on by
// the test when it rewrites references.
constexpr const char* kEverything =
    R"({"mixers": [{"name": "Master", "params": {"VolumeDefault": -6}}],
"objects": [
  {"name": "Thing", "tag": "Prop", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": {
     "mesh": {"primitive": "Cylinder", "size": [1, 2, 1], "colour": [0.5, 0.25, 0.125], "roughness": 0.25,
              "pattern": "Brick", "patternScale": 3, "emissive": [0.5, 0, 0]},
     "light": {"type": "Spot", "colour": [1, 0.5, 0.25], "intensity": 2, "range": 9, "spotAngle": 30, "flicker": 0.5},
     "box_collider": {"center": [0, 1, 0], "halfExtents": [1, 2, 0.5], "body": true},
     "zone": {"center": [0, 0.5, 0], "halfExtents": [2, 2, 2], "enabled": false},
     "clip_player": {"clips": [{"name": "Scene", "length": 2, "speed": 0.5, "loop": true, "tracks": [
        {"path": "Child", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 1, 0]}]},
        {"path": "", "property": "active", "keys": [{"time": 1, "on": false}]}]}]},
     "animator": {"states": [{"trigger": "Stop", "kind": "fade", "target": "Child", "duration": 2, "from": 0, "to": 0.5}]},
     "sound_source": {"clip": "creak", "volume": 0.5, "loop": true, "spatial": false, "playOnCreate": true,
                      "mixerGroup": "VolumeDefault"},
     "camera": {"fieldOfView": 70, "nearPlane": 0.1, "farPlane": 50, "clearColour": [0.1, 0, 0], "ambient": 0.1,
                "fogDensity": 0.2, "flashlight": false},
     "model": {"file": "models/absent.glb", "tint": [1, 0.5, 0.25], "material": "Skin"}},
   "scripts": {"ProbeAll": {"flag": true, "count": 7, "speed": 1.5, "word": "boo", "v2": [1, 2], "v3": [3, 4, 5],
                            "mood": "Scared", "Obj": "Thing/Child", "Col": "Ball:sphere_collider", "Other": "Ball",
                            "Clip": "creak", "Mix": "Master", "List": ["Ball", "Thing"]}},
   "children": [{"name": "Child", "active": false, "components": {
     "sphere_collider": {"center": [0, 0, 1], "radius": 0.25, "body": false},
     "capsule_zone": {"radius": 0.75, "height": 3},
     "image": {"colour": [0.5, 0.5, 0], "alpha": 0.5, "cornerRadius": 4, "circle": true}}}]},
  {"name": "Ball", "components": {
     "sphere_collider": {"radius": 2},
     "sphere_zone": {"radius": 3},
     "capsule_collider": {"radius": 0.5, "height": 1.5, "body": true},
     "character_controller": {"walkSpeed": 4, "jumpHeight": 2, "camera": "Thing"}},
   "scripts": {"ProbeAll": {"Other": "Ball"}}},
  {"name": "Ui", "components": {"canvas": {"referenceResolution": [800, 600], "sortOrder": 2}},
   "children": [{"name": "Btn", "position": [100, 50, 0], "components": {
     "ui_element": {"size": [200, 40], "order": 3, "receivesPointer": false},
     "text": {"text": "Hello", "fontSize": 20, "colour": [1, 0, 0], "alpha": 0.5, "align": "Left"},
     "button": {"interactable": false, "normalColour": [0, 0, 1], "pressedColour": [0, 1, 0], "disabledColour": [1, 0, 0],
                "onPress": ["Ball:ProbeAll.Ping", "Thing:ProbeAll.Ping"]},
     "slider": {"range": [-1, 5], "value": 2}}}]}
]})";

// Every field `want` sets has that value in `got` (numbers within rounding).
void ExpectContains(const nlohmann::json& want, const nlohmann::json& got, const std::string& at) {
    // Integers and floats both count as numbers, so a 2 in the source matches a 2.0 in the output.
    // The tolerance absorbs the rounding of decimals such as 0.1 stored as floats.
    if (want.is_number()) {
        ASSERT_TRUE(got.is_number()) << at;
        EXPECT_NEAR(want.get<double>(), got.get<double>(), 1e-4) << at;
    } else if (want.is_object()) {
        ASSERT_TRUE(got.is_object()) << at;
        // Walks the wanted keys only, so defaults the writer adds are no failure.
        for (auto& [k, v] : want.items()) {
            // On failure this leaves the current call, before got[k] would read a missing key of a
            // const object. Callers carry on with their next field.
            ASSERT_TRUE(got.contains(k)) << at << "/" << k;
            ExpectContains(v, got[k], at + "/" + k);
        }
    } else if (want.is_array()) {
        ASSERT_TRUE(got.is_array()) << at;
        // Arrays must match in length, unlike objects, since their positions carry meaning; it
        // also keeps got[i] in range.
        ASSERT_EQ(want.size(), got.size()) << at;
        for (size_t i = 0; i < want.size(); ++i)
            ExpectContains(want[i], got[i], at + "/" + std::to_string(i));
    } else {
        EXPECT_EQ(want, got) << at;
    }
}

class SceneRoundTripTest : public SceneTest {};

TEST_F(SceneRoundTripTest, EveryComponentKindAndFieldKindSurvives) {
    nlohmann::json source = nlohmann::json::parse(kEverything);
    std::set<std::string> used;
    // A std::function because the lambda calls itself. value() returns a copy, kept in a local so
    // that it outlives the loop over its items.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& o) {
        nlohmann::json comps = o.value("components", nlohmann::json::object());
        for (auto& [k, v] : comps.items()) used.insert(k);
        nlohmann::json children = o.value("children", nlohmann::json::array());
        for (auto& c : children) collect(c);
    };
    for (auto& o : source["objects"]) collect(o);
    // Asks the registry, not a list in this test, so a newly registered kind fails here until
    // kEverything uses it.
    for (auto& k : ComponentRegistry::Get().Kinds())
        EXPECT_TRUE(used.count(k->name)) << "not covered: " << k->name;

    ASSERT_TRUE(LoadText(kEverything));
    nlohmann::json first = WriteScene(world());
    // Loads what the writer produced, so the second writing depends on the first text and not on
    // the source.
    ASSERT_TRUE(LoadText(first.dump(), "written.json"));
    nlohmann::json second = WriteScene(world());
    EXPECT_EQ(first, second);

    // What the source set is what was written, references as absolute paths.
    nlohmann::json objects = nlohmann::json::object();
    // Keyed by name, so the comparison does not depend on the order of the top-level objects.
    for (auto& o : first["objects"]) objects[o["name"].get<std::string>()] = o;
    for (auto& o : source["objects"]) {
        nlohmann::json want = o;
        if (want.contains("scripts") && want["scripts"].contains("ProbeAll")) {
            auto& p = want["scripts"]["ProbeAll"];
            // Turns references into absolute paths: "Ball:sphere_collider" becomes
            // "/Ball:sphere_collider". The four excluded keys hold text, an enum name, a clip and
            // a mixer, which are not object paths. List is an array and is skipped here, then
            // handled below.
            for (auto& [k, v] : p.items())
                if (v.is_string() && k != "word" && k != "mood" && k != "Clip" && k != "Mix")
                    v = "/" + v.get<std::string>();
            if (p.contains("List"))
                for (auto& e : p["List"]) e = "/" + e.get<std::string>();
            // Runs after the slash is added, so "Ball" ends as "/Ball:ProbeAll": a reference to a
            // script is written with its class.
            if (p.contains("Other")) p["Other"] = p["Other"].get<std::string>() + ":ProbeAll";
            if (p.contains("Obj")) p["Obj"] = "/Thing/Child";
        }
        if (o["name"] == "Ball") want["components"]["character_controller"]["camera"] = "/Thing";
        if (o["name"] == "Ui") {
            // Bindings gain the leading slash as well and keep their order, Ball before Thing.
            auto& b = want["children"][0]["components"]["button"]["onPress"];
            b = {"/Ball:ProbeAll.Ping", "/Thing:ProbeAll.Ping"};
        }
        ExpectContains(want, objects[o["name"].get<std::string>()],
                       "/" + o["name"].get<std::string>());
    }
    // Mixers stand beside the objects in the file, so the loop above does not reach them.
    EXPECT_EQ(first["mixers"][0]["params"]["VolumeDefault"], -6.0);
}

}  // namespace
}  // namespace gloam::testing
