#pragma once
// Mesh drawing and cameras.

#include "platform/math.h"
#include "platform/scene.h"

namespace gloam {

// Draws the object's mesh; switching it off hides the mesh but keeps the object.
class MeshDrawer : public Component {
public:
    static constexpr const char* kTypeName = "mesh";
};

class Camera : public Component {
public:
    static constexpr const char* kTypeName = "camera";
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.05f;
    float farPlane = 100.0f;
};

}  // namespace gloam
