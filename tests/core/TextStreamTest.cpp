#include "core/TextStream.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

TEST(TextStream, AppendsChainWithTheDefaultFormats) {
    cTextStream line;
    line.AppendText("x=").AppendInt(3).AppendFloat(1.5f);
    EXPECT_STREQ(line.Text().CStr(), "x=31.500");

    line.AppendText(nullptr).AppendString(cString(" y")).AppendString(cString());
    EXPECT_STREQ(line.Text().CStr(), "x=31.500 y");
}

TEST(TextStream, NumbersAtTheirLimits) {
    cTextStream line;
    line.AppendUInt(4294967295u).AppendText(" ").AppendInt(INT32_MIN).AppendText(" ").AppendFloat(-FLT_MAX);
    EXPECT_STREQ(line.Text().CStr(), "-1 -2147483648 -340282346638528859811704183484516925440.000");
}

TEST(TextStream, PointersAsHexadecimal) {
    cTextStream line;
    line.AppendPointer(reinterpret_cast<const void*>(uintptr_t{0xBEEF})).AppendText(" ").AppendPointer(nullptr);
    EXPECT_STREQ(line.Text().CStr(), "0x000000000000BEEF 0x0000000000000000");
}
