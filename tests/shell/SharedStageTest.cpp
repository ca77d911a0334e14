/*
 * Checks the list of played stage codes kept in a key-value store, its order, limit and saving,
 * and the wrapping of a refusal message into short lines.
 */
#include "src/shell/SharedStage.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/storage/KeyValueStore.h"

namespace {

// Playing "AAA" again neither repeats it nor moves it, and each call leaves the store saved. The
// hundred codes "0" to "99" then push out both older ones, so the front is "0".
TEST(SharedStageTest, PlayedCodesAreListedOnceAndTheOldestGoPastAHundred) {
    eng::KeyValueStore store;
    SharedStage::RememberPlayed(store, "AAA");
    SharedStage::RememberPlayed(store, "BBB");
    SharedStage::RememberPlayed(store, "AAA");
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(SharedStage::PlayedCodes(store), (std::vector<std::string>{"AAA", "BBB"}));
    for (int i = 0; i < SharedStage::MaxPlayedCodes; ++i)
        SharedStage::RememberPlayed(store, std::to_string(i));
    const std::vector<std::string> codes = SharedStage::PlayedCodes(store);
    ASSERT_EQ(codes.size(), static_cast<size_t>(SharedStage::MaxPlayedCodes));
    EXPECT_EQ(codes.front(), "0");
    EXPECT_EQ(codes.back(), "99");
    // A count that says more than the store holds reads only what is there.
    store.SetInt("PLAYED_CODE_COUNT", 5000);
    EXPECT_EQ(SharedStage::PlayedCodes(store).size(), static_cast<size_t>(SharedStage::MaxPlayedCodes));
}

// Lines are measured in bytes, 27 at most. The search at the end needs "checksum does not" to stay
// together, so a break inside those words would fail too.
TEST(SharedStageTest, ARefusalReadsInLinesThatFitTheWindow) {
    const std::string text =
        SharedStage::RefusalText("the code has been changed or mistyped: its checksum does not match");
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 27u) << line;
        ++count;
    }
    EXPECT_GE(count, 3);
    EXPECT_NE(text.find("checksum does not"), std::string::npos);
}

}  // namespace
