#include "core/text/TextWriter.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

namespace {

std::string TextOf(const cTextMemoryWriter& writer) {
    return std::string(writer.GetText().get(), writer.Total());
}

} // namespace

TEST(TextWriter, IndentsLinesAndFormatsNumbers) {
    cTextMemoryWriter writer(2, '.');
    writer.Begin();
    writer.Print("a");
    writer.PutControl(0);
    writer.SetIndentLevel(2);
    writer.Print("b");
    writer.Print(" c ");
    writer.PrintInt(INT32_MIN);
    writer.Print(" ");
    writer.PrintUnsigned(4294967295u);
    writer.Print(" ");
    writer.PrintFloat(-1.5f);
    writer.PutControl(1);
    writer.PutControl(7);
    writer.PutControl(0);
    writer.SetIndentLevel(1);
    writer.PrintFloat(FLT_MAX);
    writer.PrintLine("");
    writer.PrintLine("d");
    EXPECT_EQ(TextOf(writer), "a\r\n....b c -2147483648 4294967295 -1.5000..\r\n.."
                              "340282346638528859811704183484516925440.0000\r\n..d\r\n");
}

TEST(TextWriter, IndentationOfAnyWidth) {
    cTextMemoryWriter writer(300);
    writer.SetIndentLevel(10);
    writer.Print(nullptr);
    writer.Print("x");
    EXPECT_EQ(TextOf(writer), std::string(3000, ' ') + "x");
}

TEST(TextWriter, MemoryBlocksHold2048BytesEach) {
    cTextMemoryWriter writer;
    writer.Begin();
    const std::string bytes(5000, 'q');
    writer.Write(bytes.data(), 1000);
    writer.Write(bytes.data(), 4000);
    ASSERT_EQ(writer.BlockCount(), 3);
    EXPECT_EQ(writer.BlockUsed(0), 2048u);
    EXPECT_EQ(writer.BlockUsed(1), 2048u);
    EXPECT_EQ(writer.BlockUsed(2), 904u);
    const auto text = writer.GetText();
    EXPECT_EQ(std::string(text.get()), bytes);
    writer.Clear();
    EXPECT_EQ(writer.BlockCount(), 0);
    EXPECT_EQ(std::string(writer.GetText().get()), "");
}

TEST(TextWriter, FilesAreCreatedAndReplaced) {
    cTempFolder folder;
    const std::string path = folder.Path() + "out.txt";
    {
        cTextFileWriter writer;
        ASSERT_TRUE(writer.Open(path.c_str()));
        writer.SetIndentLevel(2);
        writer.Print("x");
        writer.PutControl(0);
        writer.Print("y");
        EXPECT_TRUE(writer.Good());
    }
    EXPECT_EQ(folder.Read("out.txt"), "    x\r\n    y");
    {
        cTextFileWriter writer;
        ASSERT_TRUE(writer.Open(path.c_str()));
    }
    EXPECT_EQ(folder.Read("out.txt"), "") << "opening and closing leaves an empty file";

    cTextFileWriter missing;
    EXPECT_FALSE(missing.Open((folder.Path() + "no/such/folder/out.txt").c_str()));
    missing.Print("ignored");
    EXPECT_FALSE(missing.Good());
}
