#pragma once

#include "engine/core/GameObject.h"

namespace eng {

class Camera;
class ParticleSystem;

// Handles to the objects of the render demo scene.
struct RenderDemoObjects {
    Camera* camera = nullptr;
    GameObject* ground = nullptr;
    GameObject* redBox = nullptr;
    GameObject* orangeBox = nullptr;
    GameObject* cylinder = nullptr;
    GameObject* sphere = nullptr;
    GameObject* rails = nullptr;
    GameObject* line = nullptr;
    GameObject* sprite = nullptr;
    ParticleSystem* particles = nullptr;
};

// Builds a small lit scene in the active scene: a main camera at (0, 10, -10) looking at
// the origin, a ground plane, boxes, a cylinder, a sphere, an extruded pair of rails, a
// line, a sprite and a looping particle system. Used by the app's demo mode, tests and
// the render benchmark.
RenderDemoObjects BuildRenderDemoScene();

}  // namespace eng
