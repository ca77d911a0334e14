/*
 * Each Update sets the node's world position from the parent's x and z, ignoring its height, and
 * subtracts the parent's local angles from those Awake saved.
 */
#include "src/presentation/TrainCloseUpCamera.h"

void TrainCloseUpCamera::Awake() {
    _StartLocalAng = transform()->localEulerAngles();
    _DiffCameraPos = eng::Vector3(kOffsetX, kHeight, kOffsetZ);
    transform()->SetLocalPosition(_DiffCameraPos);
}

void TrainCloseUpCamera::Update() {
    const eng::Transform* parent = _ParentTrs.Get();
    if (!parent) return;
    const eng::Vector3 at = parent->position();
    transform()->SetPosition(eng::Vector3(at.x + kOffsetX, kHeight, at.z + kOffsetZ));
    transform()->SetLocalEulerAngles(_StartLocalAng - parent->localEulerAngles());
}
