#include "core/String.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/FixedTextBuffer.h"
#include "units/UnitCategory.h"
#include "units/UnitTypeId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(UnitTypeId, NamesParseWithoutCaseInTableOrder) {
    const struct {
        const char* name;
        UnitTypeId expected;
    } cases[] = {
        {"landfort", 27},
        {"LANDFORT", 27},
        {"Destroyer", 7},
        {"MotherShip", 9},
        {"bomber", 16},
        {"TorpedoBomber", 17},
        {"AirField", 69},
        {"Shipyard", 70},
        // Not in the parser's table: the default.
        {"CommandBuilding", -5},
        {"SmallReconPlane", -5},
        {"LargeReconPlane", -5},
        {"", -5},
        {"Destroyer ", -5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseUnitTypeName(c.name, -5), c.expected) << c.name;
    EXPECT_EQ(ParseUnitTypeName(static_cast<const char*>(nullptr), 3), 3);
}

TEST(UnitTypeId, ScriptValuesGiveTheDefaultForNilAndNumbers) {
    cScriptErrorCapture errors;
    cGameScript script;
    ASSERT_TRUE(script.Run("A = 'landFort'; B = 7"));
    const cScriptValue globals = script.Context().Globals();
    EXPECT_EQ(ParseUnitTypeName(globals.Field("A"), 0), 27);
    EXPECT_EQ(ParseUnitTypeName(globals.Field("B"), 12), 12);
    EXPECT_EQ(ParseUnitTypeName(globals.Field("Missing"), 27), 27);
}

TEST(UnitTypeId, KindsReportTheirClassNameAndCategory) {
    const UnitTypeInfo* destroyer = FindUnitTypeInfo(UnitType::kDestroyer);
    ASSERT_NE(destroyer, nullptr);
    EXPECT_STREQ(destroyer->className, "MDestroyer");
    EXPECT_EQ(destroyer->category, 1);
    ASSERT_NE(FindUnitTypeInfo(UnitType::kDummyTarget), nullptr);
    EXPECT_EQ(FindUnitTypeInfo(UnitType::kDummyTarget)->category, 19);
    EXPECT_EQ(FindUnitTypeInfo(UnitType::kCommandBuilding)->category, 15);
    // Groups and other codes are no unit kinds.
    for (UnitTypeId id : {0, 4, 5, 6, 15, 24, 26, 71})
        EXPECT_EQ(FindUnitTypeInfo(id), nullptr) << id;
}

TEST(UnitCategory, NamesByTypeAndByCategory) {
    const struct {
        const char* text;
        UnitCategory byType;
        UnitCategory byCategory;
    } cases[] = {
        {"mothership", 0, 0}, {"MOTHERSHIP", 0, 0}, {"MotherShip", 0, 0},        {"Carrier", 19, 19},
        {"path", 19, 18},     {"other", 19, 19},    {"SmallReconPlane", 11, 19}, {"LevelBomber", 7, 7},
        {"landfort", 15, 15}, {"", 19, 19},         {"torpedoboat", 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetUnitCategoryByName(c.text), c.byType) << c.text;
        EXPECT_EQ(GetUnitCategoryByCategoryName(c.text), c.byCategory) << c.text;
    }
    EXPECT_EQ(GetUnitCategoryByName(nullptr), 19);
    EXPECT_EQ(GetUnitCategoryByCategoryName(nullptr), 19);
}

TEST(UnitCategory, TextTablesAreParallelWithEmptyKeysForPathAndOther) {
    EXPECT_STREQ(GetUnitCategoryDisplayKey(0), "globals.unitcat_carrier");
    EXPECT_STREQ(GetUnitCategoryLostWarningKey(0), "globals.warn_carrier_lost");
    EXPECT_STREQ(GetUnitCategoryName(17), "shipyard");
    EXPECT_STREQ(GetUnitCategoryDisplayKey(17), "globals.unitcat_shipyard");
    EXPECT_STREQ(GetUnitCategoryLostWarningKey(13), "globals.warn_submarine_lost");
    for (UnitCategory c : {18, 19}) {
        EXPECT_STREQ(GetUnitCategoryDisplayKey(c), "");
        EXPECT_STREQ(GetUnitCategoryLostWarningKey(c), "");
    }
    EXPECT_STREQ(GetUnitCategoryName(19), "other");
    // Outside the tables: the empty text, never a read past them.
    EXPECT_STREQ(GetUnitCategoryName(20), "");
    EXPECT_STREQ(GetUnitCategoryDisplayKey(-1), "");
}

TEST(FixedTextBuffer, APieceThatDoesNotFitIsDroppedWhole) {
    cFixedTextBuffer buffer(5);
    EXPECT_STREQ(buffer.Text(), "");
    EXPECT_TRUE(buffer.Append("abc"));
    EXPECT_FALSE(buffer.Append("def"));
    EXPECT_STREQ(buffer.Text(), "abc");
    EXPECT_TRUE(buffer.Append("de"));
    EXPECT_EQ(buffer.Length(), 5);
    EXPECT_FALSE(buffer.Append("f"));
    EXPECT_STREQ(buffer.Text(), "abcde");

    cFixedTextBuffer numbers(3);
    EXPECT_FALSE(numbers.AppendInt(1234));
    EXPECT_TRUE(numbers.AppendInt(-12));
    EXPECT_STREQ(numbers.Text(), "-12");
    cFixedTextBuffer extremes(11);
    EXPECT_TRUE(extremes.AppendInt(INT32_MIN));
    EXPECT_STREQ(extremes.Text(), "-2147483648");
}

TEST(FixedTextBuffer, EngineStringsAppendByTheirStoredLength) {
    cString text;
    ASSERT_TRUE(text.Resize(3, false));
    std::memcpy(text.Data(), "a\0b", 3);
    cFixedTextBuffer buffer(8);
    EXPECT_TRUE(buffer.AppendString(text));
    EXPECT_EQ(buffer.Length(), 3);
    EXPECT_EQ(std::memcmp(buffer.Text(), "a\0b", 4), 0);
    EXPECT_TRUE(buffer.AppendString(cString()));
    EXPECT_EQ(buffer.Length(), 3);
    cFixedTextBuffer empty(0);
    EXPECT_TRUE(empty.Append(""));
    EXPECT_FALSE(empty.Append("x"));
}
