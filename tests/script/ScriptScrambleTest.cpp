#include "script/ScriptScramble.h"

#include <gtest/gtest.h>

#include <string>

TEST(ScriptScrambleTest, EveryByteRoundTripsAndOnlyTheBlankScramblesToOne) {
    for (int byte = 0; byte < 256; ++byte) {
        const uint8_t scrambled = ScrambleScriptByte(static_cast<uint8_t>(byte));
        EXPECT_EQ(DescrambleScriptByte(scrambled), byte);
        EXPECT_EQ(scrambled == 1, byte == ' ') << byte;
    }
}

TEST(ScriptScrambleTest, TheHeaderBecomesBlanks) {
    std::string file = "HEAD";
    file += '\x01';
    for (const char c : std::string("x=1"))
        file += static_cast<char>(ScrambleScriptByte(static_cast<uint8_t>(c)));
    DescrambleScriptText(file.data(), file.size());
    EXPECT_EQ(file, "     x=1");

    std::string bare;
    for (const char c : std::string("y=2"))
        bare += static_cast<char>(ScrambleScriptByte(static_cast<uint8_t>(c)));
    DescrambleScriptText(bare.data(), bare.size());
    EXPECT_EQ(bare, "y=2");
    DescrambleScriptText(nullptr, 0);
}
