// The whole game on a store that cannot be written: the saved player shows, the
// player is told once why progress cannot be saved, and the progress reaches the file
// once it can.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/ui/Text.h"
#include "src/economy/CounterAnimController.h"
#include "src/shell/DispNumberImage.h"
#include "src/shell/SaveNotice.h"
#include "src/shell/TitleManager.h"
#include "src/shell/Window/WindowSystem.h"
#include "tests/e2e/TitlePlayKit.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unwritable.h"

namespace {

namespace fs = std::filesystem;
using Window::WindowSystem;

class SaveNoticeTest : public e2e_test::TitlePlayTest {
protected:
    // The test's store becomes the file, opened while the disk is full.
    void OpenOnAFullDisk() {
        {
            eng::KeyValueStore saved(file);
            saved.SetInt("TOTAL_COIN", 104);
            saved.SetInt("STAGE_NUM", 5);
            saved.SetInt("STAGE_SHOWNAME", 5);
            ASSERT_TRUE(saved.Save());
        }
        full = std::make_unique<test::FileSizeLimit>(fs::file_size(file) / 2);
        eng::PlayerPrefs::SetStore(nullptr);
        store = std::make_unique<eng::KeyValueStore>(file);
        eng::PlayerPrefs::SetStore(store.get());
        SaveNotice::Watch(*store);
        RegisterGameContent(*engine);
        engine->Boot("TitleScene");
    }
    void TearDown() override {
        full.reset();
        TitlePlayTest::TearDown();
    }

    static eng::Text* NoticeText(Window::WindowBase* window) {
        eng::Transform* message = window ? window->transform()->FindDeep("Message") : nullptr;
        return message ? message->gameObject()->GetComponent<eng::Text>() : nullptr;
    }

    test::TempDir dir;
    fs::path file = dir / "prefs.db";
    std::unique_ptr<test::FileSizeLimit> full;
};

TEST_F(SaveNoticeTest, AFullDiskShowsTheSavedPlayerAndSaysWhyOnce) {
    OpenOnAFullDisk();
    Step(90);
    TitleManager* title = TitleSceneFlowManager::Find()->getTitleManager();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getCounterAnimController_()->CurrentParam(), 104);
    DispNumberImage* stage = title->_DispStageNumberImage.Get();
    EXPECT_EQ(stage->DispNumObjList[0]->sprite(), stage->SpriteArray[5]);
    EXPECT_FALSE(stage->DispNumObjList[1]->gameObject()->activeSelf());

    WindowSystem* windows = WindowSystem::Instance();
    Window::WindowBase* notice = windows->GetListTopWindow();
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(NoticeText(notice), nullptr);
    EXPECT_EQ(NoticeText(notice)->text(), SaveNotice::Message(SaveNotice::eReason::StorageFull));
    EXPECT_TRUE(notice->getIsWaiting_());

    // More failing saves and another raise add no second notice.
    EXPECT_FALSE(eng::PlayerPrefs::Save());
    SaveNotice::Raise(SaveNotice::eReason::ReadOnly);
    Step(30);
    EXPECT_EQ(windows->CreateStorageWindowList().size(), 1u);

    // Room again: the next flush writes what the run holds (the countdown the game
    // scene made while the disk was full, the coins the player won since).
    full.reset();
    eng::PlayerPrefs::SetInt("TOTAL_COIN", 110);
    EXPECT_TRUE(eng::PlayerPrefs::Save());
    EXPECT_EQ(store->Trouble(), eng::StoreTrouble::None);
    eng::KeyValueStore reread(fs::path(file.string()));
    EXPECT_EQ(reread.GetInt("TOTAL_COIN"), 110);
    EXPECT_EQ(reread.GetInt("STAGE_NUM"), 5);
    EXPECT_TRUE(reread.HasKey("SHOWSCRATCHCNT"));
}

}  // namespace
