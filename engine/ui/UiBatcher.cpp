/*
 * Flattens canvas trees into sorted batches of quads. Build makes one batch for each enabled root,
 * and BuildBatch brings the layout up to date before reading any rectangle, then starts a Walker
 * at the root. The walk goes depth first, adding an object's own quads before those of its
 * children, so the quad order follows the hierarchy. Group effect and clip are handed down as
 * arguments, which keeps siblings from affecting one another.
 */
#include "engine/ui/UiBatcher.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// Inactive means unclipped, which differs from an active clip of zero size.
struct Clip {
    bool active = false;
    Rect rect;
};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give size 0 rather than a negative one: spans 0 to 10 and 20 to
    // 30 give x 20, width 0. Negative sizes are reserved for unclipped quads.
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct Walker {
    Matrix4 worldToCanvas{1.0f};  // world to batch space (origin at the canvas's bottom left)
    float pixelScale = 1.0f;
    UiDrawBatch* batch = nullptr;
    // Reused between graphics to save allocations. Its quads are copied out before the walk
    // descends, so recursion cannot overwrite them.
    std::vector<UiQuad> scratch;

    // Drops z, so an element tilted out of the canvas plane is projected flat onto it.
    Vector2 ToCanvas(const Matrix4& localToCanvas, const Vector2& p) const {
        const Vector4 v = localToCanvas * Vector4(p, 0, 1);
        return Vector2(v.x, v.y);
    }

    void Visit(const GameObject* go, const CanvasGroup::Effect& inherited, const Clip& clip) {
        // An inactive object ends the walk for its whole subtree, whereas a disabled graphic
        // leaves out just its own quads.
        if (!go->activeInHierarchy()) return;
        const CanvasGroup::Effect effect = CanvasGroup::Combine(inherited, go);
        const RectTransform* rt = go->GetComponent<RectTransform>();
        const Matrix4 localToCanvas = worldToCanvas * go->transform()->localToWorldMatrix();

        // Hiding the graphic and clipping are tracked apart, because a mask that is not shown must
        // still clip its children.
        bool hideOwnGraphic = false;
        bool clips = false;
        for (const Mask* m : go->GetComponents<Mask>()) {
            if (!m->enabled()) continue;
            clips = true;
            if (!m->showMaskGraphic()) hideOwnGraphic = true;
        }
        for (const RectMask2D* m : go->GetComponents<RectMask2D>())
            if (m->enabled()) clips = true;

        if (rt && !hideOwnGraphic) {
            for (const Graphic* g : go->GetComponents<Graphic>()) {
                if (!g->enabled()) continue;
                Graphic::DrawContext context;
                context.color = g->color() * g->tintColor();
                // Group alpha scales the graphic's own: 0.8 under a group at 0.5 draws at 0.4. At
                // zero the graphic is skipped before it builds any quads.
                context.color.a *= effect.alpha;
                context.pixelScale = pixelScale;
                if (context.color.a <= 0.0f) continue;
                scratch.clear();
                g->Populate(scratch, context);
                for (const UiQuad& q : scratch) {
                    UiDrawBatch::Quad out;
                    out.texture = q.texture;
                    for (int i = 0; i < 4; ++i) {
                        out.v[i].position = Vector3(ToCanvas(localToCanvas, q.position[i]), 0.0f);
                        out.v[i].uv = q.uv[i];
                        out.v[i].color = q.color;
                    }
                    // The clip here comes from the ancestors, so a mask does not cut its own
                    // graphic. Width and height of -1 mark a quad as unclipped.
                    out.clip = clip.active
                                   ? Vector4(clip.rect.x, clip.rect.y, clip.rect.width, clip.rect.height)
                                   : Vector4(0, 0, -1, -1);
                    batch->quads.push_back(out);
                }
            }
        }

        Clip childClip = clip;
        if (clips && rt) {
            const Rect r = rt->rect();
            // Starts inverted so the first corner sets both ends. All four corners are needed
            // because the element may be rotated; the clip is their bounding box, so a 10 by 10
            // square turned 45 degrees clips to about 14.1 by 14.1.
            Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
            for (const Vector2& c :
                 {r.min(), Vector2(r.xMax(), r.yMin()), r.max(), Vector2(r.xMin(), r.yMax())}) {
                const Vector2 p = ToCanvas(localToCanvas, c);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            const Rect box{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            // Nested masks can narrow the area but not widen it.
            childClip.rect = clip.active ? Intersect(clip.rect, box) : box;
            childClip.active = true;
        }
        for (const Transform* child : go->transform()->children())
            Visit(child->gameObject(), effect, childClip);
    }
};

int ModeRank(UiDrawBatch::Mode m) { return m == UiDrawBatch::Mode::ScreenOverlay ? 1 : 0; }

}  // namespace

UiDrawBatch UiBatcher::BuildBatch(const Canvas& root) {
    UiDrawBatch batch;
    const RectTransform* rt = root.rectTransform();
    if (!rt) return batch;
    rt->UpdateLayoutTree();
    const Rect r = rt->rect();
    const Transform* t = root.transform();
    batch.sortingOrder = root.sortingOrder();
    batch.layer = root.gameObject()->layer();
    batch.canvasSize = r.size();
    // Moves the origin to the rectangle's lower corner: for an 800 by 600 canvas with a centred
    // pivot, batch point (0, 0) is local (-400, -300).
    const Matrix4 canvasToWorld =
        t->localToWorldMatrix() * glm::translate(Matrix4(1.0f), Vector3(r.min(), 0.0f));
    batch.canvasToWorld = canvasToWorld;
    switch (root.renderMode()) {
        case Canvas::RenderMode::ScreenSpaceOverlay:
            batch.mode = UiDrawBatch::Mode::ScreenOverlay;
            break;
        case Canvas::RenderMode::ScreenSpaceCamera:
            // Falls back to overlay when the canvas reports that it does not use a camera.
            batch.mode =
                root.usesCamera() ? UiDrawBatch::Mode::ScreenCamera : UiDrawBatch::Mode::ScreenOverlay;
            batch.camera = root.worldCamera();
            break;
        case Canvas::RenderMode::WorldSpace:
            batch.mode = UiDrawBatch::Mode::World;
            batch.camera = root.worldCamera();
            break;
    }
    Walker walker;
    walker.worldToCanvas = glm::inverse(canvasToWorld);
    walker.batch = &batch;
    // World units have no fixed relation to screen pixels, so a world canvas uses 1; text picks
    // its raster size from this scale.
    walker.pixelScale = root.renderMode() == Canvas::RenderMode::WorldSpace ? 1.0f : root.scaleFactor();
    const Transform* parent = t->parent();
    // Groups above the canvas still apply to it, so the walk starts with the effect at the parent
    // instead of a neutral one.
    const CanvasGroup::Effect inherited =
        parent ? CanvasGroup::EffectAt(parent->gameObject()) : CanvasGroup::Effect{};
    walker.Visit(root.gameObject(), inherited, Clip{});
    return batch;
}

void UiBatcher::Build(const std::vector<Canvas*>& roots, UiDrawList& out) {
    out.batches.clear();
    std::vector<std::pair<size_t, UiDrawBatch>> built;
    for (size_t i = 0; i < roots.size(); ++i) {
        if (!roots[i] || !roots[i]->isActiveAndEnabled()) continue;
        built.emplace_back(i, BuildBatch(*roots[i]));
    }
    // Overlay batches go after the others whatever their sorting order, then lower orders come
    // first. The sort is stable, so ties keep the order of roots.
    std::stable_sort(built.begin(), built.end(), [](const auto& a, const auto& b) {
        if (ModeRank(a.second.mode) != ModeRank(b.second.mode))
            return ModeRank(a.second.mode) < ModeRank(b.second.mode);
        return a.second.sortingOrder < b.second.sortingOrder;
    });
    for (auto& [index, batch] : built) out.batches.push_back(std::move(batch));
}

}  // namespace eng
