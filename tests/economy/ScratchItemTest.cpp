/*
 * Builds a ScratchItem over three image slots by hand and drives it through the stored ticket
 * count: SetScratchItems fills slots but does not empty them, and DecreaseItems empties the slot
 * of the ticket just used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "src/economy/ScratchItem.h"
#include "tests/support/EngineFixture.h"

namespace {

class ScratchItemTest : public test::EngineTest {};

TEST_F(ScratchItemTest, TicketSlotsFollowTheStoredCount) {
    auto empty = std::make_shared<eng::Sprite>();
    auto full = std::make_shared<eng::Sprite>();
    eng::GameObject* go = eng::GameObject::Create("Tickets");
    auto* tickets = go->AddComponent<ScratchItem>();
    tickets->NonScratchSprite = empty;
    tickets->GetScratchSprite = full;
    for (int i = 0; i < 3; ++i) {
        auto* slot = eng::GameObject::Create("Slot", go->transform())->AddComponent<eng::Image>();
        slot->SetSprite(empty);
        tickets->ScratchItemsArray.emplace_back(slot);
    }
    auto shown = [&] {
        std::vector<bool> filled;
        // Both sprites are default-built, so a slot is judged by which sprite object it holds, not
        // by its contents.
        for (const auto& slot : tickets->ScratchItemsArray) filled.push_back(slot->sprite() == full);
        return filled;
    };
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 3);
    tickets->SetScratchItems();
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 2);
    tickets->SetScratchItems();
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true})) << "a plain refresh leaves the third slot";
    // The stored count has already dropped to 2 when this is called, so the slot to empty is index
    // 2.
    tickets->DecreaseItems();
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    tickets->PlayParticle(7);  // out of range: logged, nothing else
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}

}  // namespace
