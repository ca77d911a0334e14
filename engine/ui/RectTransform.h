#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Canvas;
class GameObject;

// An axis-aligned rectangle: position of its lower left corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

// The UI layout of an object, kept beside its Transform: anchors in the parent's
// rectangle, a pivot, an anchored position and a size delta. It owns the
// Transform's local x and y (z, rotation and scale stay free): a change to the
// local position made through the Transform is taken over as a new anchored
// position, and a change of the parent's rectangle moves the object as its
// anchors say. Adding one starts the object at anchored position (0, 0).
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // The object's RectTransform, added when it has none (null for no object).
    static RectTransform* Of(GameObject* go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    // The pivot's offset from the anchor reference point (the anchor rectangle
    // sampled at the pivot), in the parent's units.
    Vector2 anchoredPosition() const;
    // The size minus the size of the anchor rectangle.
    Vector2 sizeDelta() const { return sizeDelta_; }
    // Lower left and upper right corners relative to the anchors' corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Makes the size along one axis `size`, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches the object over the whole parent rectangle (anchors 0..1, no offsets).
    void StretchToParent();

    // The rectangle in the object's own local space (origin at the pivot).
    Rect rect() const;
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // World position of the pivot, with the layout brought up to date first.
    Vector3 GetWorldPosition() const;

    // The parent's RectTransform, or null when the parent has none (or no parent).
    RectTransform* parentRect() const;
    // The canvas that drives this object's rectangle when it is a root canvas.
    Canvas* drivingCanvas() const { return drivingCanvas_; }

    // Brings this object and its ancestors up to date (parent rectangles first).
    // Every getter that depends on the parent calls it; cheap when nothing changed.
    void EnsureLayout() const;
    // Brings this object and every descendant up to date, top down.
    void UpdateLayoutTree() const;

    // Internal: a root canvas sets the rectangle it drives.
    void SetDrivingCanvas(Canvas* canvas) { drivingCanvas_ = canvas; }
    void ApplyDriven(const Vector2& size) const;

private:
    void SyncSelf() const;  // parent must be up to date
    Vector2 ParentAnchorReference(const Rect& parentRect) const;
    Rect ParentRectNoSync() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};

    // Layout state: what was last computed and written to the Transform.
    mutable Vector2 anchoredPosition_{0, 0};
    mutable Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    mutable Vector2 lastWritten_{0, 0};
    mutable bool written_ = false;
    Canvas* drivingCanvas_ = nullptr;
};

}  // namespace eng
