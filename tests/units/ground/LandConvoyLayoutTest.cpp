// The convoy's block: slot classes from the scene's tables, the columns across the path, the rows
// along it, the offset's wrap and the members' names.
#include "units/ground/LandConvoyLayout.h"

#include "core/text/TextLexer.h"
#include "script/proptree/PropTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<CPropTree> Tree(const std::string& text) {
    auto tree = std::make_unique<CPropTree>();
    cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
    EXPECT_TRUE(tree->Parse(lexer, false, nullptr)) << text;
    return tree;
}

} // namespace

TEST(LandConvoyLayout, SlotsTakeTheLastGroupThatNamesThemAndIgnoreSlotsBeyondTheBlock) {
    // Group 1 fills every slot; group 2 names slot 3 and slot 9 of a block of 6, group 3 slot 7.
    const auto tree =
        Tree("{ Rows = I 2; Columns = I 3; ColumnGap = F 10; RowGap = F 25; HP = F 1;"
             "  Type1 { Type = I 5; Position1 = I 0; Position2 = I -1; Position3 = I -1; Position4 = I -1; }"
             "  Type2 { Type = I 7; Position1 = I 3; Position2 = I 9; Position3 = I -1; Position4 = I -1; }"
             "  Type3 { Type = I 8; Position1 = I 7; Position2 = I -1; Position3 = I -1; Position4 = I -1; } }");
    const LandConvoyLayout layout = LandConvoyLayout::FromProperties(*tree);
    EXPECT_EQ(layout.Rows(), 2);
    EXPECT_EQ(layout.Columns(), 3);
    EXPECT_EQ(layout.SlotClasses(), (std::vector<int32_t>{5, 5, 7, 5, 5, 5}));
    EXPECT_EQ(layout.rowGap, 25.0f);
    EXPECT_EQ(layout.hp, 1.0f);

    // Sizes outside the message's byte are clamped; a negative one leaves no slots.
    const struct {
        const char* text;
        int32_t rows;
        int32_t columns;
    } sizes[] = {{"{ Rows = I -4; Columns = I 3; }", 0, 3}, {"{ Rows = I 300; Columns = I 2; }", 255, 2}};
    for (const auto& c : sizes) {
        const LandConvoyLayout clamped = LandConvoyLayout::FromProperties(*Tree(c.text));
        EXPECT_EQ(clamped.Rows(), c.rows) << c.text;
        EXPECT_EQ(clamped.Columns(), c.columns) << c.text;
        EXPECT_EQ(clamped.SlotClasses().size(), static_cast<size_t>(c.rows * c.columns)) << c.text;
    }
}

TEST(LandConvoyLayout, ColumnsStandAcrossThePathAroundItsMiddle) {
    LandConvoyLayout layout;
    layout.columnGap = 10.0f;
    layout.SetSize(1, 3);
    EXPECT_EQ(layout.Lateral(0), -10.0f);
    EXPECT_EQ(layout.Lateral(1), 0.0f);
    EXPECT_EQ(layout.Lateral(2), 10.0f);
    layout.SetSize(1, 4);
    EXPECT_EQ(layout.Lateral(0), -15.0f);
    EXPECT_EQ(layout.Lateral(3), 15.0f);
}

TEST(LandConvoyLayout, TheOffsetWrapsAtThePathEndsAndNeverMovesWithoutAPath) {
    const struct {
        float offset;
        float speed;
        bool reverse;
        float dt;
        float length;
        float expected;
    } cases[] = {
        {95.0f, 10.0f, false, 1.0f, 100.0f, 5.0f},
        {2.0f, 5.0f, true, 1.0f, 100.0f, 97.0f},
        // Several laps in one step.
        {10.0f, 250.0f, false, 1.0f, 100.0f, 60.0f},
        {10.0f, 1.0e6f, false, 1.0f, 100.0f, 10.0f},
        {10.0f, 250.0f, true, 1.0f, 100.0f, 60.0f},
        // No path length: no motion, and no endless wrap.
        {10.0f, 5.0f, false, 1.0f, 0.0f, 10.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(LandConvoyLayout::Advance(c.offset, c.speed, c.reverse, c.dt, c.length), c.expected)
            << c.offset << " " << c.speed << " " << c.reverse << " " << c.length;
}

TEST(LandConvoyLayout, RowsStandAheadInTheDirectionOfTravelWrappedFully) {
    LandConvoyLayout layout;
    layout.rowGap = 30.0f;
    layout.offset = 80.0f;
    EXPECT_FLOAT_EQ(layout.RowDistance(0, 100.0f), 80.0f);
    EXPECT_FLOAT_EQ(layout.RowDistance(1, 100.0f), 10.0f);
    // 230 is more than one lap past the end.
    EXPECT_FLOAT_EQ(layout.RowDistance(5, 100.0f), 30.0f);
    layout.reverse = true;
    layout.offset = 10.0f;
    EXPECT_FLOAT_EQ(layout.RowDistance(1, 100.0f), 80.0f);
    EXPECT_FLOAT_EQ(layout.RowDistance(7, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(layout.RowDistance(1, 0.0f), 0.0f);
}

TEST(LandConvoyLayout, MembersAreNamedWithRomanNumerals) {
    const struct {
        int32_t value;
        const char* text;
    } numerals[] = {{1, "I"},    {4, "IV"},         {9, "IX"},           {14, "XIV"},   {40, "XL"}, {90, "XC"},
                    {400, "CD"}, {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {4000, "N/A"}, {0, "N/A"}, {-3, "N/A"}};
    for (const auto& c : numerals)
        EXPECT_STREQ(RomanNumeral(c.value).CStr(), c.text) << c.value;
    EXPECT_STREQ(LandConvoyLayout::MemberName("road_convoy", 6).CStr(), "road_convoy-VI");
    const std::string longName(200, 'c');
    const cString cut = LandConvoyLayout::MemberName(longName.c_str(), 2);
    EXPECT_EQ(cut.Length(), 127);
}
