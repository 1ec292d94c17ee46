#include "core/text/TextOutStream.h"
#include "core/ByteBuffer.h"
#include "files/FileArchive.h"
#include "files/FileSystemX86.h"
#include "files/MemoryFile.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <memory>

namespace {

TEST(TextOutStream, IndentsLinesAndFormatsNumbers) {
    cMemoryTextOutStream stream(2, '.');
    stream.Write("a");
    stream.NewLine();
    stream.SetLevel(2);
    stream.Write("b");
    stream.Write(" c ");
    stream.WriteInt(INT32_MIN);
    stream.Write(" ");
    stream.WriteUInt(4294967295u);
    stream.Write(" ");
    stream.WriteFloat(-1.5f);
    stream.NewLine();
    stream.SetLevel(1);
    stream.WriteFloat(FLT_MAX);
    stream.Write(nullptr);
    stream.NewLine();
    EXPECT_EQ(stream.Text(), "a\r\n....b c -2147483648 4294967295 -1.5000\r\n.."
                             "340282346638528859811704183484516925440.0000\r\n");
}

TEST(TextOutStream, WritesToFiles) {
    cTempFolder folder;
    cFileSystemX86 fileSystem;
    fileSystem.Mount(folder.Path().c_str(), ".", 0, true, -1);
    {
        cRefPtr<cFile> file = Adopt(fileSystem.OpenFile("out.txt", cFileArchive::kModeWrite));
        ASSERT_TRUE(file);
        cFileTextOutStream stream(file.Get());
        stream.SetLevel(1);
        stream.Write("line");
        stream.NewLine();
        EXPECT_TRUE(stream.Good());
    }
    EXPECT_EQ(folder.Read("out.txt"), "    line\r\n");

    // A file that takes no bytes marks the stream as failed.
    cRefPtr<cByteBuffer> buffer = Adopt(cByteBuffer::Create(4));
    cRefPtr<cMemoryFile> readOnly = Adopt(cMemoryFile::FromBuffer(buffer.Get()));
    cFileTextOutStream failing(readOnly.Get());
    failing.Write("x");
    EXPECT_FALSE(failing.Good());
}

} // namespace
