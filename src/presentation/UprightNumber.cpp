#include "src/presentation/UprightNumber.h"

#include <cmath>

#include "engine/render/Camera.h"

void UprightNumber::LateUpdate() {
    float yaw = 0.0f;
    if (eng::Camera* camera = eng::Camera::main()) {
        // The camera's up on the ground is where "up" lies on the screen; a camera that
        // looks level has none, and its forward stands in.
        const eng::Transform* view = camera->transform();
        eng::Vector3 flat(view->up().x, 0.0f, view->up().z);
        if (glm::length(flat) < 1e-3f) flat = eng::Vector3(view->forward().x, 0.0f, view->forward().z);
        if (glm::length(flat) >= 1e-3f) yaw = glm::degrees(std::atan2(flat.x, flat.z));
    }
    transform()->SetRotation(eng::Quaternion(glm::radians(eng::Vector3(0.0f, yaw, 0.0f))) *
                             eng::Quat(1, 0, 0, 1));
}
