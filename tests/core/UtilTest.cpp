#include "core/Util.h"
#include "platform/locale/SysLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

TEST(Util, SalesRegionFromTheLocaleTerritory) {
    struct Case {
        const char* locale;
        const char* region;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "USA"}, {"fr_CA", "USA"}, {"ja_JP.eucJP", "JAP"}, {"es_MX.UTF-8", "EU"}, {"de_DE@euro", "EU"},
        {"en_us.utf8", "USA"},  {"C", "EU"},      {"POSIX", "EU"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LC_ALL", c.locale, 1);
        EXPECT_STREQ(GetSalesRegion(), c.region);
    }
    unsetenv("LC_ALL");
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "en_CA.UTF-8", 1);
    EXPECT_STREQ(GetSalesRegion(), "USA"); // empty values are passed over
}

TEST(Util, RoundToNearestTakesHalvesDown) {
    const float cases[][2] = {{2.5f, 2.0f},   {-2.5f, -3.0f}, {0.5f, 0.0f}, {0.51f, 1.0f},
                              {-0.5f, -1.0f}, {-0.4f, 0.0f},  {7.0f, 7.0f}, {1e9f, 1e9f}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundToNearest(c[0]), c[1]) << c[0];
}

TEST(Util, LessByNameNoCaseSortsNullFirst) {
    struct Named {
        const char* name;
    };
    EXPECT_TRUE(LessByNameNoCase(Named{nullptr}, Named{"a"}));
    EXPECT_FALSE(LessByNameNoCase(Named{"a"}, Named{nullptr}));
    EXPECT_FALSE(LessByNameNoCase(Named{nullptr}, Named{nullptr}));
    std::vector<Named> list = {{"beta"}, {"Alpha"}, {nullptr}, {"ALPHA2"}};
    std::sort(list.begin(), list.end(), LessByNameNoCase<Named>);
    EXPECT_EQ(list[0].name, nullptr);
    EXPECT_STREQ(list[1].name, "Alpha");
    EXPECT_STREQ(list[2].name, "ALPHA2");
    EXPECT_STREQ(list[3].name, "beta");
}

} // namespace
