/*
 * Checks a button that can be both clicked and dragged around the screen. Clicks go through the
 * button's EventTrigger, while drags call the component directly. Nothing works until Init has
 * received a callback and replaced the trigger's entries; from then on a drag moves the button and
 * cancels the click that follows it.
 */
#include "src/drawing/DragMoveObjEventTrigger.h"

#include <gtest/gtest.h>

#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "tests/support/EngineFixture.h"

namespace {

using Type = eng::EventTrigger::EventTriggerType;

class DragMoveObjEventTriggerTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Canvas* canvas = eng::UiBuilder::CreateCanvas("DebugCanvas");
        button = eng::UiBuilder::CreateElement("DebugButton", canvas->transform());
        trigger = button->AddComponent<eng::EventTrigger>();
        // An entry from before Init, there to show whether Init removes it or only adds its own.
        trigger->AddListener(Type::PointerDown, [this](eng::PointerEventData&) { ++stale; });
        drag = button->AddComponent<DragMoveObjEventTrigger>();
    }
    void Click() {
        eng::PointerEventData e;
        trigger->OnPointerClick(e);
    }
    // Bypasses the trigger, because the Drag entry made by Init reports no listeners that could
    // pass the event on.
    void DragTo(eng::Vector2 at) {
        eng::PointerEventData e;
        e.position = at;
        drag->DragCursorMove(e);
    }

    eng::GameObject* button = nullptr;
    eng::EventTrigger* trigger = nullptr;
    DragMoveObjEventTrigger* drag = nullptr;
    int clicks = 0;
    int stale = 0;
};

TEST_F(DragMoveObjEventTriggerTest, BeforeInitNothingHappens) {
    const eng::Vector3 before = button->transform()->position();
    DragTo({10, 10});
    drag->PointerUpTouchAction();
    EXPECT_EQ(button->transform()->position(), before);
    EXPECT_FALSE(drag->IsDragging());
    int notReady = 0;
    for (const eng::LogEntry& e : log.Entries()) notReady += e.text == "初期化処理が終了していません。";
    // One message from the drag and one from the pointer release: each call is refused separately.
    EXPECT_EQ(notReady, 2);

    drag->Init(nullptr);
    EXPECT_TRUE(log.Contains("引数のコールバックがNullです。"));
    EXPECT_FALSE(drag->IsInitialized());
    // A null callback is rejected before the entries are touched, so the old one is still there.
    EXPECT_EQ(trigger->triggers.size(), 1u);
}

TEST_F(DragMoveObjEventTriggerTest, InitReplacesTheEntriesAndAClickAfterADragIsSwallowed) {
    drag->Init([this] { ++clicks; });
    ASSERT_EQ(trigger->triggers.size(), 2u);
    EXPECT_EQ(trigger->triggers[0].eventID, Type::PointerClick);
    EXPECT_EQ(trigger->triggers[1].eventID, Type::Drag);
    EXPECT_EQ(trigger->triggers[1].callback.listenerCount(), 0);

    Click();
    EXPECT_EQ(clicks, 1);
    DragTo({200, 300});
    EXPECT_TRUE(drag->IsDragging());
    // This click ends the drag: it clears the dragging state without reaching the callback, so
    // clicks stays at 1 and the next one makes it 2.
    Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(drag->IsDragging());
    Click();
    EXPECT_EQ(clicks, 2);
    eng::PointerEventData press;
    trigger->OnPointerDown(press);
    EXPECT_EQ(stale, 0);
}

TEST_F(DragMoveObjEventTriggerTest, DraggingFollowsThePointerInsideTheScreen) {
    drag->Init([this] { ++clicks; });
    DragTo({200, 300});
    EXPECT_EQ(eng::Vector2(button->transform()->position()), eng::Vector2(200, 300));
    // Each axis is limited on its own: -40 becomes 0 and 5000 becomes the screen height of 1280.
    DragTo({-40, 5000});
    EXPECT_EQ(eng::Vector2(button->transform()->position()), eng::Vector2(0, 1280));
}

}  // namespace
