#include "files/File.h"
#include "files/FileArchive.h"
#include "files/FileX86.h"
#include "files/MemoryFile.h"
#include "files/PhysicalDirectoryX86.h"
#include "files/WindowFile.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A file that claims a size it never delivers, as a damaged device might.
class cHugeFile : public cFile {
public:
    explicit cHugeFile(int64_t size) : size(size) {}
    bool IsValid() override { return true; }
    bool Seek(int64_t, int32_t) override { return true; }
    int64_t Tell() override { return 0; }
    uint32_t Read(void*, uint32_t, uint32_t* out) override {
        if (out) *out = 0;
        return 0;
    }
    uint32_t Write(const void*, uint32_t, uint32_t* out) override { return Read(nullptr, 0, out); }
    int64_t GetSize64() override { return size; }

private:
    int64_t size;
};

} // namespace

TEST(File, TypedValuesRoundTripThroughARealFileInLittleEndian) {
    cTempFolder folder;
    cRefPtr<cFileArchive> device;
    device.Attach(CreatePhysicalDirectory(folder.Path().c_str(), "."));
    {
        cRefPtr<cFile> out = Adopt(device->OpenFile("values.bin", cFileArchive::kModeWrite));
        ASSERT_TRUE(out);
        uint32_t count = 0;
        out->WriteInt32(-2, &count);
        EXPECT_EQ(count, 4u);
        out->WriteUInt32(0x01020304u);
        out->WriteFloat(1.5f);
        out->WriteString("Hello", &count);
        EXPECT_EQ(count, 5u); // the count of the last write
        out->WriteString("");
        out->WriteText("raw");
    }
    const std::string bytes = folder.Read("values.bin");
    EXPECT_EQ(bytes.substr(0, 8), Le32(0xFFFFFFFEu) + Le32(0x01020304u));
    EXPECT_EQ(bytes.substr(12), Le32(5) + "Hello" + Le32(0) + "raw");

    cRefPtr<cFile> in = Adopt(device->OpenFile("VALUES.BIN", cFileArchive::kModeRead));
    ASSERT_TRUE(in);
    uint32_t count = 0;
    EXPECT_EQ(in->ReadInt32(&count), -2);
    EXPECT_EQ(in->ReadUInt32(), 0x01020304u);
    EXPECT_EQ(in->ReadFloat(), 1.5f);
    EXPECT_STREQ(in->ReadString(&count).CStr(), "Hello");
    EXPECT_EQ(count, 9u);
    EXPECT_EQ(in->ReadString(&count).Length(), 0);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(in->ReadUInt16(), uint16_t('r' | 'a' << 8));
    EXPECT_EQ(in->ReadInt16(&count), 0); // one byte left: no value
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(in->Tell(), static_cast<int64_t>(bytes.size()));
}

TEST(File, ReadStringPadsShortDataWithBlanksUpToTheCap) {
    cRefPtr<cFile> file = MemoryOf(Le32(6) + "abc");
    uint32_t count = 0;
    const cString s = file->ReadString(&count);
    EXPECT_EQ(s.Length(), 6);
    EXPECT_STREQ(s.CStr(), "abc   ");
    EXPECT_EQ(count, 7u);
}

