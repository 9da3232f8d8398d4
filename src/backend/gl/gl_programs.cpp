/*
 * Holds the GLSL sources for the scene, depth and UI programs and builds them through one
 * ProgramCache. A SceneKey becomes source text by macros put in front and light calls written into
 * the body; Scene links that text and keeps the program with its uniform locations in a map under
 * the key's code. Each request stamps its entry from one counter, which DropLeastUsed reads to
 * choose what to give up when the map is full. SetCacheDir belongs before Build if the first
 * programs are to use stored binaries, and building needs a current GL context.
 */
#include "backend/gl/gl_programs.h"

#include "backend/gl/gl_program_cache.h"

namespace gloam::gl {
namespace {

// Has no #version line of its own, since SceneVertexSource puts that and the macros in front. The
// normal is normalised before the shadow offsets because uNormalMat may change its length, and the
// lift of 0.03 or 0.04 is meant in world units. Scaling aPos by uObjScale keeps patterns one size
// on stretched meshes: a corner at 0.5 on an object scaled by 4 gets pattern coordinate 2.0.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec3 uObjScale;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vObjPos;
out vec3 vObjNormal;
#if TORCH_SHADOW
uniform mat4 uShadowMat;  // world to the torch's depth map, [0, 1] in each axis
out vec4 vShadow;
#endif
#if KEY_SHADOW
uniform mat4 uKeyMat;  // world to the room's lamp's depth map
out vec4 vKeyShadow;
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
#if TORCH_SHADOW
    // Lifted a little off the surface along its normal, so it does not shadow itself.
    vShadow = uShadowMat * vec4(w.xyz + normalize(vNormal) * 0.03, 1.0);
#endif
#if KEY_SHADOW
    vKeyShadow = uKeyMat * vec4(w.xyz + normalize(vNormal) * 0.04, 1.0);
#endif
    // Patterns follow the object in world-sized units, so a door's planks move with the door.
    vObjPos = aPos * uObjScale;
    vObjNormal = aNormal;
    gl_Position = uViewProj * w;
}
)";

// The variant's choices arrive as macros (see SceneFragmentSource); the
// light calls are written out per slot with constant indices, which the
// software rasteriser runs far faster than a loop over uniform arrays.
const char* kSceneFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vObjPos;
in vec3 vObjNormal;
uniform vec3 uColour;
uniform vec3 uEmissive;
uniform float uRoughness;
uniform float uPatternScale;
uniform vec3 uPatternOffset;
uniform vec3 uEye;
uniform float uAmbient;
uniform float uFogDensity;
uniform vec3 uFogColour;
uniform vec4 uLightPos[8];     // position, range
uniform vec4 uLightColour[8];  // colour times intensity, cosine of the outer cone
uniform vec4 uLightDir[8];     // direction, cosine of the inner cone
uniform float uExposure;
#if FINISH
uniform vec2 uViewSize;
uniform float uFrame;
#endif
out vec4 fragColour;

#if TORCH_SHADOW
uniform highp sampler2DShadow uShadowMap;
in vec4 vShadow;

// How much of the torch reaches this point: a filtered look (a 2x2
// comparison) softens the shadow's edge.
float torchVisibility() {
    if (vShadow.w <= 0.0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    return texture(uShadowMap, p);
}
#endif

#if KEY_SHADOW
uniform highp sampler2DShadow uKeyMap;
in vec4 vKeyShadow;

// The lamp's map looks down; above it and beyond its angle nothing is shadowed.
float keyVisibility() {
    if (vKeyShadow.w <= 0.0) return 1.0;
    vec3 p = vKeyShadow.xyz / vKeyShadow.w;
    if (any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)))) return 1.0;
    return texture(uKeyMap, p);
}
#endif

#if PATTERN != 0
float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x),
               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

// Two coordinates across the face, picked by the face's main axis.
vec2 surfaceCoords() {
    vec3 n = abs(vObjNormal);
    vec3 p = vObjPos + uPatternOffset;
    if (n.y >= n.x && n.y >= n.z) return p.xz;
    if (n.x >= n.z) return p.zy;
    return p.xy;
}

// Distance to the nearest edge of a cell of a grid stretched by `stretch`, in pattern units.
float edgeDistance(vec2 f, float stretch) {
    return min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y) / stretch);
}
#endif

