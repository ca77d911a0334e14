#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "src/board/DrawAreaAnchor.h"
#include "src/drawing/AnchorData.h"
#include "src/drawing/DrawArea.h"

// Turns the finger into drawing: casts a ray from the main camera through the touch
// onto the board's tiles, starts a line on an anchor of a draw area, feeds it the
// finger's path and ends it on release. Counts touches that started no line for the
// tutorial, and reports when every draw area is connected.
class DrawAreaManager : public eng::Component {
public:
    static constexpr float _RECORD_DISTANCE = 0.4f;
    static constexpr int _NO_TOUCH_MAX_NUM = 3;

    // Scene wiring; what InitSetting finds missing it makes itself.
    eng::Ref<eng::Transform> m_cPanelParent;
    std::shared_ptr<eng::Material> _DrawLineMtr;
    eng::Vector4 _DrawAreaLineColor{1.0f, 0.93f, 0.55f, 1.0f};
    float _DrawLineSize = 1.2f;
    std::vector<std::shared_ptr<eng::RenderTexture>> _RenderTexArray;
    std::vector<std::shared_ptr<eng::Material>> _matRenderTexLineArray;

    std::vector<eng::Ref<DrawArea>> m_cDrawAreas;
    eng::Ref<DrawArea> m_cCurrentDrawArea;
    eng::Vector3 m_vPrevPos{0, 0, 0};
    int m_iLayerMaskPanel = 0;
    bool m_bIsSetup = false;
    bool _AllConnectFlag = false;
    float _RAYCAST_DISTANCE = 200.0f;
    // Hooks of the tutorial: three touches without a line, and "hide it".
    std::function<void()> _NoResponseTouchOperation;
    std::function<void()> _HideTutorial;
    int _NoResponceTouchNum = 0;
    bool _IsAnchorTouch = false;
    // Set while the hint draws: the finger draws nothing.
    bool _InputLockFlg = false;

    // Takes the main camera's far clip as the ray length.
    void Start() override;
    // A line in progress ends at its last point when the app goes to the background.
    void OnApplicationPause(bool paused) override;

    // Once, after the board is built (m_cPanelParent set): finds the draw areas in board
    // order, gives each its texture and plane material, stores the two callbacks.
    void InitSetting(std::function<void()> noResponseTouch, std::function<void()> hideTutorial);
    // Once all tiles are set up: line colour and width, and mask i to draw area i.
    void DrawAreaAnchorSetting(const std::vector<DrawAreaAnchor>& masks);
    // At set-up and after every Reset: starts every area's anchor set-up routine here.
    void AnchorSetting();
    // Every frame, in every phase: the touch handling. Does nothing before InitSetting
    // and once every area is connected (until Reset).
    void DrawAreaManagerUpdate();
    // True when every draw area is connected (then all drawing input stops); false on a
    // board without draw areas.
    bool IsAllConnect();
    // The same test without stopping the input.
    bool AreAllConnected() const;
    // True when a finger is down and its ray hits a draw area's collider.
    bool IsTouchDrawArea() const;
    // A new attempt: hides the tutorial, clears every line and accepts input again.
    void Reset();
    // A new attempt on the lines drawn: hides the tutorial, keeps every finished line
    // (each can still be tapped away), unlocks the areas and accepts input again.
    void KeepLinesReset();
    void AllAnchorPlayAnim(AnchorData::eAnimType type);
    void ConspicuousPlayAnim();
    void TouchOperationAppeal();

    // The draw area whose hit collider this is, or null.
    DrawArea* GetDrawArea(const eng::Collider* collider) const;

private:
    bool RayHit(eng::RaycastHit& hit) const;
    void ShowTutorialSystem();
    void EndDrawing();
    void AddMissingHitColliders();
    void BuildConneCollisions();
    eng::Routine RemoveConneCollisionsRoutine();

    eng::Ref<eng::GameObject> conneCollisionRoot_;
    // A finger that went down on a draw area away from its anchors.
    eng::Ref<DrawArea> tapArea_;
    eng::Vector3 tapPos_{0, 0, 0};
    bool tapCandidate_ = false;
    bool conneCollisionBuilt_ = false;
};
