/*
 * Writes, links and keeps the shader programs that draw models, one for each combination of
 * features asked for. A key's flags become #defines in front of shared shader bodies and its light
 * counts become a run of calls, one per slot, so a variant runs no code for what it lacks. Get
 * looks a variant up by the key's code, or links it and records its uniform locations and texture
 * units. Depth with holes has a single program of its own, made on first request. Linking and
 * deletion need the GL context current.
 */
#include "backend/gl/gl_model_programs.h"

#include "backend/gl/gl_program_cache.h"

namespace gloam::gl {
namespace {

// Normals go through uNormalMat so they stay square to the surface under uneven scale; tangents
// lie in the surface and take the model matrix, with the bitangent's sign passed on in w. The
// shadow lookups start 0.03 or 0.04 off the surface along its normal, which helps keep a lit
// surface from shadowing itself. There is no version line here because the defines have to come
// between it and the body.
const char* kModelVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTangent;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#if NORMAL_MAP
out vec4 vTangent;
#endif
#if TORCH_SHADOW
uniform mat4 uShadowMat;
out vec4 vShadow;
#endif
#if KEY_SHADOW
uniform mat4 uKeyMat;
out vec4 vKeyShadow;
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
#if NORMAL_MAP
    vTangent = vec4(mat3(uModel) * aTangent.xyz, aTangent.w);
#endif
#if TORCH_SHADOW
    vShadow = uShadowMat * vec4(w.xyz + normalize(vNormal) * 0.03, 1.0);
#endif
#if KEY_SHADOW
    vKeyShadow = uKeyMat * vec4(w.xyz + normalize(vNormal) * 0.04, 1.0);
#endif
    gl_Position = uViewProj * w;
}
)";

// The same light, fog and tone map as the primitive meshes' shader, with a
// highlight whose size and strength follow the roughness (a normalised
// Blinn-Phong lobe: rough surfaces spread a faint one, smooth ones a sharp one).
const char* kModelFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColour;  // base colour times the object's tint, and alpha
uniform vec3 uEmissive;
uniform float uRoughness;
uniform vec3 uEye;
uniform float uAmbient;
uniform float uFogDensity;
uniform vec3 uFogColour;
uniform vec4 uLightPos[8];
uniform vec4 uLightColour[8];
uniform vec4 uLightDir[8];
uniform float uExposure;
#if COLOUR_MAP
uniform sampler2D uColourMap;
#endif
#if NORMAL_MAP
uniform sampler2D uNormalMap;
uniform float uNormalScale;
in vec4 vTangent;
#endif
#if ROUGHNESS_MAP
uniform sampler2D uRoughnessMap;
#endif
#if EMISSIVE_MAP
uniform sampler2D uEmissiveMap;
#endif
#if CUTOUT
uniform float uCutoff;
#endif
#if FINISH
uniform vec2 uViewSize;
uniform float uFrame;
#endif
out vec4 fragColour;

#if TORCH_SHADOW
uniform highp sampler2DShadow uShadowMap;
in vec4 vShadow;
float torchVisibility() {
    if (vShadow.w <= 0.0) return 1.0;
    return texture(uShadowMap, vShadow.xyz / vShadow.w);
}
#endif

#if KEY_SHADOW
uniform highp sampler2DShadow uKeyMap;
in vec4 vKeyShadow;
float keyVisibility() {
    if (vKeyShadow.w <= 0.0) return 1.0;
    vec3 p = vKeyShadow.xyz / vKeyShadow.w;
    if (any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)))) return 1.0;
    return texture(uKeyMap, p);
}
#endif

void addLight(vec4 pos, vec4 colour, vec4 dir, bool spot, int shadowed, vec3 n, vec3 v,
              float shininess, float gloss, inout vec3 diffuse, inout vec3 specular) {
    vec3 l = pos.xyz - vWorld;
    float d2 = dot(l, l);
    l *= inversesqrt(max(d2, 1e-8));
    float window = clamp(1.0 - d2 / (pos.w * pos.w), 0.0, 1.0);
    float a = window * window / (1.0 + 0.25 * d2);
    if (spot) a *= smoothstep(colour.w, dir.w, dot(-l, dir.xyz));
#if TORCH_SHADOW
    if (shadowed == 1 && a > 0.0) a *= torchVisibility();
#endif
#if KEY_SHADOW
    if (shadowed == 2 && a > 0.0) a *= keyVisibility();
#endif
    float ndl = max(dot(n, l), 0.0);
    diffuse += colour.rgb * (a * ndl);
#if SPECULAR
    if (ndl > 0.0) {
        float s = pow(max(dot(n, normalize(l + v)), 0.0), shininess) * gloss * ndl;
        specular += colour.rgb * (a * s);
    }
#endif
}