vec3 albedo() {
#if PATTERN == 0
    return uColour;
#else
    vec2 p = surfaceCoords() * uPatternScale;
#if PATTERN == 1
    vec2 b = vec2(p.x, p.y * 2.0);
    float row = floor(b.y);
    b.x += mod(row, 2.0) * 0.5;
    vec2 cell = floor(b);
    float mortar = 1.0 - smoothstep(0.02, 0.035, edgeDistance(fract(b), 2.0));
    vec3 c = uColour * (0.75 + 0.4 * hash(cell)) * (0.88 + 0.24 * noise(p * 9.0));
    return mix(c, vec3(0.3) + uColour * 0.25, mortar);
#elif PATTERN == 2
    float y = p.y * 4.0;
    float plank = floor(y);
    float grain = sin((p.x * 0.7 + noise(vec2(p.x * 1.5, y * 6.0)) * 1.6 + plank * 3.1) * 28.0);
    vec3 c = uColour * (0.72 + 0.35 * hash(vec2(plank, 7.0))) * (0.86 + 0.1 * grain);
    float gap = 1.0 - smoothstep(0.02, 0.05, min(fract(y), 1.0 - fract(y)));
    return mix(c, c * 0.35, gap);
#elif PATTERN == 3
    return uColour * (0.86 + 0.1 * noise(p * 2.5) + 0.06 * noise(p * 19.0));
#elif PATTERN == 4
    vec2 q = p + 0.06 * vec2(noise(p * 3.0), noise(p * 3.0 + 17.0));
    vec2 b = vec2(q.x, q.y * 1.6);
    float row = floor(b.y);
    b.x += hash(vec2(row, 3.0)) * 0.7;
    vec2 cell = floor(b);
    float grout = 1.0 - smoothstep(0.02, 0.05, edgeDistance(fract(b), 1.6));
    vec3 c = uColour * (0.68 + 0.42 * hash(cell)) * (0.8 + 0.3 * noise(p * 6.0));
    return mix(c, uColour * 0.28, grout);
#else
    float c = mod(floor(p.x) + floor(p.y), 2.0);
    return mix(uColour, uColour * 0.3, c);
#endif
#endif
}

void addLight(vec4 pos, vec4 colour, vec4 dir, bool spot, int shadowed, vec3 n, vec3 v,
              float shininess, inout vec3 diffuse, inout vec3 specular) {
    vec3 l = pos.xyz - vWorld;
    float d2 = dot(l, l);
    l *= inversesqrt(max(d2, 1e-8));
    float window = clamp(1.0 - d2 / (pos.w * pos.w), 0.0, 1.0);
    float a = window * window / (1.0 + 0.25 * d2);
    if (spot) a *= smoothstep(colour.w, dir.w, dot(-l, dir.xyz));
#if TORCH_SHADOW
    // Only where the torch reaches is its shadow looked up.
    if (shadowed == 1 && a > 0.0) a *= torchVisibility();
#endif
#if KEY_SHADOW
    if (shadowed == 2 && a > 0.0) a *= keyVisibility();

#endif
    float ndl = max(dot(n, l), 0.0);
    diffuse += colour.rgb * (a * ndl);
#if SPECULAR
    if (ndl > 0.0) {
        float s = pow(max(dot(n, normalize(l + v)), 0.0), shininess) * (1.0 - uRoughness) * 0.5;
        specular += colour.rgb * (a * s);
    }
#endif
}

#define SPOT(i) addLight(uLightPos[i], uLightColour[i], uLightDir[i], true, 0, n, v, shininess, diffuse, specular)
#define POINT(i) addLight(uLightPos[i], uLightColour[i], uLightDir[i], false, 0, n, v, shininess, diffuse, specular)
#define TORCH(i) addLight(uLightPos[i], uLightColour[i], uLightDir[i], true, 1, n, v, shininess, diffuse, specular)
#define KEYPOINT(i) addLight(uLightPos[i], uLightColour[i], uLightDir[i], false, 2, n, v, shininess, diffuse, specular)

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    vec3 base = albedo();
    vec3 diffuse = vec3(uAmbient);
    vec3 specular = vec3(0.0);
    float shininess = mix(64.0, 4.0, uRoughness);
    LIGHTS
    vec3 c = base * diffuse + specular;
#if TONE_MAP
    // Exposure is the player's brightness. The dark stays as it is; above 0.6
    // light rolls off toward white instead of clipping. What glows is not lit:
    // it stays as bright as it is.
    c *= uExposure;
    vec3 over = max(c - 0.6, 0.0) * 2.5;
    c = min(c, 0.6) + 0.4 * over / (1.0 + over) + uEmissive * uExposure;
#else
    c += uEmissive;
#endif
#if FOG
    float fog = exp(-(uFogDensity * dist) * (uFogDensity * dist));
    c = mix(uFogColour, c, fog);
#endif
    // A square root stands in for the display curve: close, and far cheaper per pixel.
    c = sqrt(clamp(c, 0.0, 1.0));
