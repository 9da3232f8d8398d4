#pragma once
// The glow of a High view: a small bloom around bright light (bulbs,
// flames). The vignette and film grain are the scene shader's own.

#include <GLES3/gl3.h>

#include <array>
#include <string>
#include <vector>

namespace gloam::gl {

class ProgramCache;

class PostPass {
public:
    // Draws nothing when its shaders do not build.
    explicit PostPass(ProgramCache& cache);
    ~PostPass();
    PostPass(const PostPass&) = delete;
    PostPass& operator=(const PostPass&) = delete;

    // Adds the glow of what shines in `viewport` of framebuffer `target`
    // (which stays bound) over `areas` of it (x, y, width, height from the
    // viewport's corner): only around glowing things is the view touched.
    void AddGlow(GLuint target, const int viewport[4],
                 const std::vector<std::array<int, 4>>& areas);

private:
    struct Buffer {
        GLuint fbo = 0, texture = 0;
    };
    bool Make(Buffer& b, int w, int h);
    void Free(Buffer& b);
    bool Ensure(int width, int height);
    void Blur(const Buffer& from, const Buffer& to, float dx, float dy, float threshold);

    GLuint blur_ = 0, glow_ = 0, vao_ = 0;
    GLint blurStep_ = -1, blurThreshold_ = -1;
    Buffer bloomA_, bloomB_;
    int w_ = 0, h_ = 0;  // the glow's size
};

}  // namespace gloam::gl
