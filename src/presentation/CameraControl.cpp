/*
 * Moves the main camera between view nodes by parenting it to a node and then snapping it there,
 * easing it over, or copying the node's pose each frame. InitSetting has to run before a snap,
 * because a snap restores the local position recorded there. _CurrentMoveStatus is shared by the
 * entry points, routines and tween callbacks: it decides whether an unforced change is accepted,
 * and the routines test it to notice that another move has begun. Once CameraNodeDataSetting has
 * supplied the train's transforms, LateUpdate carries the three train view nodes along, and a
 * camera parented to one follows.
 */
#include "src/presentation/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace {

// Normalised linear interpolation along the shorter arc.
eng::Quaternion Nlerp(const eng::Quaternion& a, eng::Quaternion b, float t) {
    // q and -q are the same rotation, so flipping b picks the shorter way round. Without it, b =
    // -a at t = 0.5 would sum to zero, which cannot be normalised.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}

// Copies the world pose, so the two may have different parents. Scale is left alone, and a missing
// end leaves the target where it was.
void CopyPose(eng::Transform* to, const eng::Transform* from) {
    if (!to || !from) return;
    to->SetPosition(from->position());
    to->SetRotation(from->rotation());
}

}  // namespace

// Looked up afresh on each call, so a routine that resumes after a wait gets null rather than a
// stale pointer when the camera has gone.
eng::Transform* CameraControl::CameraTransform() const {
    eng::Camera* camera = _MainCamera.Get();
    return camera ? camera->transform() : nullptr;
}

// Null for None, MaxType or an unset node; callers take that as nothing to move to.
eng::Transform* CameraControl::ViewNode(eViewType view) const {
    switch (view) {
        case eViewType::Top:
            return _TopViewNode.Get();
        case eViewType::Quater:
            return IsRunView() ? _RunViewNode.Get() : _QuaterViewNode.Get();
        case eViewType::CloseUp:
            return _CloseUpCameraNode.Get();
        case eViewType::FirstPersion:
            return _FirstPersonNode.Get();
        case eViewType::ThirdPersion:
            return _ThirdPersonNode.Get();
        default:
            return nullptr;
    }
}

// Records the camera's local pose relative to its parent at this moment. Snaps later apply the
// recorded position under whichever node is the parent then.
void CameraControl::InitSetting() {
    _StartMainCameraData = CameraData{};
    if (eng::Transform* camera = CameraTransform()) {
        _StartMainCameraData._CameraPos = camera->localPosition();
        _StartMainCameraData._CameraQua = camera->localRotation();
        _StartMainCameraData._CameraScale = camera->localScale();
    }
    _CurrentMoveStatus = eMoveStatus::Stop;
}

void CameraControl::LateUpdate() {
    if (!_TrainCameraNode._SettingFlg) return;
    CopyPose(_CloseUpCameraNode.Get(), _TrainCameraNode._CloseUpCamera.Get());
    CopyPose(_FirstPersonNode.Get(), _TrainCameraNode._FirstCamera.Get());
    CopyPose(_ThirdPersonNode.Get(), _TrainCameraNode._ThirdCamera.Get());
}

// An UpdateMove has no end of its own, so leaving it takes a forced change, Reset, GlideTo or
// FocusOn. A dropped request leaves _CurrentViewStatus as it was too.
void CameraControl::CameraViewChange(eViewType setView, eMoveType setMoveType, float moveTime,
                                     bool ComplulFlg) {
    if (!ComplulFlg && _CurrentMoveStatus != eMoveStatus::None && _CurrentMoveStatus != eMoveStatus::Stop)
        return;
    _CurrentViewStatus = setView;
    StartViewChange(setView, setMoveType, moveTime);
}

void CameraControl::StartViewChange(eViewType view, eMoveType moveType, float moveTime) {
    // The close-up starts out facing as the plain quarter view does, even during a run view. With
    // the train's close-up transform set, LateUpdate then replaces this rotation.
    if (view == eViewType::CloseUp && _CloseUpCameraNode && _QuaterViewNode) {
        _CloseUpCameraNode->SetRotation(_QuaterViewNode->rotation());
    }
    eng::Transform* target = ViewNode(view);
    eng::Transform* camera = CameraTransform();
    if (!target || !camera) return;
    // Parenting comes first because the positions set below are local: from here on, local zero is
    // the node itself.
    camera->SetParent(target, true);

    if (moveType == eMoveType::Update) {
        _CurrentMoveStatus = eMoveStatus::UpdateMove;
        StartRoutine(UpdateMoveRoutine(target));
    } else if (moveType == eMoveType::AnimMove && moveTime > 0.0f) {
        _CurrentMoveStatus = eMoveStatus::AnimMove;
        eng::Ref<CameraControl> self(this);
        // The move takes 95% of the time and the turn all of it: for moveTime = 2 the position
        // arrives after 1.9 s and the rotation after 2 s. It is therefore CameraRotMove, the later
        // of the two, that sets the status to Stop.
        eng::Tween::Vector3To(this, camera->localPosition(), eng::Vector3(0, 0, 0), 0.95f * moveTime,
                              [self](const eng::Vector3& v) {
                                  if (self) self->ValuetoCameraPos(v);
                              });
        StartRoutine(CameraRotMove(camera->rotation(), target->rotation(), moveTime));
    } else if (moveType == eMoveType::AnimMove) {
        _CurrentMoveStatus = eMoveStatus::Stop;
        camera->SetLocalPosition(_StartMainCameraData._CameraPos);
        camera->SetRotation(target->rotation());
    } else {
        _CurrentMoveStatus = eMoveStatus::Stop;
        camera->SetLocalPosition(_StartMainCameraData._CameraPos);
        camera->SetLocalEulerAngles(eng::Vector3(0, 0, 0));
    }
}

