#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using eng::Button;
using eng::Canvas;
using eng::TouchPhase;
using eng::UiBuilder;
using eng::Vector2;

class EventRoutingTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = UiBuilder::CreateCanvas("Canvas");
    }
    Canvas* canvas = nullptr;
};

TEST_F(EventRoutingTest, TopMostTargetTakesTheTap) {
    int back = 0, front = 0, overlay = 0;
    Button* a = MakeButton("Back", canvas->transform(), Vector2(0, 0), Vector2(200, 200), &back);
    MakeButton("Front", canvas->transform(), Vector2(50, 0), Vector2(200, 200), &front);
    const Vector2 overlap(360 + 25, 640);
    Tap(overlap);
    EXPECT_EQ(front, 1);  // the later sibling draws on top
    EXPECT_EQ(back, 0);

    a->transform()->SetAsLastSibling();
    Tap(overlap);
    EXPECT_EQ(back, 1);
    Tap(Vector2(360 + 140, 640));  // only the front one is here
    EXPECT_EQ(front, 2);

    // A canvas with a higher sorting order covers the first one, whatever came first.
    Canvas* top = UiBuilder::CreateCanvas("Top");
    top->SetSortingOrder(5);
    MakeButton("Overlay", top->transform(), Vector2(0, 0), Vector2(100, 100), &overlay);
    canvas->SetSortingOrder(10);
    Tap(overlap);
    EXPECT_EQ(overlay, 0);
    EXPECT_EQ(back, 2);
    top->SetSortingOrder(20);
    Tap(overlap);
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(back, 2);

    const auto hits = eng::EventSystem::RaycastAll(overlap);
    ASSERT_GE(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "Overlay");
    EXPECT_EQ(hits[1].gameObject->name(), "Back");
    EXPECT_EQ(hits[2].gameObject->name(), "Front");
}

TEST_F(EventRoutingTest, DisabledButtonAndLabelsBehaveAsTheyLook) {
    int below = 0, disabled = 0;
    MakeButton("Below", canvas->transform(), Vector2(0, 0), Vector2(300, 300), &below);
    Button* off = MakeButton("Off", canvas->transform(), Vector2(0, 0), Vector2(100, 100), &disabled);
    off->SetInteractable(false);
    EXPECT_EQ(off->currentSelectionState(), eng::Selectable::SelectionState::Disabled);
    EXPECT_EQ(off->targetGraphic()->tintColor(), off->colors().disabledColor);

    Touch(TouchPhase::Began, Vector2(360, 640));
    EXPECT_TRUE(eng::EventSystem::IsPointerOverUI());
    Touch(TouchPhase::Ended, Vector2(360, 640));
    EXPECT_EQ(disabled, 0);
    EXPECT_EQ(below, 0);  // swallowed by the disabled button

    // A label that is no raycast target lets the touch through to the button below.
    eng::Text* label = UiBuilder::CreateText("Label", canvas->transform(), "Hi", 30, Vector2(400, 400));
    EXPECT_FALSE(label->raycastTarget());
    off->gameObject()->SetActive(false);
    Tap(Vector2(360, 640));
    EXPECT_EQ(below, 1);

    Tap(Vector2(30, 30));  // empty screen
    EXPECT_FALSE(eng::EventSystem::IsPointerOverUI());
    EXPECT_EQ(below, 1);
}

TEST_F(EventRoutingTest, CanvasGroupGatesTouchesAndInteraction) {
    int below = 0, inside = 0;
    MakeButton("Below", canvas->transform(), Vector2(0, 0), Vector2(300, 300), &below);
    eng::Image* window = UiBuilder::CreateImage("Window", canvas->transform(), nullptr, Vector2(400, 400));
    auto* group = window->gameObject()->AddComponent<eng::CanvasGroup>();
    Button* ok = MakeButton("OK", window->transform(), Vector2(0, -150), Vector2(120, 80), &inside);

    group->SetInteractable(false);
    Step();
    EXPECT_FALSE(ok->IsInteractable());
    EXPECT_EQ(ok->currentSelectionState(), eng::Selectable::SelectionState::Disabled);
    Tap(Vector2(360, 640));  // on the window
    Tap(CenterOf(ok));       // on its switched-off button
    EXPECT_EQ(below, 0);
    EXPECT_EQ(inside, 0);

    group->SetBlocksRaycasts(false);  // the window takes no touches: they reach what is behind
    Tap(Vector2(360, 640));
    EXPECT_EQ(below, 1);

    group->SetBlocksRaycasts(true);
    group->SetInteractable(true);
    auto* inner = ok->gameObject()->AddComponent<eng::CanvasGroup>();
    inner->SetIgnoreParentGroups(true);
    group->SetInteractable(false);
    Tap(CenterOf(ok));  // its own group ignores the window's
    EXPECT_EQ(inside, 1);
}

