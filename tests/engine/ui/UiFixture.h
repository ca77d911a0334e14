#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace test {

// Headless engine with a 720 x 1280 screen restored after each test, plus helpers
// that drive the UI through the input system as a finger would.
class UiTest : public EngineTest {
protected:
    void TearDown() override {
        eng::Screen::SetSize(720, 1280);
        eng::Screen::SetSafeArea(eng::Vector4(0, 0, 720, 1280));
        EngineTest::TearDown();
    }

    static eng::Vector2 CenterOf(const eng::Component* c) {
        return eng::RectTransformUtility::GetScreenCenter(*c->GetComponent<eng::RectTransform>());
    }
    void Touch(eng::TouchPhase phase, eng::Vector2 p) {
        eng::Input::InjectTouch(phase, p);
        Step();
    }
    void Tap(eng::Vector2 p) {
        Touch(eng::TouchPhase::Began, p);
        Touch(eng::TouchPhase::Ended, p);
    }
    eng::UiSystem& ui() { return engine->GetSystem<eng::UiSystem>(); }

    // A button of `size` whose pivot sits `pos` from its parent's centre, counting clicks.
    eng::Button* MakeButton(const std::string& name, eng::Transform* parent, eng::Vector2 pos,
                            eng::Vector2 size, int* clicks) {
        eng::Button* b = eng::UiBuilder::CreateButton(name, parent, "", size);
        b->GetComponent<eng::RectTransform>()->SetAnchoredPosition(pos);
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

// Writes every pointer event it gets as "<name>:<event>" into a shared log.
class PointerRecorder : public eng::Component,
                        public eng::IPointerDownHandler,
                        public eng::IPointerUpHandler,
                        public eng::IPointerClickHandler,
                        public eng::IPointerEnterHandler,
                        public eng::IPointerExitHandler {
public:
    explicit PointerRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(eng::PointerEventData&) override { Add("down"); }
    void OnPointerUp(eng::PointerEventData&) override { Add("up"); }
    void OnPointerClick(eng::PointerEventData&) override { Add("click"); }
    void OnPointerEnter(eng::PointerEventData&) override { Add("enter"); }
    void OnPointerExit(eng::PointerEventData&) override { Add("exit"); }

private:
    void Add(const char* what) { log_->push_back(gameObject()->name() + ":" + what); }
    std::vector<std::string>* log_;
};

}  // namespace test
