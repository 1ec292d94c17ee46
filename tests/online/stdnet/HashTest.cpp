#include "online/stdnet/Hash.h"

#include <gtest/gtest.h>

using namespace xqstdnet;

// Expected values from the classic shift-and-add form of the one-at-a-time hash, worked apart.
TEST(StdnetHash, TextHashesMatchTheShiftAndAddForm) {
    EXPECT_EQ(HashText("ab"), 0x45E61E58u);
    EXPECT_EQ(HashText("ab"), HashFinish(HashCombine(HashCombine(HashSeed(), 'a'), 'b')));
    EXPECT_EQ(HashWideText(u"ab"), HashText("ab"));
    EXPECT_EQ(HashText(""), 0u);
    EXPECT_EQ(HashInteger(0), 0u);
}

TEST(StdnetHash, HighBytesAreSignedInNarrowTextOnly) {
    EXPECT_EQ(HashText("\xE9"), 0x409848FFu);
    EXPECT_EQ(HashWideText(u"\u00E9"), 0x7D4B7A55u);
}
