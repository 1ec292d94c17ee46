#include "units/traffic/TrafficItemList.h"

#include "core/text/TextLexer.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool ReadSection(const std::string& text) {
    cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
    return GetTrafficItemList()->Read(lexer);
}

TEST(TrafficItemListTest, ItemsAtAnyDepthTakeTheirStartValuesAndProperties) {
    GetTrafficItemList()->Clear();
    ASSERT_TRUE(ReadSection("{ item convoy { path = route properties { speed = F 7.5; columns = I 3; rowGap = I 25; "
                            "cyclic = B true; anims { Walk = I 2; walk = F 0.5; run = F 1; } } } "
                            "group { item \"second one\" { path = nowhere } other { x = y } } }"));
    ASSERT_EQ(GetTrafficItemList()->Count(), 2);
    const TrafficParams& first = GetTrafficItemList()->Item(0);
    EXPECT_EQ(first.speed, 7.5f);
    EXPECT_EQ(first.columns, 3);
    EXPECT_EQ(first.rowGap, 25.0f);
    EXPECT_TRUE(first.cyclic);
    // The reader's defaults replace the item's start values.
    EXPECT_EQ(first.startPt, 0);
    EXPECT_EQ(first.columnGap, 10.0f);
    ASSERT_EQ(first.anims.size(), 2u);
    EXPECT_EQ(first.anims.at(cString("WALK")), 0.5f);

    const TrafficParams& second = GetTrafficItemList()->Item(1);
    EXPECT_EQ(second.path, nullptr);
    EXPECT_EQ(second.startPt, -1);
    EXPECT_EQ(second.endPt, -1);
    EXPECT_EQ(second.columns, 1);
    EXPECT_EQ(second.rowGap, 40.0f);
    EXPECT_EQ(second.speed, 5.0f);

    GetTrafficItemList()->Remove(&first);
    EXPECT_EQ(GetTrafficItemList()->Count(), 1);
    EXPECT_EQ(&GetTrafficItemList()->Item(0), &second);
    GetTrafficItemList()->Clear();
}

TEST(TrafficItemListTest, ACutSectionStopsWithItsPlace) {
    struct cCase {
        const char* text;
        int32_t items;
    };
    const cCase cases[] = {
        {"{ item a { path = p } group { ", 1},
        {"{ item a { path = p", 1},
        {"{ item a { path", 0},
        {"{ item", 0},
        {"{ item a { path = p properties { speed = F 2; ", 1},
        {"item", 0},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.text);
        GetTrafficItemList()->Clear();
        cDebugLogCapture log;
        EXPECT_FALSE(ReadSection(c.text));
        EXPECT_EQ(GetTrafficItemList()->Count(), c.items);
        bool reported = false;
        for (const std::string& line : cDebugLogCapture::Lines())
            reported = reported || line.find("(0): traffic section: ") != std::string::npos;
        EXPECT_TRUE(reported);
    }
    GetTrafficItemList()->Clear();
}

} // namespace
