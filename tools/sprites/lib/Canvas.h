#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "tools/sprites/lib/Shape.h"

namespace assetgen {

// RGBA picture that shapes are painted onto, back to front ("over" blending).
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Paints where the shape is inside; the edge is anti-aliased over `softness` pixels.
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f);
    void Fill(const Shape& shape, glm::vec4 colour, float softness = 1.0f);

    // Straight-alpha RGBA8, top row first. Fully clear pixels take the colour of their
    // nearest painted neighbours so that filtered sprites get no dark fringe.
    std::vector<uint8_t> ToRgba8() const;

private:
    int width_;
    int height_;
    std::vector<glm::vec4> pixels_;  // premultiplied
};

}  // namespace assetgen
