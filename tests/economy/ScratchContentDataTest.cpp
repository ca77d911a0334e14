/*
 * Feeds prize tables through ScratchContentData::FromJson and checks both outcomes: a table that
 * can be searched by item number, or an empty result with the reason in the error string. Small
 * builders produce the JSON layout the parser reads, so a case states only its rows. The refused
 * tables run as one parameterised test, each matched against a fragment of the error text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/economy/ScratchContentData.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using json = nlohmann::json;

json Row(int no, int type, int add, int max, double rate) {
    return {{"Item_No", no}, {"Item_Type", type}, {"AddParam", add}, {"Max", max}, {"Rate", rate}};
}

// json::array makes the one-sheet list an array for certain; with bare braces nlohmann has to
// infer the type from the contents.
json Table(const std::vector<json>& rows) {
    return {{"sheets", json::array({{{"name", "ScratchContentData"}, {"list", rows}}})}};
}

// A valid card: the grand prize, then 4 + 4 panels of normal prizes at 0.6 + 0.4.
std::vector<json> GoodRows() { return {Row(1, 0, 500, 1, 0), Row(2, 0, 10, 4, 0.6), Row(3, 1, 5, 4, 0.4)}; }

TEST(ScratchContentDataTest, TheShippedTableLoadsAndFindsRowsByItemNumber) {
    std::ifstream file(economy_test::ShippedAssets() / "Tables" / "ScratchContentData.json");
    std::string error;
    // With exceptions switched off, unreadable JSON comes back as a discarded value, and it is
    // left to FromJson to turn it down.
    const auto table = ScratchContentData::FromJson(json::parse(file, nullptr, false), error);
    ASSERT_TRUE(table) << error;
    const auto& rows = table->Rows();
    // Addresses are compared, so the lookup has to return the row held inside the table and not a
    // copy. Such a pointer is good only while the table lives.
    EXPECT_EQ(table->GetParamByItemNo(1), &rows.front());
    EXPECT_EQ(table->GetParamByItemNo(rows.back().Item_No), &rows.back());
    EXPECT_EQ(table->GetParamByItemNo(999), nullptr);
}

TEST(ScratchContentDataTest, ARepeatedItemNumberFindsItsFirstRow) {
    std::vector<json> rows = GoodRows();
    // The repeat of item 3 pays 77 against 5 in the first row, so the amount tells which one was
    // found. Its rate of 0 keeps the sum at 0.6 + 0.4 = 1.
    rows.push_back(Row(3, 0, 77, 1, 0));
    std::string error;
    const auto table = ScratchContentData::FromJson(Table(rows), error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->GetParamByItemNo(3)->AddParam, 5);
}

// The label also becomes the test name once cleaned, so two labels that differ only in punctuation
// would clash.
struct Fault {
    const char* what;
    std::vector<json> rows;
    const char* message;
};

class ScratchContentDataFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(ScratchContentDataFaultTest, IsRefusedWithWhatIsWrong) {
    std::string error;
    EXPECT_FALSE(ScratchContentData::FromJson(Table(GetParam().rows), error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The panel count leaves out the grand prize: Max 4 + 3 gives the 7 in the message, one short of
// the eight other panels. The rates 0.7 + 0.5 give the 1.2.
INSTANTIATE_TEST_SUITE_P(
    Tables, ScratchContentDataFaultTest,
    ::testing::Values(
        Fault{"only the grand prize", {Row(1, 0, 500, 1, 0)}, "needs the grand prize and at least one more"},
        Fault{"grand prize numbered 2", {Row(2, 0, 500, 1, 0), Row(3, 0, 10, 8, 1)}, "must have Item_No 1"},
        Fault{"grand prize of experience", {Row(1, 1, 500, 1, 0), Row(2, 0, 10, 8, 1)}, "Item_Type 0"},
        Fault{
            "second row numbered 1", {Row(1, 0, 500, 1, 0), Row(1, 0, 10, 8, 1)}, "kept for the grand prize"},
        Fault{"unknown prize type",
              {Row(1, 0, 500, 1, 0), Row(2, 2, 10, 8, 1)},
              "list[1]: Item_Type must be 0"},
        Fault{"rate above 1", {Row(1, 0, 500, 1, 0), Row(2, 0, 10, 8, 1.5)}, "outside [0, 1]"},
        Fault{"negative rate", {Row(1, 0, 500, 1, 0), Row(2, 0, 10, 8, -0.1)}, "outside [0, 1]"},
        Fault{"rates over 1 in sum",
              {Row(1, 0, 500, 1, 0), Row(2, 0, 10, 4, 0.7), Row(3, 0, 5, 4, 0.5)},
              "add up to 1.2"},
        Fault{"seven panels only",
              {Row(1, 0, 500, 1, 0), Row(2, 0, 10, 4, 0.5), Row(3, 0, 5, 3, 0.5)},
              "allow 7 panels"},
        Fault{"a row never placed",
              {Row(1, 0, 500, 1, 0), Row(2, 0, 10, 0, 0.5), Row(3, 0, 5, 8, 0.5)},
              "Max 0 must be at least 1"},
        Fault{"negative coins", {Row(1, 0, 500, 1, 0), Row(2, 0, -10, 8, 1)}, "AddParam -10 is negative"},
        Fault{"rate as text",
              {Row(1, 0, 500, 1, 0),
               {{"Item_No", 2}, {"Item_Type", 0}, {"AddParam", 1}, {"Max", 8}, {"Rate", "0.5"}}},
              "Rate"}),
    [](const ::testing::TestParamInfo<Fault>& info) {
        std::string name = info.param.what;
        // Test names may hold only letters, digits and underscores, so "rate above 1" becomes
        // "rate_above_1".
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

}  // namespace