void CameraControl::ValuetoCameraPos(const eng::Vector3& value) {
    if (eng::Transform* camera = CameraTransform()) camera->SetLocalPosition(value);
}

// Turns the camera from one fixed world rotation to another, with v as the share done. For time =
// 0.5 the rate is 2, so a frame of 0.1 s adds 0.2. The end rotation was read at the start and does
// not follow a node that turns meanwhile.
eng::Routine CameraControl::CameraRotMove(eng::Quaternion from, eng::Quaternion to, float time) {
    float v = 0.0f;
    float rate = 0.0f;
    bool instant = time == 0.0f;  // an unbounded rate: the turn completes on the first step
    if (time > 0.0f) {
        rate = 1.0f / time;
    } else if (time < 0.0f) {
        v = 1.0f;
        rate = 1.0f;
        if (eng::Transform* camera = CameraTransform()) camera->SetRotation(Nlerp(from, to, 1.0f));
    }
    while (v < 1.0f) {
        v = instant ? 1.0f : std::min(v + rate * eng::Time::DeltaTime(), 1.0f);
        if (eng::Transform* camera = CameraTransform()) camera->SetRotation(Nlerp(from, to, v));
        // Tested after the rotation is written, so this step has already overwritten the snap's
        // facing. Zero local angles line the camera up with its parent node again.
        if (_CurrentMoveStatus == eMoveStatus::Stop) {
            // A forced change has taken the camera over meanwhile.
            if (eng::Transform* camera = CameraTransform())
                camera->SetLocalEulerAngles(eng::Vector3(0, 0, 0));
            co_return;
        }
        co_await eng::NextFrame{};
    }
    _CurrentMoveStatus = eMoveStatus::Stop;
    co_await eng::NextFrame{};
}

// Follows the target for as long as the status stays UpdateMove. A target that disappears leaves
// the camera standing but does not end the loop.
eng::Routine CameraControl::UpdateMoveRoutine(eng::Ref<eng::Transform> target) {
    while (_CurrentMoveStatus == eMoveStatus::UpdateMove) {
        CopyPose(CameraTransform(), target.Get());
        co_await eng::NextFrame{};
    }
    _CurrentMoveStatus = eMoveStatus::Stop;
    co_await eng::NextFrame{};
}

// Skips the status check, so it takes over from a running move. The status must be AnimMove before
// the routine starts, since the routine gives up on any other value.
void CameraControl::GlideTo(eViewType view, float moveTime) {
    eng::Transform* target = ViewNode(view);
    if (!target || !CameraTransform()) return;
    _CurrentViewStatus = view;
    _CurrentMoveStatus = eMoveStatus::AnimMove;
    StartRoutine(GlideRoutine(target, moveTime));
}

