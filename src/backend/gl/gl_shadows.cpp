/*
 * Renders depth from a light's point of view into a texture that shaders later compare against.
 * Begin makes or resizes the map, binds and clears it; the caller then draws what casts shadows,
 * and End gives the target and viewport back and leaves the map on a texture unit. The two
 * matrices are those of the last Begin that succeeded.
 */
#include "backend/gl/gl_shadows.h"

namespace gloam::gl {

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowMap::Begin(int size, const Mat4& lightViewProj) {
    // The GL names are made once; a new size only replaces the storage behind them.
    if (!texture_ || size_ != size) {
        if (!texture_) {
            glGenTextures(1, &texture_);
            glGenFramebuffers(1, &fbo_);
        }
        size_ = size;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glViewport(0, 0, size_, size_);
    // glClear obeys the depth mask, so a mask left off by an earlier pass would keep the old
    // depths.
    glDepthMask(GL_TRUE);
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // Pushed back a little, so lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    lightViewProj_ = lightViewProj;
    Mat4 bias;  // clip space [-1, 1] into the map's [0, 1]
    bias.at(0, 0) = bias.at(1, 1) = bias.at(2, 2) = 0.5f;
    // The halves sit in the w column, so they survive the perspective divide: x / w of -1 becomes
    // 0, and 1 becomes 1.
    bias.at(0, 3) = bias.at(1, 3) = bias.at(2, 3) = 0.5f;
    lookup_ = bias * lightViewProj;
    return true;
}

void ShadowMap::End(GLuint framebuffer, const int viewport[4], int unit) {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Unit 0 is active again, so later texture binds do not replace the map on its own unit.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace gloam::gl
