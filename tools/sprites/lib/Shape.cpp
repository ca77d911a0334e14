/*
 * Builds shapes and paints as closures that keep their parameters by value and are evaluated point
 * by point. Primitives compute a distance directly, while combinators hold other shapes and query
 * them, so a drawing is a tree of nested calls. Subtract and Intersect give the right edge but can
 * understate the distance farther out, which shows when Grow or Outline is applied to their
 * result.
 */
#include "tools/sprites/lib/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace assetgen {

namespace shape {

namespace {

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

glm::vec2 OnCircle(glm::vec2 centre, float radius, float degrees) {
    return centre + radius * glm::vec2(std::cos(Radians(degrees)), std::sin(Radians(degrees)));
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a;
    const glm::vec2 ba = b - a;
    const float len2 = glm::dot(ba, ba);
    // Clamping to the two ends is what makes the caps round. A zero-length segment keeps h at 0
    // and measures to `a`, so it acts as a circle.
    const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

}  // namespace

Shape Circle(glm::vec2 centre, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Shape Box(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius) {
    return [=](glm::vec2 p) {
        // Measures to a box shrunk by the corner radius, then takes the radius off again, so the
        // outer size stays halfSize. With half size 11 and radius 2.5, a point 11 to the right
        // gives q = (2.5, -8.5) and 2.5 - 2.5 = 0, on the edge.
        const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(cornerRadius);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
    };
}

Shape Segment(glm::vec2 a, glm::vec2 b, float halfWidth) {
    return [=](glm::vec2 p) { return SegmentDistance(p, a, b) - halfWidth; };
}

Shape Arc(glm::vec2 centre, float radius, float fromDeg, float toDeg, float halfWidth) {
    const glm::vec2 end0 = OnCircle(centre, radius, fromDeg);
    const glm::vec2 end1 = OnCircle(centre, radius, toDeg);
    const float span = toDeg - fromDeg;
    return [=](glm::vec2 p) {
        const glm::vec2 d = p - centre;
        const float angle = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
        // Degrees past the start, wrapped to 0..360; adding 720 keeps fmod's input from going
        // negative for starts up to 540. An arc from 300 to 420 has a span of 120, and a point at
        // 10 degrees gives 430, then 70, so it lies on the arc.
        const float rel = std::fmod(angle - fromDeg + 720.0f, 360.0f);
        if (rel <= span) return std::abs(glm::length(d) - radius) - halfWidth;
        return std::min(glm::length(p - end0), glm::length(p - end1)) - halfWidth;
    };
}

// Takes the smallest squared distance to an edge, with one root at the end, and flips the sign at
// each edge that a sideways ray from p crosses; an odd number of flips means inside. It needs at
// least one point, and neighbouring points must differ because each edge divides by its squared
// length.
Shape Polygon(std::vector<glm::vec2> points) {
    return [pts = std::move(points)](glm::vec2 p) {
        float d = glm::dot(p - pts[0], p - pts[0]);
        float sign = 1.0f;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i) {
            const glm::vec2 e = pts[j] - pts[i];
            const glm::vec2 w = p - pts[i];
            const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            const bool c1 = p.y >= pts[i].y;
            const bool c2 = p.y < pts[j].y;
            const bool c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

Shape Polyline(const std::vector<glm::vec2>& points, float halfWidth) {
    std::vector<Shape> parts;
    for (size_t i = 1; i < points.size(); ++i) parts.push_back(Segment(points[i - 1], points[i], halfWidth));
    return Union(std::move(parts));
}

Shape Star(glm::vec2 centre, int points, float outerRadius, float innerRadius, float rotationDeg) {
    std::vector<glm::vec2> corners;
    for (int i = 0; i < 2 * points; ++i) {
        // Corners alternate between tip and notch. With y down, -90 puts the first tip straight
        // up; four points step by 45 degrees.
        const float angle = rotationDeg - 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points);
        corners.push_back(OnCircle(centre, i % 2 == 0 ? outerRadius : innerRadius, angle));
    }
    return Polygon(std::move(corners));
}

Shape Union(std::vector<Shape> shapes) {
    return [all = std::move(shapes)](glm::vec2 p) {
        // An empty list stays at this value, far outside everywhere; Polyline relies on it for
        // fewer than two points.
        float d = 1e9f;
        for (const Shape& s : all) d = std::min(d, s(p));
        return d;
    };
}

Shape Subtract(Shape from, Shape cut) {
    return [=](glm::vec2 p) { return std::max(from(p), -cut(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Shape Grow(Shape s, float by) {
    return [=](glm::vec2 p) { return s(p) - by; };
}

Shape Outline(Shape s, float halfWidth) {
    return [=](glm::vec2 p) { return std::abs(s(p)) - halfWidth; };
}

Shape Move(Shape s, glm::vec2 by) {
    return [=](glm::vec2 p) { return s(p - by); };
}

Shape Rotate(Shape s, glm::vec2 pivot, float degrees) {
    // Turns the sample point backwards, which turns the shape forwards: at 90 degrees, a point 10
    // below the pivot reads what lay 10 to its right. Positive angles are clockwise on screen.
    const float c = std::cos(Radians(-degrees));
    const float n = std::sin(Radians(-degrees));
    return [=](glm::vec2 p) {
        const glm::vec2 d = p - pivot;
        return s(pivot + glm::vec2(c * d.x - n * d.y, n * d.x + c * d.y));
    };
}

}  // namespace shape

namespace paint {

glm::vec4 Rgb(unsigned hex, float alpha) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

Paint Solid(glm::vec4 colour) {
    return [=](glm::vec2) { return colour; };
}

Paint Vertical(float y0, glm::vec4 top, float y1, glm::vec4 bottom) {
    return [=](glm::vec2 p) {
        // Colours stay flat beyond both ends. y0 and y1 must differ, since their difference is the
        // divisor.
        const float t = std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
        return top + (bottom - top) * t;
    };
}

Paint Radial(glm::vec2 centre, float radius, glm::vec4 inner, glm::vec4 outer, float exponent) {
    return [=](glm::vec2 p) {
        // An exponent below 1 moves the change towards the centre: with 0.6, half the radius
        // already gives t = 0.66.
        const float t = std::pow(std::clamp(glm::length(p - centre) / radius, 0.0f, 1.0f), exponent);
        return inner + (outer - inner) * t;
    };
}

}  // namespace paint

}  // namespace assetgen
