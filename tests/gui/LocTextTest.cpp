#include "gui/LocText.h"

#include <gtest/gtest.h>

TEST(LocTextTest, KeysWithoutTextsShowAsThemselves) {
    cLocText texts;
    const struct {
        const char* key;
        const char* shown;
    } cases[] = {
        {"globals.unknown", "globals.unknown"},
        {".<|globals.pleasewait|.>", "<globals.pleasewait>"},
        {"^FE.opt_button_a", "FE.OPT_BUTTON_A"},
        {"a||b|", "ab"},
        {"^.|.", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(cString::FromWide(texts.GetText(c.key).CStr()).CStr(), c.shown) << c.key;
}