TEST(File, ReadStringRefusesAHostileLengthTheFileCannotHold) {
    for (uint32_t length : {cFile::kMaxPaddedString + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        cRefPtr<cFile> file = MemoryOf(Le32(length) + "abc");
        uint32_t count = 99;
        EXPECT_EQ(file->ReadString(&count).Length(), 0) << length;
        EXPECT_EQ(count, 4u);
    }
    // A long string that is really there is read whole.
    const std::string text(cFile::kMaxPaddedString + 10, 'x');
    cRefPtr<cFile> file = MemoryOf(Le32(static_cast<uint32_t>(text.size())) + text);
    uint32_t count = 0;
    EXPECT_EQ(file->ReadString(&count).Length(), static_cast<int32_t>(text.size()));
    EXPECT_EQ(count, text.size() + 4);
    // Within the cap the padding rule still holds for a length the file cannot hold.
    cRefPtr<cFile> padded = MemoryOf(Le32(cFile::kMaxPaddedString) + "ab");
    const cString s = padded->ReadString(&count);
    ASSERT_EQ(s.Length(), static_cast<int32_t>(cFile::kMaxPaddedString));
    EXPECT_EQ(std::string(s.CStr(), 3), "ab ");
    EXPECT_EQ(count, 6u);
}

TEST(File, ReadToEndKeepsZeroBytesAndIsEmptyAtTheEnd) {
    const std::string bytes("a\0b\0\0c", 6);
    cRefPtr<cFile> file = MemoryOf(bytes);
    file->Seek(1, cFile::kSeekStart);
    uint32_t count = 0;
    const cString rest = file->ReadToEnd(&count);
    EXPECT_EQ(std::string(rest.CStr(), rest.Length()), bytes.substr(1));
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(file->ReadToEnd(&count).Length(), 0);
    EXPECT_EQ(count, 0u);
}

TEST(File, GetSizeSplitsA64BitSize) {
    cHugeFile file(5LL << 30);
    uint32_t high = 0;
    EXPECT_EQ(file.GetSize(&high), static_cast<uint32_t>((5LL << 30) & 0xFFFFFFFF));
    EXPECT_EQ(high, 1u);
}

TEST(File, WholeFileCopiesFailOnAShortRead) {
    cHugeFile file(1000);
    EXPECT_EQ(LoadToMemoryFile(&file), nullptr);
    EXPECT_EQ(cFile::ReadRangeToMemory(&file, 10, 100), nullptr);
    EXPECT_EQ(cByteBuffer::LiveCount(), 0); // the buffers of the failed copies are gone
    // A range beyond the file's end fails before anything is allocated.
    cRefPtr<cFile> small = MemoryOf("abc");
    EXPECT_EQ(cFile::ReadRangeToMemory(small.Get(), 0, 0x7FFFFFFF), nullptr);
    EXPECT_EQ(cFile::ReadRangeToMemory(small.Get(), 1, 3), nullptr);
    EXPECT_EQ(cByteBuffer::LiveCount(), 1);
}

TEST(File, KindTestsFollowTheClassRecords) {
    cTempFolder folder;
    folder.Write("f.bin", "abcd");
    cRefPtr<cFileArchive> device;
    device.Attach(CreatePhysicalDirectory(folder.Path().c_str(), "."));
    cRefPtr<cFile> disk = Adopt(device->OpenFile("f.bin", cFileArchive::kModeRead));
    cRefPtr<cFile> memory = MemoryOf("abcd");
    cRefPtr<cFile> window = Adopt<cFile>(cWindowFile::Create(MemoryFileFromBytes("abcd", 4), 1, 2));
    ASSERT_TRUE(disk && memory && window);

    EXPECT_STREQ(disk->GetClassName(), "cFileX86");
    EXPECT_STREQ(memory->GetClassName(), "cMemoryFile");
    EXPECT_STREQ(window->GetClassName(), "cFile");
    for (cFile* file : {disk.Get(), memory.Get(), window.Get()}) {
        EXPECT_TRUE(file->IsKindOf(cRoot::StaticClassId()));
        EXPECT_TRUE(file->IsKindOf(cFile::StaticClassId()));
    }
    EXPECT_TRUE(memory->IsKindOf(cMemoryFile::StaticClassId()));
    EXPECT_FALSE(memory->IsKindOf(cFileX86::StaticClassId()));
    EXPECT_FALSE(disk->IsKindOf(cMemoryFile::StaticClassId()));
    EXPECT_FALSE(window->IsKindOf(cMemoryFile::StaticClassId()));
    EXPECT_EQ(ClassCast<cMemoryFile>(disk.Get()), nullptr);

    // Only a real memory file shares its buffer; the others are copied.
    cRefPtr<cFile> fromDisk = Adopt<cFile>(LoadToMemoryFile(disk.Get()));
    ASSERT_TRUE(fromDisk);
    EXPECT_STREQ(fromDisk->ReadToEnd().CStr(), "abcd");
    cRefPtr<cFile> fromWindow = Adopt<cFile>(LoadToMemoryFile(window.Get()));
    ASSERT_TRUE(fromWindow);
    EXPECT_STREQ(fromWindow->ReadToEnd().CStr(), "bc");
}
