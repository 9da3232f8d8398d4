#pragma once
// Draws the on-screen elements' items over the 3D view: rectangles with
// round corners and text, in the order given.

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "backend/gl/gl_programs.h"
#include "backend/gl/gl_text.h"
#include "engine/devices/frame_view.h"

namespace gloam {
struct UiItem;
}

namespace gloam::gl {

class UiPainter {
public:
    // `displayFontFile`: the serif face of titles; without it they take the sans.
    UiPainter(const UiProgram& program, std::string fontFile, std::string displayFontFile = {});
    ~UiPainter();
    // The items over what is drawn.
    void Draw(const std::vector<UiItem>& items, int width, int height);
    // Scales what is drawn so far by the player's brightness (the 3D view alone).
    void Brighten(int width, int height, float factor);

private:
    void Rect(const UiRect& r, Vec3 colour, float alpha, float radius);
    void Text(const UiItem& t);
    void Glyphs(const std::vector<float>& verts, Vec3 colour, float alpha);

    const UiProgram& p_;
    GLuint vao_ = 0, vbo_ = 0;
    TextAtlas atlas_, display_;
    bool hasFont_ = false, hasDisplay_ = false;
    std::vector<float> verts_, outline_;
};

}  // namespace gloam::gl
