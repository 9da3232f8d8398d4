#include "backend/gl/gl_post.h"

#include <algorithm>
#include <cmath>

#include "backend/gl/gl_program_cache.h"

namespace gloam::gl {
namespace {

// The bloom is worked at an eighth of the view's size: a glow, not detail.
constexpr int kBloomDivisor = 8;
constexpr float kGlowFrom = 0.7f;  // the brightness (as shown) above which light glows

// One triangle over the whole target, its corners from the vertex number.
const char* kFullVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A blur along uStep. The first pass keeps only what is nearly white in
// brightness: lit bulbs, flames and glowing marks, not the walls (or the
// hand) the torch lights.
const char* kBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
uniform float uThreshold;
out vec4 fragColour;
vec3 tap(vec2 at) {
    vec3 c = texture(uSource, at).rgb;
    float lum = dot(c, vec3(0.2126, 0.7152, 0.0722));
    return uThreshold > 0.0 ? c * smoothstep(uThreshold, 0.95, lum) : c;
}
void main() {
    vec3 c = tap(vUv) * 0.28;
    c += (tap(vUv + uStep) + tap(vUv - uStep)) * 0.22;
    c += (tap(vUv + 2.0 * uStep) + tap(vUv - 2.0 * uStep)) * 0.11;
    c += (tap(vUv + 3.0 * uStep) + tap(vUv - 3.0 * uStep)) * 0.03;
    fragColour = vec4(c, 1.0);
}
)";

// The glow, added over the view.
const char* kGlowFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColour;
void main() {
    fragColour = vec4(texture(uSource, vUv).rgb * 2.2, 1.0);
}
)";

}  // namespace

PostPass::PostPass(ProgramCache& cache) {
    std::string error;
    blur_ = cache.Link(kFullVertex, kBlurFragment, &error);
    glow_ = cache.Link(kFullVertex, kGlowFragment, &error);
    if (blur_) {
        blurStep_ = glGetUniformLocation(blur_, "uStep");
        blurThreshold_ = glGetUniformLocation(blur_, "uThreshold");
    }
    glGenVertexArrays(1, &vao_);
}

PostPass::~PostPass() {
    Free(bloomA_);
    Free(bloomB_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (GLuint p : {blur_, glow_})
        if (p) glDeleteProgram(p);
}

void PostPass::Free(Buffer& b) {
    if (b.fbo) glDeleteFramebuffers(1, &b.fbo);
    if (b.texture) glDeleteTextures(1, &b.texture);
    b = {};
}

bool PostPass::Make(Buffer& b, int w, int h) {
    Free(b);
    glGenTextures(1, &b.texture);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &b.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, b.texture, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool PostPass::Ensure(int width, int height) {
    if (!blur_ || !glow_ || width <= 0 || height <= 0) return false;
    int bw = std::max(1, width / kBloomDivisor), bh = std::max(1, height / kBloomDivisor);
    if (bw == w_ && bh == h_) return true;
    bool ok = Make(bloomA_, bw, bh) && Make(bloomB_, bw, bh);
    w_ = ok ? bw : 0;
    h_ = ok ? bh : 0;
    return ok;
}

void PostPass::Blur(const Buffer& from, const Buffer& to, float dx, float dy, float threshold) {
    glBindFramebuffer(GL_FRAMEBUFFER, to.fbo);
    glViewport(0, 0, w_, h_);
    glUseProgram(blur_);
    glUniform2f(blurStep_, dx, dy);
    glUniform1f(blurThreshold_, threshold);
    glBindTexture(GL_TEXTURE_2D, from.texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// The view is shrunk to an eighth by the copy itself (a filtered blit), the
// bright part blurred there, and the glow added back over the whole view.
void PostPass::AddGlow(GLuint target, const int viewport[4],
                       const std::vector<std::array<int, 4>>& areas) {
    if (areas.empty()) return;
    if (!Ensure(viewport[2], viewport[3])) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, bloomA_.fbo);
    glBlitFramebuffer(viewport[0], viewport[1], viewport[0] + viewport[2],
                      viewport[1] + viewport[3], 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    Blur(bloomA_, bloomB_, 1.0f / float(w_), 0.0f, kGlowFrom);
    Blur(bloomB_, bloomA_, 0.0f, 1.0f / float(h_), 0.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(glow_);
    glBindTexture(GL_TEXTURE_2D, bloomA_.texture);
    glEnable(GL_SCISSOR_TEST);
    for (const auto& a : areas) {
        glScissor(viewport[0] + a[0], viewport[1] + a[1], a[2], a[3]);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}

}  // namespace gloam::gl
