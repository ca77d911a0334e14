#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace assetgen {

// A shape is a signed distance in pixels: negative inside, positive outside. Sprites
// are built from unions and cuts of simple shapes and painted with one pixel of
// anti-aliasing at the edge. Coordinates are pixels, y down.
using Shape = std::function<float(glm::vec2)>;
// Straight (not premultiplied) RGBA in 0..1 at a point.
using Paint = std::function<glm::vec4(glm::vec2)>;

namespace shape {

Shape Circle(glm::vec2 centre, float radius);
Shape Box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius);
// Capsule: a stroke with round caps.
Shape Segment(glm::vec2 a, glm::vec2 b, float halfWidth);
// Round-capped stroke along a circle from `fromDeg` to `toDeg`, increasing angle
// turning from +x towards +y (clockwise on screen).
Shape Arc(glm::vec2 centre, float radius, float fromDeg, float toDeg, float halfWidth);
Shape Polygon(std::vector<glm::vec2> points);
// Round-capped polyline.
Shape Polyline(const std::vector<glm::vec2>& points, float halfWidth);
// Regular star with `points` tips.
Shape Star(glm::vec2 centre, int points, float outerRadius, float innerRadius, float rotationDeg);

Shape Union(std::vector<Shape> shapes);
Shape Subtract(Shape from, Shape cut);
Shape Intersect(Shape a, Shape b);
// Grows (positive) or shrinks (negative) a shape; growing also rounds its corners.
Shape Grow(Shape s, float by);
// A band of `halfWidth` on each side of the outline.
Shape Outline(Shape s, float halfWidth);
Shape Move(Shape s, glm::vec2 by);
Shape Rotate(Shape s, glm::vec2 pivot, float degrees);

}  // namespace shape

namespace paint {

glm::vec4 Rgb(unsigned hex, float alpha = 1.0f);
Paint Solid(glm::vec4 colour);
Paint Vertical(float y0, glm::vec4 top, float y1, glm::vec4 bottom);
// Colour fading from `inner` at the centre to `outer` at `radius`.
Paint Radial(glm::vec2 centre, float radius, glm::vec4 inner, glm::vec4 outer, float exponent);

}  // namespace paint

}  // namespace assetgen