TEST_F(EventRoutingTest, ClickNeedsReleaseOverThePressedButton) {
    std::vector<std::string> log;
    Button* a = MakeButton("A", canvas->transform(), Vector2(-150, 0), Vector2(200, 200), nullptr);
    Button* b = MakeButton("B", canvas->transform(), Vector2(150, 0), Vector2(200, 200), nullptr);
    a->gameObject()->AddComponent<test::PointerRecorder>(&log);
    b->gameObject()->AddComponent<test::PointerRecorder>(&log);
    int clicksA = 0, clicksB = 0;
    a->onClick.AddListener([&] { ++clicksA; });
    b->onClick.AddListener([&] { ++clicksB; });

    Touch(TouchPhase::Began, CenterOf(a));
    EXPECT_TRUE(a->IsPressed());
    EXPECT_EQ(a->targetGraphic()->tintColor(), a->colors().pressedColor);
    Touch(TouchPhase::Moved, CenterOf(b));
    EXPECT_FALSE(a->IsPressed());  // still held, but the finger is elsewhere
    Touch(TouchPhase::Ended, CenterOf(b));
    EXPECT_EQ(clicksA + clicksB, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}));

    // Out and back in before letting go still clicks.
    log.clear();
    Touch(TouchPhase::Began, CenterOf(a));
    Touch(TouchPhase::Moved, Vector2(20, 20));
    Touch(TouchPhase::Moved, CenterOf(a));
    Touch(TouchPhase::Ended, CenterOf(a));
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(log.back(), "A:exit");
    EXPECT_EQ(log[log.size() - 3], "A:up");
    EXPECT_EQ(log[log.size() - 2], "A:click");

    // Going down on empty screen and sliding onto a button never clicks it.
    Touch(TouchPhase::Began, Vector2(20, 20));
    Touch(TouchPhase::Moved, CenterOf(b));
    Touch(TouchPhase::Ended, CenterOf(b));
    // A cancelled touch never clicks either.
    Touch(TouchPhase::Began, CenterOf(b));
    Touch(TouchPhase::Canceled, CenterOf(b));
    EXPECT_EQ(clicksB, 0);
    EXPECT_FALSE(b->isPointerDown());

    // The listener list can be emptied and refilled.
    b->onClick.RemoveAllListeners();
    const int id = b->onClick.AddListener([&] { clicksB += 10; });
    Tap(CenterOf(b));
    b->onClick.RemoveListener(id);
    Tap(CenterOf(b));
    EXPECT_EQ(clicksB, 10);
}

TEST_F(EventRoutingTest, DestroyingThePressedButtonMidTouchIsHarmless) {
    int gone = 0, other = 0;
    Button* doomed = MakeButton("Doomed", canvas->transform(), Vector2(0, 0), Vector2(200, 200), &gone);
    MakeButton("Other", canvas->transform(), Vector2(0, 300), Vector2(200, 200), &other);
    const Vector2 at = CenterOf(doomed);
    Touch(TouchPhase::Began, at);
    EXPECT_EQ(ui().eventSystem().pressedObject(), doomed->gameObject());
    eng::Destroy(doomed->gameObject());
    Touch(TouchPhase::Moved, at + Vector2(0, 2));
    EXPECT_EQ(ui().eventSystem().pressedObject(), nullptr);
    Touch(TouchPhase::Ended, at + Vector2(0, 2));
    EXPECT_FALSE(eng::EventSystem::IsPointerOverUI());
    Tap(Vector2(360, 940));
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(other, 1);
}

