/*
 * Pins down the strict readers for single JSON fields: a value is accepted only when its type and
 * range fit, and a refusal returns false with an error text that names the field. A table of
 * literals drives ReadInt across the 32-bit limits and the wrong types, while two plain tests
 * cover optional fields and the other readers. Several error texts are compared whole, so
 * rewording a message in the readers breaks these tests.
 */
#include "engine/storage/JsonRead.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using nlohmann::json;

struct IntCase {
    const char* label;
    const char* field;  // JSON text of the value, or null for an absent field
    bool ok;
    int expected;        // when ok
    const char* reason;  // part of the error otherwise
};

class ReadIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ReadIntTest, AcceptsOnly32BitIntegers) {
    const IntCase& c = GetParam();
    // The literal is spliced into the source text, so the parser itself chooses the number type. A
    // null pointer gives an object without the field, which is a different case from the literal
    // text null.
    const json object = c.field ? json::parse(std::string("{\"n\": ") + c.field + "}") : json::object();
    // -77 is not an expected value of any case, so a reader that wrote before refusing would be
    // caught.
    int out = -77;
    std::string error;
    EXPECT_EQ(ReadInt(object, "n", out, error), c.ok) << error;
    if (c.ok) {
        EXPECT_EQ(out, c.expected);
    } else {
        EXPECT_EQ(out, -77) << "a failed read must leave the output alone";
        EXPECT_NE(error.find("\"n\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The limits are tested from both sides: 2147483647 passes and 2147483648 fails.
// 18446744073709551615 fits only an unsigned 64-bit number and would turn into -1 if cast to a
// signed one. 3.0 is refused although it is whole, because the parser stores it as floating point.
INSTANTIATE_TEST_SUITE_P(Values, ReadIntTest,
                         ::testing::Values(IntCase{"Positive", "5", true, 5, ""},
                                           IntCase{"Min", "-2147483648", true, INT32_MIN, ""},
                                           IntCase{"Max", "2147483647", true, INT32_MAX, ""},
                                           IntCase{"AboveMax", "2147483648", false, 0, "32-bit"},
                                           IntCase{"BelowMin", "-2147483649", false, 0, "32-bit"},
                                           IntCase{"HugeUnsigned", "18446744073709551615", false, 0,
                                                   "32-bit"},
                                           IntCase{"Bool", "true", false, 0, "got boolean"},
                                           IntCase{"Fraction", "2.5", false, 0, "got number"},
                                           IntCase{"WholeFloat", "3.0", false, 0, "got number"},
                                           IntCase{"Text", "\"5\"", false, 0, "got string"},
                                           IntCase{"Null", "null", false, 0, "null"},
                                           IntCase{"Absent", nullptr, false, 0, "missing"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(JsonReadTest, OptionalFieldsKeepTheirDefaultWhenAbsent) {
    // A null counts as absent for an optional field, so count keeps its 4.
    const json object = json::parse(R"({"name": "Stage01", "count": null, "flag": 1})");
    std::string error;
    int count = 4;
    std::string label = "default";
    EXPECT_TRUE(ReadInt(object, "count", count, error, JsonField::Optional));
    EXPECT_TRUE(ReadString(object, "label", label, error, JsonField::Optional));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(label, "default");
    // Present but wrong is still an error.
    bool flag = false;
    EXPECT_FALSE(ReadBool(object, "flag", flag, error, JsonField::Optional));
    EXPECT_EQ(error, "field \"flag\": expected true or false, got number");
}

TEST(JsonReadTest, OtherTypesAreStrictToo) {
    // coins needs more than 32 bits, speed is an integer literal that a double must accept, and
    // 1e300 fits a double but lies far beyond the largest float.
    const json object = json::parse(
        R"({"coins": 5000000000, "speed": 2, "ratio": 0.5, "on": true, "name": "緑", "list": [1], "obj": {},
            "huge": 1e300})");
    std::string error;
    int64_t coins = 0;
    double speed = 0;
    float ratio = 0;
    bool on = false;
    std::string name;
    const json* list = nullptr;
    const json* obj = nullptr;
    EXPECT_TRUE(ReadInt64(object, "coins", coins, error));
    EXPECT_TRUE(ReadDouble(object, "speed", speed, error));
    EXPECT_TRUE(ReadFloat(object, "ratio", ratio, error));
    EXPECT_TRUE(ReadBool(object, "on", on, error));
    EXPECT_TRUE(ReadString(object, "name", name, error));
    EXPECT_TRUE(ReadArray(object, "list", list, error));
    EXPECT_TRUE(ReadObject(object, "obj", obj, error));
    EXPECT_EQ(coins, 5000000000);
    EXPECT_EQ(speed, 2.0);
    EXPECT_EQ(ratio, 0.5f);
    EXPECT_TRUE(on);
    EXPECT_EQ(name, "緑");
    // Arrays and objects come back as pointers into the parsed document, not as copies, so
    // `object` has to outlive both.
    EXPECT_EQ(list, &object["list"]);
    EXPECT_EQ(obj, &object["obj"]);

    EXPECT_FALSE(ReadDouble(object, "on", speed, error));
    EXPECT_EQ(error, "field \"on\": expected a number, got boolean");
    EXPECT_FALSE(ReadFloat(object, "huge", ratio, error));
    EXPECT_FALSE(ReadString(object, "coins", name, error));
    EXPECT_FALSE(ReadArray(object, "obj", list, error));
    EXPECT_FALSE(ReadObject(object, "list", obj, error));
    EXPECT_EQ(error, "field \"list\": expected an object, got array");

    int small = 0;
    EXPECT_FALSE(ReadIntInRange(json::parse(R"({"train": 4})"), "train", 0, 3, small, error));
    EXPECT_EQ(error, "field \"train\": 4 is outside 0..3");
    // A source that is not an object gets a message of its own, since there is no field to blame
    // yet.
    EXPECT_FALSE(ReadInt(json::array({1}), "train", small, error));
    EXPECT_EQ(error, "reading field \"train\": expected an object, got array");
}

}  // namespace
}  // namespace eng
