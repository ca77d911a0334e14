/*
 * Opens the review popup and drives the agreement component inside a running engine, then reads
 * the outcome from PlayerPrefs, the window list and the test's store and app objects. The popup
 * template is registered before the persistent root is created, so WindowShow has something to
 * open; the agreement test needs no window and puts its component on a bare object. Time passes
 * only through Step, 60 frames to the second, so each delay is a frame count.
 */
#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UiBuilder.h"
#include "src/shell/AgreeWindow.h"
#include "src/shell/ButtonManager.h"
#include "src/shell/Review.h"
#include "src/shell/Window/OKWindowBase.h"
#include "src/shell/Window/WindowSystem.h"
#include "tests/shell/AppFixture.h"

namespace {

using WindowId = Window::WindowSystem::eWindowListId;

// The review and agreement windows as bare templates: a window without animations
// (it opens at once) carrying the component under test.
class ReviewWindowTest : public shell_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine->prefabs().Register("Window/Popup_Review", [] {
            eng::GameObject* root = eng::GameObject::Create("Popup_Review");
            auto* ok = root->AddComponent<OKWindowBase>();
            auto* review = root->AddComponent<Review>();
            review->_OKWindowBase = ok;
            review->_ButtonManager = root->AddComponent<ButtonManager>();
            review->LaterButtonObj = eng::GameObject::Create("Later", root->transform());
            return root;
        });
        CreatePersistentRoot();
        Step();
    }
    static Window::WindowSystem& Windows() { return *Window::WindowSystem::Instance(); }
};

TEST_F(ReviewWindowTest, TheLaterButtonComesTwoSecondsAfterOpeningAndRatingIsStored) {
    Windows().WindowShow(WindowId::Popup_Review, false);
    Window::WindowBase* window = Windows().GetCurrentTopWindow();
    ASSERT_NE(window, nullptr);
    Review* review = window->GetComponent<Review>();
    ASSERT_NE(review, nullptr);
    // StepUntil gives the frame on which the condition first held, or -1 at its limit, so a result
    // above 0 means the window did open. The two seconds are counted from here.
    const int opened = StepUntil([window] { return window->getIsWaiting_(); });
    ASSERT_GT(opened, 0);
    EXPECT_FALSE(review->LaterButtonObj->activeSelf());
    Step(110);  // 1.83 s
    EXPECT_FALSE(review->LaterButtonObj->activeSelf());
    // 110 + 15 = 125 frames, 2.08 s after opening: just past the two seconds.
    Step(15);
    EXPECT_TRUE(review->LaterButtonObj->activeSelf());

    review->OnClickRate();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STORE_REVIEW"), 1);
    EXPECT_FALSE(window->getIsWaiting_()) << "rating closes the window";
    EXPECT_GT(StepUntil([] { return Windows().CreateStorageWindowList().empty(); }), 0);
}

TEST_F(ReviewWindowTest, AgreeingIsStoredAndEveryButtonHoldsTheOthersForAMoment) {
    eng::GameObject* root = eng::GameObject::Create("Agree");
    auto* agree = root->AddComponent<AgreeWindow>();
    agree->_ButtonManager = root->AddComponent<ButtonManager>();
    // Created after the ButtonManager was added, with no frame in between, so the push has to
    // reach a button that joined later.
    auto* other = eng::UiBuilder::CreateButton("Other", root->transform(), "", {100, 100});
    agree->OnPushPrivacyPolicy();
    EXPECT_FALSE(other->interactable());
    EXPECT_EQ(app->OpenedUrls().size(), 1u);
    Step(40);
    EXPECT_TRUE(other->interactable());
    agree->OnPushAgree();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("AGREE"), 1);
    // The agreement has to be written out by the push itself, not left pending for a later save.
    EXPECT_FALSE(store->HasUnsavedChanges());
}

}  // namespace