// A scroll view the way the game extends one: adds to the drag handlers.
class PagedScroll : public eng::ScrollRect {
public:
    void OnBeginDrag(eng::PointerEventData& e) override {
        events.push_back("begin");
        ScrollRect::OnBeginDrag(e);
    }
    void OnDrag(eng::PointerEventData& e) override {
        events.push_back("drag");
        ScrollRect::OnDrag(e);
    }
    void OnEndDrag(eng::PointerEventData& e) override {
        ScrollRect::OnEndDrag(e);
        events.push_back("end");
    }
    std::vector<std::string> events;
};

TEST_F(EventRoutingTest, ScrollViewTakesTheDragFromAButtonInside) {
    // 400 x 400 view on 1200 x 400 content at the view's left edge, scrolling sideways.
    eng::Image* frame = UiBuilder::CreateImage("Scroll", canvas->transform(), nullptr, Vector2(400, 400));
    auto* scroll = frame->gameObject()->AddComponent<PagedScroll>();
    eng::GameObject* content = UiBuilder::CreateElement("Content", frame->transform(), Vector2(1200, 400));
    auto* crt = content->GetComponent<eng::RectTransform>();
    crt->SetAnchors(Vector2(0, 0.5f), Vector2(0, 0.5f));
    crt->SetPivot(Vector2(0, 0.5f));
    scroll->SetContent(crt);
    scroll->SetVertical(false);
    scroll->SetMovementType(eng::ScrollRect::MovementType::Clamped);
    scroll->SetInertia(false);
    int clicks = 0;
    Button* tile = MakeButton("Tile", content->transform(), Vector2(100, 0), Vector2(150, 150), &clicks);
    tile->GetComponent<eng::RectTransform>()->SetAnchors(Vector2(0, 0.5f), Vector2(0, 0.5f));
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);

    // A small wobble stays a tap.
    const Vector2 start = CenterOf(tile);
    Touch(TouchPhase::Began, start);
    Touch(TouchPhase::Moved, start + Vector2(-6, 0));
    Touch(TouchPhase::Ended, start + Vector2(-6, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(scroll->events.empty());

    // A real drag takes the click away and moves the content with the finger from
    // where the drag began (12 px out, past the 10 px threshold).
    Touch(TouchPhase::Began, start);
    Touch(TouchPhase::Moved, start + Vector2(-12, 0));
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_FALSE(tile->isPointerDown());  // it got its pointer-up when the drag began
    for (int i = 1; i <= 4; ++i) Touch(TouchPhase::Moved, start + Vector2(-12.0f - 50.0f * i, 0));
    Touch(TouchPhase::Ended, start + Vector2(-212, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scroll->events,
              (std::vector<std::string>{"begin", "drag", "drag", "drag", "drag", "drag", "end"}));
    EXPECT_NEAR(crt->anchoredPosition().x, -200, 1e-3);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-4);  // 200 of 800 hidden

    // Clamped: dragging past the end stops at 1.
    Touch(TouchPhase::Began, Vector2(500, 640));
    Touch(TouchPhase::Moved, Vector2(100, 640));
    Touch(TouchPhase::Moved, Vector2(-700, 640));
    EXPECT_NEAR(crt->anchoredPosition().x, -800, 1e-3);
    Touch(TouchPhase::Ended, Vector2(-700, 640));
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4);

    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(crt->anchoredPosition().x, -400, 1e-3);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.5f, 1e-4);

    // Half of the tile scrolled out of the view: without a mask that half still takes
    // touches where it is drawn, with one it does not.
    scroll->SetHorizontalNormalizedPosition(0.125f);
    const Vector2 outside = CenterOf(tile) + Vector2(-40, 0);
    const Vector2 inside = CenterOf(tile) + Vector2(40, 0);
    EXPECT_TRUE(eng::EventSystem::IsPointerOverUI(outside));
    frame->gameObject()->AddComponent<eng::RectMask2D>();
    EXPECT_FALSE(eng::EventSystem::IsPointerOverUI(outside));
    ASSERT_TRUE(eng::EventSystem::IsPointerOverUI(inside));
    EXPECT_EQ(eng::EventSystem::RaycastAll(inside).front().gameObject, tile->gameObject());
}

}  // namespace
