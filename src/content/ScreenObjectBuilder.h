#pragma once

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "src/shell/CameraRatioSetting.h"

class ScreenBandManager;
class ScreenCapture;
class ScreenOutManager;

// Builds the screen adaptation's objects with their components wired, ready to sit
// under the persistent start-up object (`parent`; null: a new root in the active scene).
class ScreenObjectBuilder {
public:
    static constexpr int kBandSortingOrder = 100;
    static constexpr int kScreenOutSortingOrder = 500;
    static constexpr float kBandLineSize = 4.0f;

    // "ScreenBandManager" with the overlay canvases "TBCanvas" (matches width, so it
    // grows on tall screens) and "LRCanvas" (matches height, grows on wide ones). Each
    // band is an Image lying outside the main canvas's design area and has "Line" as its
    // first child at its inner edge. Takes the main canvas's reference resolution.
    static ScreenBandManager* BuildScreenBandManager(eng::Canvas* mainCanvas,
                                                     eng::Transform* parent = nullptr);
    // "ScreenOut": a full-size CanvasGroup driven by the "Anim/ScreenOut" animator, with
    // a dark "Image" child that is active only while the overlay is up or moving. Without
    // a parent it gets an overlay canvas of its own above the game.
    static ScreenOutManager* BuildScreenOutOverlay(eng::Transform* parent = nullptr);
    // "CameraRatioSetting" with its "AspectScreenSetting" child.
    static CameraRatioSetting* BuildCameraRatioSetting(
        CameraRatioSetting::TUNINGMODE mode = CameraRatioSetting::TUNINGMODE::AspectFix,
        CameraRatioSetting::SCREENMATCHMODE match = CameraRatioSetting::SCREENMATCHMODE::Width,
        eng::Transform* parent = nullptr);
    // "ScreenCapture" with a disabled "CaptureCamera" child on the "NotTuning Camera"
    // layer, so it draws only when a capture asks for it and no fitting touches it.
    static ScreenCapture* BuildScreenCapture(eng::Transform* parent = nullptr);
};