#define SPOT(i) addLight(uLightPos[i], uLightColour[i], uLightDir[i], true, 0, n, v, shininess, gloss, diffuse, specular)
#define POINT(i) addLight(uLightPos[i], uLightColour[i], uLightDir[i], false, 0, n, v, shininess, gloss, diffuse, specular)
#define TORCH(i) addLight(uLightPos[i], uLightColour[i], uLightDir[i], true, 1, n, v, shininess, gloss, diffuse, specular)
#define KEYPOINT(i) addLight(uLightPos[i], uLightColour[i], uLightDir[i], false, 2, n, v, shininess, gloss, diffuse, specular)

void main() {
    vec4 base = uColour;
#if COLOUR_MAP
    base *= texture(uColourMap, vUv);
#endif
#if CUTOUT
    if (base.a < uCutoff) discard;
#endif
    vec3 n = normalize(vNormal);
#if NORMAL_MAP
    vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
    vec3 b = cross(n, t) * vTangent.w;
    vec3 m = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
    m.xy *= uNormalScale;
    n = normalize(mat3(t, b, n) * m);
#endif
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    float rough = uRoughness;
#if ROUGHNESS_MAP
    rough *= texture(uRoughnessMap, vUv).g;
#endif
    // Shininess from the roughness as a Beckmann lobe would have it, and the
    // lobe's normalisation times a dielectric's reflectance.
    float r2 = max(rough * rough, 0.03);
    float shininess = clamp(2.0 / (r2 * r2) - 2.0, 1.0, 1024.0);
    float gloss = (shininess + 8.0) * 0.0016;
    vec3 diffuse = vec3(uAmbient);
    vec3 specular = vec3(0.0);
    LIGHTS
    vec3 glow = uEmissive;
#if EMISSIVE_MAP
    glow *= texture(uEmissiveMap, vUv).rgb;
#endif
    vec3 c = base.rgb * diffuse + specular;
#if TONE_MAP
    c *= uExposure;
    vec3 over = max(c - 0.6, 0.0) * 2.5;
    c = min(c, 0.6) + 0.4 * over / (1.0 + over) + glow * uExposure;
#else
    c += glow;
#endif
#if FOG
    float fog = exp(-(uFogDensity * dist) * (uFogDensity * dist));
    c = mix(uFogColour, c, fog);
#endif
    c = sqrt(clamp(c, 0.0, 1.0));
#if FINISH
    vec2 d = gl_FragCoord.xy / uViewSize - 0.5;
    c *= 1.0 - 0.4 * dot(d, d);
    uvec2 q = uvec2(gl_FragCoord.xy);
    uint h = (q.x * 73856093u ^ q.y * 19349663u ^ uint(uFrame) * 83492791u) * 1274126177u;
    c += (float(h >> 24) / 256.0 - 0.5) * 0.035 * (0.3 + c * (1.0 - c));
#endif
    fragColour = vec4(c, 1.0);
}
)";

// Attributes 0 and 2 are the position and uv of the model's vertex array, so the buffers of the
// colour pass serve here too.
const char* kCutoutDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Has no colour output: a fragment that survives leaves just its depth. The test is the same as in
// the colour pass, so the shadow's holes follow the visible ones: a texel alpha of 0.5 times a
// material alpha of 0.8 gives 0.4, a hole at cutoff 0.5.
const char* kCutoutDepthFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uColourMap;
uniform float uCutoff;
uniform float uAlpha;
void main() {
    if (texture(uColourMap, vUv).a * uAlpha < uCutoff) discard;
}
)";

// Writes a 0 for what is off, since the bodies test with #if and GLSL ES takes an undefined name
// there as an error.
std::string Define(const char* name, bool on) {
    return std::string("#define ") + name + (on ? " 1\n" : " 0\n");
}

}  // namespace

// The two shadow conditions must stay the same as in ModelFragmentSource, or the fragment shader
// would read a varying that this one doesn't write and the program would not link.
std::string ModelVertexSource(const ModelKey& key) {
    return "#version 300 es\n" + Define("NORMAL_MAP", key.normalMap) +
           Define("TORCH_SHADOW", key.torchShadow && key.spots > 0) +
           Define("KEY_SHADOW", key.keySlot > 0) + kModelVertex;
}

