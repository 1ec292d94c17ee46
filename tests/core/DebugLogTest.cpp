#include "core/DebugLog.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <string>

TEST(DebugLog, LineFormattersCutToTheirLimits) {
    cDebugLogCapture capture;
    const std::string longText(5000, 'x');
    DebugPrintLine("%d %s", 7, "ships");
    DebugPrintLine("%s", longText.c_str());
    DebugPrintLong("%s", longText.c_str());
    DebugPrintShort("%s", longText.c_str());
    DebugPrintShort("no line end");
    const auto& lines = cDebugLogCapture::Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "7 ships\n");
    EXPECT_EQ(lines[1], std::string(255, 'x') + "\n");
    EXPECT_EQ(lines[2], std::string(4092, 'x') + "\n");
    EXPECT_EQ(lines[3], std::string(255, 'x'));
    EXPECT_EQ(lines[4], "no line end");
}
