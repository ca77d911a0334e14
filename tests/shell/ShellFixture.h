#pragma once

#include <functional>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace shell_test {

// A headless engine whose screen a test may resize; the design size comes back after.
class ShellTest : public test::EngineTest {
protected:
    void TearDown() override {
        test::EngineTest::TearDown();
        SetScreen(720, 1280);
    }
    // The whole screen is safe unless a test says otherwise.
    static void SetScreen(int width, int height) {
        eng::Screen::SetSize(width, height);
        eng::Screen::SetSafeArea(eng::Vector4(0, 0, width, height));
    }
    static eng::Camera* MakeCamera(const std::string& name, int layer = 0, int cullingMask = -1) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->SetLayer(layer);
        auto* camera = go->AddComponent<eng::Camera>();
        camera->cullingMask = cullingMask;
        return camera;
    }
    // Frames stepped until `done` holds (checked after each frame), or -1 after `limit`.
    int StepUntil(const std::function<bool()>& done, int limit = 120) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (done()) return frame;
        }
        return -1;
    }
};

}  // namespace shell_test
