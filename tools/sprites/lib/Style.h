#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "tools/sprites/lib/Canvas.h"

// The shared look: flat bright colours, a dark rounded outline and a soft drop shadow,
// so white symbols read on any background.
namespace assetgen::style {

constexpr unsigned kInk = 0x2b2d42;  // outlines and dark details

struct ButtonColours {
    unsigned light;   // top of the face
    unsigned base;    // bottom of the face
    unsigned lip;     // the raised edge under the face
    unsigned border;  // outline
};

glm::vec4 White();
glm::vec4 Ink(float alpha = 1.0f);

// Shadow, outline and fill of one symbol.
void Glyph(Canvas& canvas, const Shape& shape, glm::vec4 fill, float outline, glm::vec2 shadowOffset);
void Glyph(Canvas& canvas, const Shape& shape, const Paint& fill, float outline, glm::vec2 shadowOffset);
// A chunky button face filling the canvas with `margin` pixels free around it.
void Button(Canvas& canvas, const ButtonColours& colours, float margin, float cornerRadius);

}  // namespace assetgen::style
