#include "online/stdnet/DateTime.h"

#include "tests/online/stdnet/LibraryPool.h"

#include <gtest/gtest.h>

using namespace xqstdnet;

TEST(ZDateTime, SecondsConvertBothWays) {
    cLibraryPool pool;
    const ZDateTime epoch = ZDateTime::FromSeconds(0);
    EXPECT_EQ(epoch.GetWeekDay(), 3);
    EXPECT_TRUE(epoch.Format().Equals("Thu, 01 Jan 1970 00:00:00 GMT"));
    const ZDateTime leapDay = ZDateTime::FromSeconds(951782400);
    EXPECT_EQ(leapDay.GetYear(), 2000);
    EXPECT_EQ(leapDay.GetMonth(), 2);
    EXPECT_EQ(leapDay.GetDay(), 29);
    EXPECT_EQ(leapDay.ToSeconds(), 951782400);
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2100));
    EXPECT_EQ(ZDateTime(1994, 11, 6, 8, 49, 37).ToSeconds(), 784111777);
    EXPECT_TRUE(ZDateTime(1994, 11, 6, 8, 49, 37).Format().Equals("Sun, 06 Nov 1994 08:49:37 GMT"));
    EXPECT_EQ(ZDateTime(1960, 1, 1, 0, 0, 0).ToSeconds(), 0);
}

TEST(ZDateTime, NormalisingCarriesMonthsAndSeconds) {
    cLibraryPool pool;
    const ZDateTime carried(2007, 14, 1, 0, 0, 0);
    EXPECT_EQ(carried.GetYear(), 2008);
    EXPECT_EQ(carried.GetMonth(), 2);
    const ZDateTime nextDay(2008, 1, 31, 25, 0, 0); // 90,000 seconds of the day
    EXPECT_EQ(nextDay.GetMonth(), 2);
    EXPECT_EQ(nextDay.GetDay(), 1);
    EXPECT_EQ(nextDay.GetSecondsOfDay(), 3600);
    EXPECT_TRUE(ZDateTime(2008, 1, 1, 0, 0, 0) < ZDateTime(2008, 1, 1, 0, 0, 1));
    EXPECT_TRUE(ZDateTime(2008, 2, 1, 0, 0, 0) >= ZDateTime(2008, 1, 31, 23, 59, 59));
}

TEST(ZDateTime, TheThreeHttpLayoutsReadTheSameInstant) {
    cLibraryPool pool;
    const ZDateTime expected(1994, 11, 6, 8, 49, 37);
    const char* texts[] = {"Sun, 06 Nov 1994 08:49:37 GMT", "06 Nov 1994 08:49:37 GMT",
                           "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", "Sun Nov 06 08:49:37 1994"};
    for (const char* text : texts) EXPECT_TRUE(ZDateTime(ZString(text)) == expected) << text;
    EXPECT_EQ(ZDateTime(ZString("Thursday, 01-Jan-49 00:00:00 GMT")).GetYear(), 2049);
    EXPECT_EQ(ZDateTime(ZString("Friday, 01-Jan-50 00:00:00 GMT")).GetYear(), 1950);
}

TEST(ZDateTime, UnreadableTextTakesTheCurrentTime) {
    cLibraryPool pool;
    SetClockOffset(-GetCurrentSeconds() + 86400 * 3); // the clock reads 1970-01-04
    for (const char* text : {"Sun, 06 nov 1994 08:49:37 GMT", "", "Sun, 06 Nov 1994 08:49:37 UTC", "Sun"}) {
        const ZDateTime read{ZString(text)};
        EXPECT_EQ(read.GetYear(), 1970) << text;
        EXPECT_EQ(read.GetDay(), 4) << text;
    }
    SetClockOffset(0);
}
