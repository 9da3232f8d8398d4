#pragma once
// Draws the on-screen elements over the 3D view: panels and images,
// buttons in their normal, held and non-interactable looks, sliders and
// text, in the shared drawing order.

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "backend/gl/gl_programs.h"
#include "backend/gl/gl_text.h"
#include "engine/ui/ui_layout.h"

namespace gloam {
class Button;
class Image;
class GameObject;
class TextLabel;
class World;
}  // namespace gloam

namespace gloam::gl {

// The colour a button shows now: disabled when not interactable (a chosen
// choice keeps its colour), pressed while a pointer holds it, hovered under
// the mouse, normal otherwise.
Vec3 ButtonLook(const Button& b);
// What a button with an image draws: a plain (white) image takes the look's
// colour; a coloured one (a swatch) keeps its colour, shaded by the look.
Vec3 ButtonColour(const Button& b, const Image* image);
// The alpha of a button's image: a disabled one fades.
float ButtonAlpha(const Button& b, float imageAlpha);
// A non-interactable choice is the chosen one, drawn with a frame.
bool ShowsChosen(const Button& b);

class UiPainter {
public:
    UiPainter(const UiProgram& program, std::string fontFile);
    ~UiPainter();
    void Draw(World& world, int width, int height);

private:
    void FocusMark(const UiRect& r, float scale);
    void Brighten(const UiRect& screen, float factor);
    void Rect(const UiRect& r, Vec3 colour, float alpha, float radius);
    void Text(const GameObject& o, const TextLabel& t);

    const UiProgram& p_;
    GLuint vao_ = 0, vbo_ = 0;
    TextAtlas atlas_;
    bool hasFont_ = false;
    std::vector<float> verts_;
};

}  // namespace gloam::gl