#if FINISH
    // A light vignette (the corners a fifth darker) and film grain, new every
    // frame and strongest in the mid-tones, from an integer hash of the pixel.
    vec2 d = gl_FragCoord.xy / uViewSize - 0.5;
    c *= 1.0 - 0.4 * dot(d, d);
    uvec2 q = uvec2(gl_FragCoord.xy);
    uint h = (q.x * 73856093u ^ q.y * 19349663u ^ uint(uFrame) * 83492791u) * 1274126177u;
    c += (float(h >> 24) / 256.0 - 0.5) * 0.035 * (0.3 + c * (1.0 - c));
#endif
    fragColour = vec4(c, 1.0);
}
)";

// #version directly follows the opening bracket because GLSL ES accepts it only on the first line.
// The position sits at location 0 as in the scene shader, so the same vertex layout serves both.
const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// ES 3.0 links no program without a fragment shader, so an empty one is given; depth is still
// written by the fixed pipeline.
const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Positions are pixels counted from the lower left corner, as GL's clip space has y upward. On a
// screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0 a plain rectangle, 1 a rounded one (a circle when the radius is
// half the size), 2 text from the glyph atlas. For shapes the coordinates are
// pixels from the centre.
const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform vec4 uColour;
uniform int uMode;
uniform vec2 uHalfSize;
uniform float uRadius;
uniform sampler2D uAtlas;
out vec4 fragColour;
void main() {
    if (uMode == 2) {
        fragColour = vec4(uColour.rgb, uColour.a * texture(uAtlas, vUv).r);
    } else if (uMode == 1) {
        vec2 q = abs(vUv) - (uHalfSize - vec2(uRadius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        fragColour = vec4(uColour.rgb, uColour.a * clamp(0.5 - d, 0.0, 1.0));
    } else {
        fragColour = uColour;
    }
}
)";

}  // namespace

// TORCH_SHADOW and KEY_SHADOW use the same conditions as in SceneFragmentSource. They must stay
// equal: a fragment shader that reads vShadow or vKeyShadow does not link with a vertex shader
// that lacks it. A torch shadow without any spot light counts as off, since no light would look it
// up.
std::string SceneVertexSource(const SceneKey& key) {
    return "#version 300 es\n#define TORCH_SHADOW " +
           std::to_string(int(key.torchShadow && key.spots > 0)) + "\n#define KEY_SHADOW " +
           std::to_string(int(key.keySlot > 0)) + "\n" + kSceneVertex;
}

std::string SceneFragmentSource(const SceneKey& key) {
    std::string lights;
    for (int i = 0; i < key.spots + key.points; ++i) {
        // Slot order follows the key: spots first, then points. keySlot is one more than the
        // lamp's slot, so that 0 can mean none. With 2 spots, 2 points, torchShadow and keySlot 4,
        // the calls are TORCH(0), SPOT(1), POINT(2) and KEYPOINT(3).
        const char* call = i >= key.spots ? (i + 1 == key.keySlot ? "KEYPOINT(" : "POINT(")
                           : i == 0 && key.torchShadow ? "TORCH("
                                                       : "SPOT(";
        lights += call + std::to_string(i) + ");\n    ";
    }
    std::string body = kSceneFragment;
    // Replaces the first "LIGHTS" in the text, so that word in capitals must not appear earlier in
    // the shader, not even in a comment. With no lights the placeholder just vanishes, leaving
    // ambient light alone.
    body.replace(body.find("LIGHTS"), 6, lights);
    // Each macro is defined even when it is 0, because GLSL ES treats an undefined name in #if as
    // an error.
    return "#version 300 es\n#define PATTERN " + std::to_string(key.pattern) +
           "\n#define SPECULAR " + std::to_string(int(key.specular)) + "\n#define FOG " +
           std::to_string(int(key.fog)) + "\n#define TORCH_SHADOW " +
           std::to_string(int(key.torchShadow && key.spots > 0)) + "\n#define TONE_MAP " +
           std::to_string(int(key.toneMap)) + "\n#define FINISH " +
           std::to_string(int(key.finish)) + "\n#define KEY_SHADOW " +
           std::to_string(int(key.keySlot > 0)) + "\n" + body;
}

// The cache starts without a folder, so programs are compiled from source until SetCacheDir names
// one.
Programs::Programs() : cache_(std::make_unique<ProgramCache>()) {}

