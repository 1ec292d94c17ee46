#include "mission/CaptionSequence.h"

#include <gtest/gtest.h>

// A notice raised again while it is the latest entry is shown once; the same notice after another
// one is shown again.
TEST(CaptionSequenceTest, DropsOnlyARepeatOfTheMostRecentEntry) {
    MCaptionSequence captions;
    const struct {
        const char* key;
        const char* second;
        size_t countAfter;
    } cases[] = {
        {"ingame.multi_highlatency", "", 1},  {"ingame.multi_highlatency", "", 1},
        {"ingame.multi_highlatency", "x", 2}, {"other", "x", 3},
        {"ingame.multi_highlatency", "", 4},
    };
    for (const auto& c : cases) {
        captions.Add(cString(c.key), cString(c.second), nullptr);
        EXPECT_EQ(captions.Entries().size(), c.countAfter) << c.key << "/" << c.second;
    }
}
