#pragma once

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"

namespace eng {
class Camera;
}

// The main game's camera: one node per view; a view change parents the camera to that
// node and snaps or glides it there. The train views' nodes ride on the first train.
class CameraControl : public eng::Component {
public:
    enum class eViewType {
        None = -1,
        Top = 0,
        Quater = 1,
        CloseUp = 2,
        FirstPersion = 3,
        ThirdPersion = 4,
        MaxType = 5
    };
    enum class eMoveType { None = -1, AnimMove = 0, Update = 1 };
    enum class eMoveStatus { None = -1, Stop = 0, AnimMove = 1, UpdateMove = 2 };

    struct CameraData {
        eng::Vector3 _CameraPos{0, 0, 0};
        eng::Vector3 _CameraRot{0, 0, 0};
        eng::Quaternion _CameraQua{0, 0, 0, 0};
        eng::Vector3 _CameraScale{1, 1, 1};
    };
    struct TrainCameraNode {
        bool _SettingFlg = false;
        eng::Ref<eng::Transform> _CloseUpCamera;
        eng::Ref<eng::Transform> _FirstCamera;
        eng::Ref<eng::Transform> _ThirdCamera;
    };

    static constexpr const char* ObjectName = "CameraParent_Prefab";

    eng::Ref<eng::Camera> _MainCamera;
    eng::Ref<eng::Transform> _TopViewNode;
    eng::Ref<eng::Transform> _QuaterViewNode;
    eng::Ref<eng::Transform> _CloseUpCameraNode;
    eng::Ref<eng::Transform> _FirstPersonNode;
    eng::Ref<eng::Transform> _ThirdPersonNode;
    // The quarter view of a run: as close as the board fits between the controls, so every
    // train and goal stays in sight as large as they can be. Optional.
    eng::Ref<eng::Transform> _RunViewNode;
    TrainCameraNode _TrainCameraNode;
    eViewType _CurrentViewStatus = eViewType::None;
    eMoveStatus _CurrentMoveStatus = eMoveStatus::None;
    CameraData _StartMainCameraData;

    void InitSetting();
    // Dropped while a move runs unless forced.
    void CameraViewChange(eViewType setView, eMoveType setMoveType, float moveTime, bool ComplulFlg);
    void CameraNodeDataSetting(const TrainCameraNode& setData);
    void Reset();
    // While on, the quarter view is the run's (when there is a run node): set as the trains
    // leave, cleared by Reset.
    void SetRunView(bool on) { _RunViewFlg = on; }
    // A view change whose turn follows the same eased curve as its move, so that a board
    // framed at both ends stays framed on the way. Forced, like FocusOn.
    void GlideTo(eViewType view, float moveTime);
    bool IsRunView() const { return _RunViewFlg && _RunViewNode; }
    eng::Vector3 GetCameraPos(eViewType view) const;
    eng::Vector3 GetCameraRot(eViewType view) const;
    CameraData GetCameraData(eViewType view) const;
    void DebugSwitchCameraPos();
    // Eases the camera, turned as it is, towards `point` until it looks at it from
    // `distance` away (never further off than it is), over `moveTime` s of game time.
    // Takes the camera over like a forced view change; the view stays as it was named.
    void FocusOn(const eng::Vector3& point, float distance, float moveTime);

    void LateUpdate() override;

private:
    bool _RunViewFlg = false;
    eng::Transform* ViewNode(eViewType view) const;
    eng::Transform* CameraTransform() const;
    void StartViewChange(eViewType view, eMoveType moveType, float moveTime);
    eng::Routine CameraRotMove(eng::Quaternion from, eng::Quaternion to, float time);
    eng::Routine UpdateMoveRoutine(eng::Ref<eng::Transform> target);
    eng::Routine GlideRoutine(eng::Ref<eng::Transform> target, float moveTime);
    void ValuetoCameraPos(const eng::Vector3& value);
};