eng::Routine CameraControl::GlideRoutine(eng::Ref<eng::Transform> target, float moveTime) {
    eng::Transform* camera = CameraTransform();
    if (!camera || !target) co_return;
    // Both ends look down at the board: the glide turns about the point each looks at,
    // so what is framed at both ends stays framed on the way.
    struct Aim {
        eng::Vector3 at;
        float distance = 0.0f;
    };
    // Finds where the line of sight meets the plane y = 0. From height 10 with forward.y = -0.5,
    // down is 20, and 10 - 20 * 0.5 = 0. A level or upward view never meets it ahead, so the
    // distance is 0 and the aim is the camera's own position; the threshold also keeps the divisor
    // away from zero.
    const auto aimOf = [](const eng::Vector3& position, const eng::Vector3& forward) {
        const float down = forward.y < -1e-3f ? -position.y / forward.y : 0.0f;
        return Aim{position + forward * down, down};
    };
    const eng::Quaternion turnFrom = camera->rotation();
    const Aim from = aimOf(camera->position(), camera->forward());
    camera->SetParent(target.Get(), true);
    float elapsed = 0.0f;
    while (elapsed < moveTime) {
        co_await eng::NextFrame{};
        camera = CameraTransform();
        // The camera or node may have gone during the wait, or a move with another status begun.
        // Leaving without writing the status keeps the newer move's value.
        if (!camera || !target || _CurrentMoveStatus != eMoveStatus::AnimMove) co_return;
        elapsed += eng::Time::DeltaTime();
        // The glide's exponential ease-out, reaching the end exactly at moveTime.
        const float t = std::min(elapsed / moveTime, 1.0f);
        // At t = 0.5 this is 0.96875 / 0.99902, about 0.97, so nearly all the way is covered in
        // the first half. Without the divisor, t = 1 would give only 0.99902.
        const float eased = (1.0f - std::pow(2.0f, -10.0f * t)) / (1.0f - std::pow(2.0f, -10.0f));
        // Worked out anew each frame, so the glide still ends on a node that moves.
        const Aim to = aimOf(target->position(), target->forward());
        const eng::Quaternion turn = Nlerp(turnFrom, target->rotation(), eased);
        const eng::Vector3 at = glm::mix(from.at, to.at, eased);
        const float distance = from.distance + (to.distance - from.distance) * eased;
        camera->SetRotation(turn);
        // Steps back from the aim point along the new facing. At eased = 1 this gives the node's
        // own position.
        camera->SetPosition(at - (turn * eng::Vector3(0, 0, 1)) * distance);
    }
    if (camera) camera->SetLocalPosition(eng::Vector3(0, 0, 0));
    _CurrentMoveStatus = eMoveStatus::Stop;
}

// Calls StartViewChange directly, so a running move cannot block it. Lowering _SettingFlg stops
// the train view nodes from following until CameraNodeDataSetting is called again.
void CameraControl::Reset() {
    _RunViewFlg = false;
    _CurrentViewStatus = eViewType::Top;
    StartViewChange(eViewType::Top, eMoveType::None, 0.0f);
    _TrainCameraNode._SettingFlg = false;
}

// The flag inside setData is ignored; calling this is what switches the following on.
void CameraControl::CameraNodeDataSetting(const TrainCameraNode& setData) {
    _TrainCameraNode._CloseUpCamera = setData._CloseUpCamera;
    _TrainCameraNode._FirstCamera = setData._FirstCamera;
    _TrainCameraNode._ThirdCamera = setData._ThirdCamera;
    _TrainCameraNode._SettingFlg = true;
}

// A plain sum of two local positions, with the node's rotation and scale not applied. Zero also
// stands for a missing node or camera.
eng::Vector3 CameraControl::GetCameraPos(eViewType view) const {
    const eng::Transform* node = ViewNode(view);
    const eng::Transform* camera = CameraTransform();
    if (!node || !camera) return eng::Vector3(0, 0, 0);
    return camera->localPosition() + node->localPosition();
}

// The view only decides whether there is an answer: Top and Quater both give the camera's present
// angles.
eng::Vector3 CameraControl::GetCameraRot(eViewType view) const {
    const eng::Transform* camera = CameraTransform();
    if ((view != eViewType::Top && view != eViewType::Quater) || !camera) return eng::Vector3(0, 0, 0);
    return camera->eulerAngles();
}

CameraControl::CameraData CameraControl::GetCameraData(eViewType view) const {
    CameraData data;
    data._CameraPos = GetCameraPos(view);
    data._CameraRot = GetCameraRot(view);
    // All zeros is not a rotation; the orientation is in _CameraRot.
    data._CameraQua = eng::Quaternion(0, 0, 0, 0);
    if (const eng::Transform* camera = CameraTransform()) data._CameraScale = camera->localScale();
    return data;
}

void CameraControl::FocusOn(const eng::Vector3& point, float distance, float moveTime) {
    eng::Transform* camera = CameraTransform();
    if (!camera) return;
    const eng::Vector3 from = camera->position();
    const eng::Vector3 forward = camera->forward();
    const float along = glm::dot(point - from, forward);
    // With distance 20, a point 50 ahead is viewed from 20 away. One 12 ahead keeps its 12, so the
    // camera only shifts sideways and never backs off. A point behind the camera counts as 0, and
    // the camera ends on the point itself.
    const eng::Vector3 to = point - forward * std::min(distance, std::max(along, 0.0f));
    _CurrentMoveStatus = eMoveStatus::AnimMove;
    eng::Ref<CameraControl> self(this);
    eng::Tween::Vector3To(
        this, from, to, std::max(moveTime, 0.0f),
        [self](const eng::Vector3& v) {
            if (eng::Transform* cam = self ? self->CameraTransform() : nullptr) cam->SetPosition(v);
        },
        [self] {
            if (self) self->_CurrentMoveStatus = eMoveStatus::Stop;
        });
}

void CameraControl::DebugSwitchCameraPos() {
    eng::Transform* camera = CameraTransform();
    if (!camera) return;
    camera->SetPosition(eng::Vector3(-7.5f, 125.0f, -37.0f));
    camera->SetEulerAngles(eng::Vector3(90, 0, 0));
}
