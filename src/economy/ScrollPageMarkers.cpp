/*
 * Each frame asks the scroll view which page is nearest to its position and, only when that page
 * has changed, recolours and rescales all the markers.
 */
#include "src/economy/ScrollPageMarkers.h"

#include "engine/ui/Image.h"
#include "src/economy/ScrollRectControl.h"

namespace {

const eng::Vector4 kLit{1, 1, 1, 1};
const eng::Vector4 kUnlit{1, 1, 1, 0.4f};

}  // namespace

void ScrollPageMarkers::LateUpdate() {
    ScrollRectControl* view = _ScrollRectControl.Get();
    if (!view) return;
    const int page = view->NearestPage(view->horizontalNormalizedPosition());
    // NearestPage never returns less than 0, so the initial -1 makes the first frame with a view
    // light a marker.
    if (page == litPage_) return;
    litPage_ = page;
    const auto& markers = transform()->children();
    for (size_t i = 0; i < markers.size(); ++i) {
        eng::GameObject* marker = markers[i]->gameObject();
        if (auto* image = marker->GetComponent<eng::Image>())
            image->SetColor(static_cast<int>(i) == page ? kLit : kUnlit);
        // On page 1 of three, the scales become 1, 1.35 and 1.
        const float scale = static_cast<int>(i) == page ? 1.35f : 1.0f;
        marker->transform()->SetLocalScale(eng::Vector3(scale, scale, 1));
    }
}
