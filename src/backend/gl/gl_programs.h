#pragma once
// The renderer's two shader programs and their uniform locations.

#include <GLES3/gl3.h>

#include <string>

namespace gloam::gl {

constexpr int kMaxLights = 8;  // the flashlight and the nearest scene lights

struct SceneProgram {
    GLuint id = 0;
    GLint model, viewProj, normalMat, objScale;
    GLint colour, emissive, roughness, pattern, patternScale;
    GLint eye, ambient, fogDensity, fogColour;
    GLint lightCount, lightPos, lightColour, lightDir;
};

struct UiProgram {
    GLuint id = 0;
    GLint screen, colour, mode, halfSize, radius, atlas;
};

class Programs {
public:
    // False, with the compiler's message in `error`, when a shader fails.
    bool Build(std::string* error);
    ~Programs();
    SceneProgram scene;
    UiProgram ui;
};

}  // namespace gloam::gl
