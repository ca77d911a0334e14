/*
 * Points the object at the camera's position in LateUpdate. Start takes the main camera, replacing
 * one set earlier, so SetMainCameraInstance has a lasting effect only after Start.
 */
#include "src/presentation/BillBoardSystem.h"

#include "engine/render/Camera.h"

void BillBoardSystem::Start() { _MainCamera = eng::Camera::main(); }

void BillBoardSystem::LateUpdate() {
    eng::Camera* camera = _MainCamera.Get();
    if (!camera) {
        eng::Log::Error("カメラがアタッチされていません。");
        return;
    }
    transform()->LookAt(camera->transform()->position());
}

void BillBoardSystem::SetMainCameraInstance(eng::Camera* camera) { _MainCamera = camera; }