std::string ModelFragmentSource(const ModelKey& key) {
    std::string lights;
    // Spots take slots 0 up to spots - 1 and points the rest, the order KeyFor counts in. With 1
    // spot, 2 points, the torch's shadow on and keySlot 3, the calls are TORCH(0), POINT(1) and
    // KEYPOINT(2).
    for (int i = 0; i < key.spots + key.points; ++i) {
        const char* call = i >= key.spots ? (i + 1 == key.keySlot ? "KEYPOINT(" : "POINT(")
                           : i == 0 && key.torchShadow ? "TORCH("
                                                       : "SPOT(";
        lights += call + std::to_string(i) + ");\n    ";
    }
    std::string body = kModelFragment;
    // Replaces the first LIGHTS it finds, so the word must not turn up earlier in the body. With
    // no lights it becomes nothing, and the part keeps its ambient light and glow.
    body.replace(body.find("LIGHTS"), 6, lights);
    // The version has to come first, and the defines before the #if lines they steer. SPECULAR
    // turns on the highlight: a roughness of 0.5 gives r2 0.25, a shininess of 2 / 0.0625 - 2 = 30
    // and a gloss of 38 * 0.0016, about 0.061.
    return "#version 300 es\n" + Define("COLOUR_MAP", key.colourMap) +
           Define("NORMAL_MAP", key.normalMap) + Define("ROUGHNESS_MAP", key.roughnessMap) +
           Define("EMISSIVE_MAP", key.emissiveMap) + Define("CUTOUT", key.cutout) +
           Define("SPECULAR", key.specular) + Define("FOG", key.fog) +
           Define("TORCH_SHADOW", key.torchShadow && key.spots > 0) +
           Define("TONE_MAP", key.toneMap) + Define("FINISH", key.finish) +
           Define("KEY_SHADOW", key.keySlot > 0) + body;
}

ModelPrograms::~ModelPrograms() {
    for (auto& [code, p] : programs_)
        if (p.id) glDeleteProgram(p.id);
    if (cutoutDepth_.id) glDeleteProgram(cutoutDepth_.id);
}

// The map doesn't move its elements when it grows, so a returned pointer stays good for the life
// of this object, and DrawColour can compare pointers to notice a change of program.
ModelProgram* ModelPrograms::Get(const ModelKey& key, std::string* error) {
    auto found = programs_.find(key.Code());
    // A key that failed before gives null at once and leaves `error` untouched; it is passed on
    // for the first try alone.
    if (found != programs_.end()) return found->second.id ? &found->second : nullptr;
    ModelProgram& mp = programs_[key.Code()];  // a failed build stays failed
    mp.id = cache_.Link(ModelVertexSource(key), ModelFragmentSource(key), error);
    if (!mp.id) return nullptr;
    GLuint p = mp.id;
    // Gives -1 for a uniform the variant was built without; GL ignores writes to that location.
    auto u = [&](const char* n) { return glGetUniformLocation(p, n); };
    mp.model = u("uModel");
    mp.viewProj = u("uViewProj");
    mp.normalMat = u("uNormalMat");
    mp.colour = u("uColour");
    mp.emissive = u("uEmissive");
    mp.roughness = u("uRoughness");
    mp.normalScale = u("uNormalScale");
    mp.cutoff = u("uCutoff");
    mp.eye = u("uEye");
    mp.ambient = u("uAmbient");
    mp.fogDensity = u("uFogDensity");
    mp.fogColour = u("uFogColour");
    mp.lightPos = u("uLightPos");
    mp.lightColour = u("uLightColour");
    mp.lightDir = u("uLightDir");
    mp.exposure = u("uExposure");
    mp.shadowMap = u("uShadowMap");
    mp.shadowMat = u("uShadowMat");
    mp.keyMap = u("uKeyMap");
    mp.keyMat = u("uKeyMat");
    mp.viewSize = u("uViewSize");
    mp.frame = u("uFrame");
    // The maps' units never change: set once.
    glUseProgram(p);
    auto unit = [&](const char* n, int i) {
        if (GLint at = u(n); at >= 0) glUniform1i(at, i);
    };
    unit("uColourMap", kColourUnit);
    unit("uNormalMap", kNormalUnit);
    unit("uRoughnessMap", kRoughnessUnit);
    unit("uEmissiveMap", kEmissiveUnit);
    // Samplers start at unit 0, and GL refuses to draw when a shadow sampler and a plain one share
    // a unit, so the two kinds need units set apart.
    unit("uShadowMap", 1);
    unit("uKeyMap", 3);
    return &mp;
}

// A successful first call leaves this program bound; DepthPart binds the one it wants right after.
const CutoutDepthProgram* ModelPrograms::CutoutDepth() {
    if (!cutoutTried_) {
        // Set before linking, so a failure isn't tried again for each cut-out part.
        cutoutTried_ = true;
        cutoutDepth_.id = cache_.Link(kCutoutDepthVertex, kCutoutDepthFragment, nullptr);
        if (cutoutDepth_.id) {
            GLuint p = cutoutDepth_.id;
            cutoutDepth_.mvp = glGetUniformLocation(p, "uMvp");
            cutoutDepth_.colourMap = glGetUniformLocation(p, "uColourMap");
            cutoutDepth_.cutoff = glGetUniformLocation(p, "uCutoff");
            cutoutDepth_.alpha = glGetUniformLocation(p, "uAlpha");
            glUseProgram(p);
            glUniform1i(cutoutDepth_.colourMap, kColourUnit);
        }
    }
    return cutoutDepth_.id ? &cutoutDepth_ : nullptr;
}

}  // namespace gloam::gl
