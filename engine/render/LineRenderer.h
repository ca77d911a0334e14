#pragma once

#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace eng {

// A polyline drawn as a strip of quads whose width and colour run from the start to
// the end values along its length. Never lit; blended when a colour is translucent.
class LineRenderer : public Renderer {
public:
    enum class Alignment {
        View,        // the strip turns to face the camera
        TransformZ,  // the strip lies flat, facing the object's z axis
    };

    enum class TextureMode {
        Stretch,  // u runs 0..1 over the whole line
        Tile,     // u grows by 1 every line width along the line (a repeating texture)
    };

    LineRenderer() : Renderer(Kind::Line) {}

    bool useWorldSpace = true;  // false: positions are in the object's space
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Vector4 startColor{1, 1, 1, 1};
    Vector4 endColor{1, 1, 1, 1};
    Alignment alignment = Alignment::View;
    TextureMode textureMode = TextureMode::Stretch;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with copies of the last point (or the origin), or cuts the tail.
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& position);  // ignored out of range
    Vector3 GetPosition(int index) const;                  // origin out of range
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }

    std::vector<Vector3> WorldPositions() const;
    Bounds bounds() const override;
    // The strip in world space as seen from `cameraPosition`; nothing for fewer than two points.
    void AppendStrip(const Vector3& cameraPosition, std::vector<DrawVertex>& vertices,
                     std::vector<uint32_t>& indices) const;

private:
    std::vector<Vector3> positions_;
};

}  // namespace eng
