#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Texture;
class Camera;

struct UiVertex {
    Vector3 position;  // canvas space: pixels of the canvas, y up, origin bottom left
    Vector2 uv;        // (0, 0) the bottom-left corner of the image, as Sprite::UvRect gives
    Vector4 color;
};

// One canvas's widgets as textured quads in drawing order (four vertices each).
// The UI fills it; the renderer draws it after the 3D cameras (screen overlay) or
// through the canvas's camera (screen camera and world canvases).
struct UiDrawBatch {
    enum class Mode { ScreenOverlay, ScreenCamera, World };
    Mode mode = Mode::ScreenOverlay;
    int sortingOrder = 0;
    const Camera* camera = nullptr;  // ScreenCamera / World
    Matrix4 canvasToWorld{1.0f};     // ScreenCamera / World: canvas space to world
    Vector2 canvasSize{720, 1280};   // in canvas pixels
    int layer = 5;                   // for the camera's culling mask
    struct Quad {
        const Texture* texture;  // null: plain colour
        UiVertex v[4];           // bottom left, bottom right, top right, top left
        Vector4 clip;            // x, y, w, h in canvas pixels; w < 0: none
    };
    std::vector<Quad> quads;
};

// Every batch of one frame; the UI system clears and refills it before rendering and
// hands it over with RenderSystem::SetUiDrawList.
struct UiDrawList {
    std::vector<UiDrawBatch> batches;
};

}  // namespace eng
