#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "src/drawing/DrawArea.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/drawing/DrawAreaTemplates.h"
#include "src/drawing/InputManager.h"
#include "tests/board/BoardTestKit.h"

namespace drawing_test {

// Runs the manager's per-frame step the way the phase machine does.
class ManagerDriver : public eng::Component {
public:
    eng::Ref<DrawAreaManager> manager;
    void Update() override {
        if (DrawAreaManager* m = manager.Get()) m->DrawAreaManagerUpdate();
    }
};

// A board with draw areas, the touch input, a perspective main camera looking at the
// board at a slant and a draw area manager driven every frame. Callbacks are recorded
// in `events`: 'h' hide the tutorial, 'N' three touches without a line.
class DrawingTest : public board_test::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        for (const char* file : {"DrawAnchor.json", "DrawAnchorArrow.json"}) {
            std::filesystem::copy_file(board_test::ShippedAssets() / "Anim" / file, dir / "Anim" / file);
        }
        DrawAreaTemplates::Register();
    }

    // Builds the board from the map and sets the drawing up as the game does.
    void Play(const std::string& mapText) {
        BuildStage(mapText);
        SetUpDrawing();
    }

    void SetUpDrawing() {
        input = eng::GameObject::Create("InputManager")->AddComponent<InputManager>();
        const eng::Vector3 first = board->GetData(0, 0)->transform()->position();
        const eng::Vector3 last =
            board->GetData(board->MapWidth() - 1, board->MapHeight() - 1)->transform()->position();
        centre = (first + last) * 0.5f;
        eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<eng::Camera>();
        cameraObject->transform()->SetPosition(centre + eng::Vector3(0, 150, -60));
        cameraObject->transform()->LookAt(centre);

        manager = eng::GameObject::Create("DrawAreaManager")->AddComponent<DrawAreaManager>();
        manager->m_cPanelParent = board->m_cPanelParent;
        manager->gameObject()->AddComponent<ManagerDriver>()->manager = manager;
        manager->InitSetting([this] { events += 'N'; }, [this] { events += 'h'; });
        manager->DrawAreaAnchorSetting(board->GetDrawAreaAnchorsArray());
        manager->AnchorSetting();
        Step(8);  // first frames, then the anchor set-up routines
    }

    DrawArea* Area(int index) const { return manager->m_cDrawAreas.at(index).Get(); }

    static AnchorData* Anchor(const DrawArea* area, const std::string& name) {
        for (const auto& ref : area->m_cAnchorsData) {
            if (ref && ref->Name() == name) return ref.Get();
        }
        return nullptr;
    }
    static eng::Vector3 At(const DrawArea* area, const std::string& name) {
        const AnchorData* anchor = Anchor(area, name);
        EXPECT_NE(anchor, nullptr) << name;
        return anchor ? anchor->Position() : eng::Vector3(0, 0, 0);
    }

    eng::Vector2 ScreenOf(const eng::Vector3& world) const {
        const eng::Vector3 screen = camera->WorldToScreenPoint(world);
        return eng::Vector2(screen.x, screen.y);
    }
    void Touch(eng::TouchPhase phase, const eng::Vector3& world) { TouchScreen(phase, ScreenOf(world)); }
    void TouchScreen(eng::TouchPhase phase, const eng::Vector2& screen) {
        eng::Input::InjectTouch(phase, screen);
        Step();
    }
    // Presses on `from`, slides to `to` in steps and lifts there.
    void Stroke(const eng::Vector3& from, const eng::Vector3& to, int steps = 12) {
        Touch(eng::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            Touch(eng::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps));
        }
        Touch(eng::TouchPhase::Ended, to);
    }
    void Tap(const eng::Vector3& world) {
        Touch(eng::TouchPhase::Began, world);
        Touch(eng::TouchPhase::Ended, world);
    }

    InputManager* input = nullptr;
    eng::Camera* camera = nullptr;
    DrawAreaManager* manager = nullptr;
    eng::Vector3 centre{0, 0, 0};
    std::string events;
};

}  // namespace drawing_test
