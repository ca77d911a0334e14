#include <algorithm>
#include <cstdio>
#include <optional>

#include "src/debug/MemoryReport.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/stagekit/StageSolution.h"
#include "tests/e2e/TitlePlayKit.h"
#include "tests/support/StageFixture.h"

namespace {

// Far above the board in the top view: a finger there runs the trains five times as fast.
const eng::Vector2 kSky(360.0f, 1270.0f);

// AddressSanitizer keeps freed blocks in its quarantine (a quarter of a gigabyte) before
// giving them back, so under it the resident set grows with what was freed; there the
// engine's own counts and the leak check at exit judge the session.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSetCountsFreedMemory = true;
#else
constexpr bool kResidentSetCountsFreedMemory = false;
#endif

class LongSessionTest : public e2e_test::TitlePlayTest {
protected:
    // One stage as a player clears it: the title on `stage`, START, the designed lines,
    // a finger held for speed until the results.
    void ClearStage(int stage) {
        eng::PlayerPrefs::SetInt("STAGE_NUM", stage);
        engine->LoadScene("TitleScene");
        Step();
        PressStart();
        // The hint's lines, which every shipped stage has, one list per area in board order.
        const std::optional<StageSimulator::Drawing> drawing = StageSolution::Load(stage);
        ASSERT_TRUE(drawing) << "stage " << stage;
        const auto& areas = Game()->m_cDrawAreaManager->m_cDrawAreas;
        ASSERT_EQ(drawing->size(), areas.size()) << "stage " << stage;
        for (size_t i = 0; i < areas.size(); ++i) {
            for (const StageSimulator::Line& line : (*drawing)[i]) Stroke(*areas[i], line.from, line.to);
        }
        TouchScreen(eng::TouchPhase::Began, kSky);
        const bool ended = StepUntil(eGameScene::RESULT, 1800);
        TouchScreen(eng::TouchPhase::Ended, kSky);
        ASSERT_TRUE(ended) << "stage " << stage;
        ASSERT_EQ(Results()->WinLose_, ResultManager::eGAMECLEAR_STATUS::eWIN) << "stage " << stage;
        log.Clear();  // the capture would grow with the session otherwise
    }
};

// A long session in one process: every stage that ends leaves nothing behind, so the
// hundredth stage runs in the memory the tenth did. The first ten stages over and over:
// after the first round every resource they load is cached, so what grows beyond it stays
// behind from stages that ended.
TEST_F(LongSessionTest, AHundredStagesInOneProcessHoldTheirMemory) {
    const int stages = std::min(10, test::ShippedStageCount());
    ASSERT_GT(stages, 0);
    Boot(1);
    size_t afterTen = 0;
    size_t objectsAfterTen = 0, componentsAfterTen = 0, routinesAfterTen = 0;
    for (int played = 1; played <= 100; ++played) {
        ClearStage((played - 1) % stages + 1);
        if (HasFatalFailure()) return;
        if (played == 10) {
            afterTen = MemoryReport::ResidentBytes();
            objectsAfterTen = engine->ObjectCount();
            componentsAfterTen = engine->ComponentCount();
            routinesAfterTen = engine->RoutineCount();
        }
        if (played % 10 == 0)
            std::printf("after %d stages: %zu objects, %zu components, %zu routines, %.1f MB resident\n",
                        played, engine->ObjectCount(), engine->ComponentCount(), engine->RoutineCount(),
                        static_cast<double>(MemoryReport::ResidentBytes()) / 1e6);
    }
    EXPECT_EQ(engine->ObjectCount(), objectsAfterTen);
    EXPECT_EQ(engine->ComponentCount(), componentsAfterTen);
    EXPECT_EQ(engine->RoutineCount(), routinesAfterTen);
    if (kResidentSetCountsFreedMemory) return;
    const size_t afterHundred = MemoryReport::ResidentBytes();
    ASSERT_GT(afterTen, 0u) << "the resident set cannot be read here";
    EXPECT_LE(static_cast<double>(afterHundred), 1.10 * static_cast<double>(afterTen))
        << afterTen << " bytes resident after 10 stages, " << afterHundred << " after 100";
}

}  // namespace