// Stops at the first failure; programs already linked stay in their fields and are deleted by the
// destructor. The plain scene variant is built last and remains in the map under code 0, so a
// broken scene shader shows up here and not in the middle of drawing.
bool Programs::Build(std::string* error) {
    ui.id = cache_->Link(kUiVertex, kUiFragment, error);
    if (!ui.id) return false;
    GLuint p = ui.id;
    auto u = [&](const char* n) { return glGetUniformLocation(p, n); };
    ui.screen = u("uScreen");
    ui.colour = u("uColour");
    ui.mode = u("uMode");
    ui.halfSize = u("uHalfSize");
    ui.radius = u("uRadius");
    ui.atlas = u("uAtlas");
    depth.id = cache_->Link(kDepthVertex, kDepthFragment, error);
    if (!depth.id) return false;
    depth.mvp = glGetUniformLocation(depth.id, "uMvp");
    return Scene(SceneKey{}, error) != nullptr;
}

void Programs::SetCacheDir(const std::string& dir) {
    cache_->SetDir(dir);
}

SceneProgram* Programs::Scene(const SceneKey& key, std::string* error) {
    // Code packs the choices into separate bits: 1 spot, 2 points and pattern 3 give 1 + 2 * 16 +
    // 3 * 256 = 801, and fog adds 8192. A field that outgrew its bits would make two different
    // keys share one program.
    auto found = scenes_.find(key.Code());
    if (found != scenes_.end()) {
        found->second.lastUse = ++uses_;
        return found->second.id ? &found->second : nullptr;
    }
    // Room is made before the new entry goes in, so the map never holds more than
    // kMaxSceneVariants and the newcomer cannot be the one dropped.
    if (scenes_.size() >= kMaxSceneVariants) DropLeastUsed();
    // Stamped before the build, so a variant that fails ages like the others instead of keeping a
    // stamp of 0.
    scenes_[key.Code()].lastUse = ++uses_;
    SceneProgram& sp = scenes_[key.Code()];  // a failed build stays failed
    sp.id = cache_->Link(SceneVertexSource(key), SceneFragmentSource(key), error);
    // The entry stays with id 0, so later requests get null at once without compiling again each
    // draw. `error` is filled only by the attempt that really built.
    if (!sp.id) return nullptr;
    GLuint p = sp.id;
    // A uniform that the variant's macros leave out gets location -1, which glUniform calls
    // silently ignore. The caller can therefore set, say, the fog colour without asking whether
    // this variant has fog.
    auto u = [&](const char* n) { return glGetUniformLocation(p, n); };
    sp.model = u("uModel");
    sp.viewProj = u("uViewProj");
    sp.normalMat = u("uNormalMat");
    sp.objScale = u("uObjScale");
    sp.colour = u("uColour");
    sp.emissive = u("uEmissive");
    sp.roughness = u("uRoughness");
    sp.patternScale = u("uPatternScale");
    sp.patternOffset = u("uPatternOffset");
    sp.eye = u("uEye");
    sp.ambient = u("uAmbient");
    sp.fogDensity = u("uFogDensity");
    sp.fogColour = u("uFogColour");
    // The plain name of an array gives the location of its first element, from which one
    // glUniform4fv call can fill several slots.
    sp.lightPos = u("uLightPos");
    sp.lightColour = u("uLightColour");
    sp.lightDir = u("uLightDir");
    sp.exposure = u("uExposure");
    sp.shadowMap = u("uShadowMap");
    sp.shadowMat = u("uShadowMat");
    sp.keyMap = u("uKeyMap");
    sp.keyMat = u("uKeyMat");
    sp.viewSize = u("uViewSize");
    sp.frame = u("uFrame");
    // The pointer survives later insertions, as an unordered_map does not move its elements when
    // it grows; it ends when DropLeastUsed erases this entry.
    return &sp;
}

// The draw loop holds the variant it used last; that one is never the oldest.
void Programs::DropLeastUsed() {
    // Stamps come from a counter that rises with each request, so no two entries tie. Failed
    // variants take part as well, and once dropped they may be tried again. The plain scan is
    // short, with at most kMaxSceneVariants entries.
    auto oldest = scenes_.begin();
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    if (oldest == scenes_.end()) return;
    if (oldest->second.id) glDeleteProgram(oldest->second.id);
    // Its uniform locations and viewStamp go with it; the same key built again starts at viewStamp
    // -1, as a new program holds none of the old uniform values.
    scenes_.erase(oldest);
}

// Link hands its programs over and the cache keeps no hold on them, so they are deleted here. The
// GL context they were made in must still be current.
Programs::~Programs() {
    for (auto& [code, sp] : scenes_)
        if (sp.id) glDeleteProgram(sp.id);
    if (ui.id) glDeleteProgram(ui.id);
    if (depth.id) glDeleteProgram(depth.id);
}

}  // namespace gloam::gl
