/*
 * Paints signed-distance shapes into a float image and converts it to bytes. Fill accumulates
 * premultiplied colour, which makes blending a single weighted sum; ToRgba8 divides the alpha out
 * again and spreads colour into clear pixels. Call order matters, since a later Fill covers
 * earlier ones.
 */
#include "tools/sprites/lib/Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The shape gives a distance that is negative inside. With softness 1, a pixel centre
            // on the edge gets 0.5, one half a pixel inside gets 1 and one half a pixel outside
            // gets 0. Softness must not be zero.
            const float coverage = std::clamp(0.5f - shape(p) / softness, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            const glm::vec4 c = paint(p);
            const float a = c.a * coverage;
            glm::vec4& dst =
                pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            dst = glm::vec4(c.r * a, c.g * a, c.b * a, a) + dst * (1.0f - a);
        }
    }
}

void Canvas::Fill(const Shape& shape, glm::vec4 colour, float softness) {
    Fill(shape, paint::Solid(colour), softness);
}

std::vector<uint8_t> Canvas::ToRgba8() const {
    const size_t count = pixels_.size();
    std::vector<glm::vec3> colour(count);
    std::vector<uint8_t> known(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const glm::vec4& p = pixels_[i];
        // Avoids dividing by a vanishing alpha; anything below this rounds to 0 in the output.
        if (p.a > 1.0f / 512.0f) {
            colour[i] = glm::vec3(p) / p.a;
            known[i] = 1;
        }
    }
    // A few rounds of growing the painted area's colour outwards cover what bilinear
    // filtering and mip-mapping can reach.
    for (int round = 0; round < 8; ++round) {
        // Newly filled pixels go into a copy, so they become sources only in the next round.
        // Growth is thus one pixel per round in all directions, independent of scan order.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const size_t i =
                    static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
                if (known[i]) continue;
                glm::vec3 sum(0.0f);
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        const size_t j =
                            static_cast<size_t>(ny) * static_cast<size_t>(width_) + static_cast<size_t>(nx);
                        if (!known[j]) continue;
                        sum += colour[j];
                        ++n;
                    }
                }
                if (n > 0) {
                    colour[i] = sum / static_cast<float>(n);
                    next[i] = 1;
                }
            }
        }
        known = std::move(next);
    }
    std::vector<uint8_t> out(count * 4);
    for (size_t i = 0; i < count; ++i) {
        // Alpha comes from the original picture, so the spread colour stays invisible.
        const float a = pixels_[i].a;
        out[4 * i + 0] = ToByte(colour[i].r);
        out[4 * i + 1] = ToByte(colour[i].g);
        out[4 * i + 2] = ToByte(colour[i].b);
        out[4 * i + 3] = ToByte(a);
    }
    return out;
}

}  // namespace assetgen
