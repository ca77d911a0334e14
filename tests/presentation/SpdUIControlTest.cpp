#include "src/presentation/SpdUIControl.h"

#include "tests/support/EngineFixture.h"

namespace {

using Spd = SpdUIControl::eSpdType;

// The indicator with the shipped button animation (hide 0.2 s, show 0.3 s) and one
// object per speed type.
class SpdUIControlTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::GameObject* holder = eng::GameObject::Create("SpdUI");
        auto* anim = holder->AddComponent<eng::Animator>();
        ASSERT_TRUE(anim->LoadController("Anim/InGameButton"));
        speed = holder->AddComponent<SpdUIControl>();
        speed->_SpdAnim = anim;
        for (Spd type : {Spd::Spd_0, Spd::Spd_1, Spd::Spd_2, Spd::Spd_3}) {
            eng::GameObject* look = eng::GameObject::Create("Look", holder->transform());
            speed->_SpdUIDataArray.push_back({type, look});
        }
        speed->InitSetting();
        speed->GameStart();
        Step(30);
    }
    // The type whose object is active; None when none or several are.
    Spd Shown() const {
        Spd shown = Spd::None;
        int count = 0;
        for (const auto& data : speed->_SpdUIDataArray) {
            if (data.GetSpdUIObj()->activeSelf()) {
                shown = data.GetSpdType();
                ++count;
            }
        }
        return count == 1 ? shown : Spd::None;
    }
    std::string State() const { return speed->_SpdAnim->GetCurrentAnimatorStateInfo(0).name; }
    // Reports the type every frame, as the main loop does while the trains run.
    void Report(Spd type, int frames) {
        for (int i = 0; i < frames; ++i) {
            speed->UpdateSpdUI(type);
            Step();
        }
    }

    SpdUIControl* speed = nullptr;
};

TEST_F(SpdUIControlTest, ASteadyReportMakesExactlyOneSwap) {
    ASSERT_EQ(Shown(), Spd::Spd_0);
    ASSERT_EQ(State(), "Wait");
    speed->UpdateSpdUI(Spd::Spd_2);
    EXPECT_TRUE(speed->_IsSwitchSpdUI);
    EXPECT_EQ(Shown(), Spd::Spd_0);  // hidden first, swapped after
    Report(Spd::Spd_2, 20);
    EXPECT_EQ(Shown(), Spd::Spd_2);
    EXPECT_FALSE(speed->_IsSwitchSpdUI);
    Report(Spd::Spd_2, 40);
    EXPECT_EQ(State(), "Wait");  // no second hide
    EXPECT_FALSE(speed->_IsSwitchSpdUI);
}

TEST_F(SpdUIControlTest, AChangeDuringASwapIsTakenUpByTheNextSwap) {
    speed->UpdateSpdUI(Spd::Spd_3);
    Report(Spd::Spd_2, 3);  // back to normal while the hide still plays
    EXPECT_EQ(speed->_CurrentSpdType, Spd::Spd_0);
    Step(20);
    EXPECT_EQ(Shown(), Spd::Spd_3);
    EXPECT_FALSE(speed->_IsSwitchSpdUI);
    Report(Spd::Spd_2, 1);  // the next report starts the second swap
    EXPECT_TRUE(speed->_IsSwitchSpdUI);
    Report(Spd::Spd_2, 40);
    EXPECT_EQ(Shown(), Spd::Spd_2);
    EXPECT_EQ(State(), "Wait");
}

TEST_F(SpdUIControlTest, HidingDuringASwapKeepsTheIndicatorHiddenUntilInitSetting) {
    speed->UpdateSpdUI(Spd::Spd_3);
    Step(3);
    speed->PlayAnim(SpdUIControl::eSpdAnimType::HideScaleDown);
    Report(Spd::Spd_2, 60);
    EXPECT_EQ(Shown(), Spd::Spd_0);  // nothing swapped in
    EXPECT_EQ(State(), "HideScaleDown");
    EXPECT_TRUE(speed->_IsSwitchSpdUI);  // and no swap starts any more

    speed->Reset();  // a restart shows it again, still marked hidden
    Step(30);
    EXPECT_EQ(Shown(), Spd::Spd_0);
    EXPECT_EQ(State(), "Wait");
    EXPECT_TRUE(speed->_IsHideFlg);
    speed->InitSetting();
    EXPECT_FALSE(speed->_IsHideFlg);
}

}  // namespace
