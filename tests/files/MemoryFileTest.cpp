#include "files/MemoryFile.h"

#include "support/FileHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(MemoryFile, ReadsAreCutToTheBytesLeft) {
    cRefPtr<cMemoryFile> file = Adopt(MemoryFileFromBytes("abcdefg", 7));
    file->Seek(4, cFile::kSeekStart);
    char out[8] = {};
    uint32_t count = 0;
    EXPECT_EQ(file->Read(out, 4, &count), 3u);
    EXPECT_EQ(count, 3u);
    EXPECT_STREQ(out, "efg");
    EXPECT_EQ(file->Tell(), 7);
    EXPECT_EQ(file->Write("x", 1, &count), 0u); // read-only: dropped
    file->Seek(-2, cFile::kSeekEnd);
    EXPECT_EQ(file->Tell(), 5);
    file->Seek(1, cFile::kSeekCurrent);
    EXPECT_EQ(file->Tell(), 6);
}

TEST(MemoryFile, ReadsFromPositionsOutsideTheBufferDeliverNothing) {
    cRefPtr<cMemoryFile> file = Adopt(MemoryFileFromBytes("abcd", 4));
    char out[8] = {};
    for (int64_t position : {-1LL, -100000LL, 5LL, 1LL << 31, 0x7FFFFFFFLL}) {
        file->Seek(position, cFile::kSeekStart);
        EXPECT_EQ(file->Read(out, 4, nullptr), 0u) << position;
    }
    // Only the low 32 bits of an offset count.
    file->Seek((1LL << 32) + 2, cFile::kSeekStart);
    EXPECT_EQ(file->Tell(), 2);
    EXPECT_EQ(file->ReadUInt16(), uint16_t('c' | 'd' << 8));
}

TEST(MemoryFile, LoadToMemoryFileSharesTheBufferOfAMemoryFile) {
    cRefPtr<cMemoryFile> file = Adopt(MemoryFileFromBytes("0123456789", 10));
    file->Seek(5, cFile::kSeekStart);
    cRefPtr<cMemoryFile> copy = Adopt(LoadToMemoryFile(file.Get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Buffer(), file->Buffer());
    EXPECT_EQ(copy->Tell(), 0);
    EXPECT_EQ(file->Tell(), 5);
    EXPECT_EQ(copy->ReadUInt32(), uint32_t('0' | '1' << 8 | '2' << 16 | '3' << 24));
    EXPECT_EQ(LoadToMemoryFile(nullptr), nullptr);
    EXPECT_EQ(MemoryFileFromBytes(nullptr, 4), nullptr);
}

TEST(MemoryFile, RangeCopyAndBufferLifetime) {
    {
        cRefPtr<cMemoryFile> file = Adopt(MemoryFileFromBytes("0123456789", 10));
        cRefPtr<cMemoryFile> range = Adopt(cFile::ReadRangeToMemory(file.Get(), 3, 4));
        ASSERT_TRUE(range);
        EXPECT_EQ(range->GetSize64(), 4);
        EXPECT_STREQ(range->ReadToEnd().CStr(), "3456");
        EXPECT_EQ(cByteBuffer::LiveCount(), 2);
        EXPECT_EQ(cByteBuffer::LiveBytes(), 14);
        file.Reset();
        EXPECT_EQ(cByteBuffer::LiveCount(), 1);
    }
    EXPECT_EQ(cByteBuffer::LiveCount(), 0);
    // A buffer of size 0 still owns a byte and reports size 0.
    cRefPtr<cByteBuffer> empty;
    empty.Attach(cByteBuffer::Create(0));
    ASSERT_TRUE(empty);
    EXPECT_NE(empty->Data(), nullptr);
    EXPECT_EQ(empty->Size(), 0);
    cRefPtr<cByteBuffer> negative;
    negative.Attach(cByteBuffer::Create(-5));
    EXPECT_EQ(negative->Size(), 0);
    EXPECT_EQ(cByteBuffer::LiveBytes(), 0);
}
