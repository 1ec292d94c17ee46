// The counters' countdown line: the format chosen when the time is set stays while it runs down,
// the whole seconds left are shown, and the line goes at 0.
#include "screens/Counters.h"

#include <gtest/gtest.h>

TEST(GICountersTimer, TheFormatSetWithTheTimeStaysWhileItRunsDown) {
    struct Case {
        float set;
        float elapsed;
        const char* text;
    } const cases[] = {
        {3700.0f, 0.5f, "01:01:39"},   // 3699.5 s left: whole seconds, rounded down
        {3700.0f, 200.0f, "00:58:20"}, // below an hour, still with the hours
        {59.0f, 0.0f, "59"},           {59.0f, 0.25f, "58"}, {125.0f, 60.0f, "01:05"}, {3600.0f, 3599.5f, "00:00:00"},
    };
    for (const Case& c : cases) {
        GICounters counters;
        counters.SetTimer(c.set);
        counters.UpdateTimer(c.elapsed);
        EXPECT_TRUE(counters.timerShown) << c.set << " " << c.elapsed;
        EXPECT_STREQ(counters.timerText.CStr(), c.text) << c.set << " " << c.elapsed;
    }
    GICounters counters;
    counters.SetTimer(2.0f);
    counters.UpdateTimer(1.5f);
    EXPECT_TRUE(counters.timerShown);
    counters.UpdateTimer(0.5f);
    EXPECT_FALSE(counters.timerShown);
}
