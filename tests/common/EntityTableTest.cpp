/*
 * Checks the shared table loader through a small price table defined here. GetInstance reads
 * "Tables/<name>.json" under the asset root, hands the JSON to the table's own FromJson and stores
 * the result, which later calls return whatever name they pass. A failed load stores nothing and
 * gives null. Because the stored table outlives a test, the fixture resets it before and after
 * each one.
 */
#include "src/common/EntityTable.h"

#include <gtest/gtest.h>

#include "engine/storage/AssetPaths.h"
#include "engine/storage/JsonRead.h"
#include "src/common/TableSheet.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using eng::LogCapture;
using eng::LogLevel;

// A row type supplies a static FromJson that either returns the row or fills the error and returns
// nothing; ReadTableSheets puts the sheet and row index in front of that error.
struct PriceRow {
    std::string Label;
    int Price = 0;

    static std::optional<PriceRow> FromJson(const nlohmann::json& row, std::string& error) {
        PriceRow result;
        // The || stops at the first field that fails, so the error describes Label when both
        // fields are bad.
        if (!eng::ReadString(row, "Label", result.Label, error) ||
            !eng::ReadInt(row, "Price", result.Price, error)) {
            return std::nullopt;
        }
        return result;
    }
};

// The table passes itself to its base as the template argument, which gives the base access to
// FromJson and makes the stored instance one of this type.
class PriceTable : public EntityTable<PriceTable> {
public:
    std::vector<TableSheet<PriceRow>> sheets;

    static std::optional<PriceTable> FromJson(const nlohmann::json& json, std::string& error) {
        auto sheets = ReadTableSheets<PriceRow>(json, error);
        if (!sheets) return std::nullopt;
        PriceTable table;
        table.sheets = std::move(*sheets);
        return table;
    }
};

class EntityTableTest : public ::testing::Test {
protected:
    EntityTableTest() : previousRoot_(eng::AssetPaths::AssetRoot()) {
        eng::Log::SetEchoToStderr(false);
        eng::AssetPaths::SetAssetRoot(dir_.Path());
        PriceTable::ResetForTests();
        // The three sheets cover a given name, no name and a null name; the last two must both
        // read as an empty name.
        dir_.Write("Tables/PriceTable.json", R"({"sheets": [
            {"name": "Main", "list": [{"Label": "A", "Price": 100}, {"Label": "B", "Price": 250}]},
            {"list": []}, {"name": null, "list": []}]})");
        // A valid second table, so that getting the first one back under this name shows the
        // stored table was used and not that the load failed.
        dir_.Write("Tables/Other.json", R"({"sheets": [{"name": "Other", "list": []}]})");
    }
    ~EntityTableTest() override {
        PriceTable::ResetForTests();
        eng::AssetPaths::SetAssetRoot(previousRoot_);
        eng::Log::SetEchoToStderr(true);
    }

    test::TempDir dir_;
    fs::path previousRoot_;
    LogCapture log_;
};

TEST_F(EntityTableTest, LoadsOnceAndKeepsTheFirstTable) {
    PriceTable* table = PriceTable::GetInstance("PriceTable");
    ASSERT_NE(table, nullptr);
    // A successful first load logs just the creation message.
    EXPECT_EQ(log_.Entries().size(), 1u);
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "Instance = null なので生成：PriceTable"));
    EXPECT_EQ(table->Name(), "PriceTable");
    ASSERT_EQ(table->sheets.size(), 3u);
    EXPECT_EQ(table->sheets[0].name, "Main");
    EXPECT_EQ(table->sheets[1].name, "");
    EXPECT_EQ(table->sheets[2].name, "");
    ASSERT_EQ(table->sheets[0].list.size(), 2u);
    EXPECT_EQ(table->sheets[0].list[1].Label, "B");
    EXPECT_EQ(table->sheets[0].list[1].Price, 250);

    // Whatever name a later call passes, the loaded table comes back without a log.
    EXPECT_EQ(PriceTable::GetInstance("Other"), table);
    EXPECT_EQ(table->Name(), "PriceTable");
    EXPECT_EQ(log_.Entries().size(), 1u);
}

TEST_F(EntityTableTest, MissingTableLogsNotFoundAndGivesNone) {
    EXPECT_EQ(PriceTable::GetInstance("NoSuchTable"), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Info, "Instance = null なので生成：NoSuchTable"));
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    // The not-found message comes last, after the creation message.
    EXPECT_EQ(log_.Entries().back().text, "NoSuchTable not found");

    // Nothing was stored, so the next call tries again.
    EXPECT_NE(PriceTable::GetInstance("PriceTable"), nullptr);
}

struct BadTable {
    const char* label;
    const char* text;
    const char* reason;
};

// Takes the temporary asset root, the reset and the log capture from the plain fixture and adds
// the parameter.
class BadTableTest : public EntityTableTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(BadTableTest, NamesTheProblemAndGivesNone) {
    dir_.Write("Tables/Bad.json", GetParam().text);
    EXPECT_EQ(PriceTable::GetInstance("Bad"), nullptr);
    // Two errors are expected: the reason, then the not-found message. The creation message is
    // entry 0, so the reason printed on failure is entry 1.
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, GetParam().reason)) << log_.Entries()[1].text;
    EXPECT_EQ(log_.Entries().back().text, "Bad not found");
}

// The expected texts show how a problem is located. In BadRow the second row is list[1], and true
// is refused rather than read as 1; its sheet has no name, which is allowed.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BadTableTest,
    ::testing::Values(
        BadTable{"Malformed", "{\"sheets\": [", "Bad.json at line 1"},
        BadTable{"NoSheets", "{\"list\": []}", "field \"sheets\" is missing"},
        BadTable{"EmptySheets", "{\"sheets\": []}", "at least one sheet"},
        BadTable{"SheetNameNotText", R"({"sheets": [{"name": 3, "list": []}]})",
                 "sheets[0]: field \"name\": expected a string, got number"},
        BadTable{"NoList", R"({"sheets": [{"name": "x"}]})", "sheets[0]: field \"list\" is missing"},
        BadTable{"BadRow",
                 R"({"sheets": [{"list": [{"Label": "A", "Price": 1}, {"Label": "B", "Price": true}]}]})",
                 "sheets[0].list[1]: field \"Price\": expected an integer, got boolean"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
