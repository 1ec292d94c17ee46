#include "files/StreamArchive.h"
#include "files/FileSystemX86.h"
#include "support/ArchiveBytes.h"
#include "support/FileHelpers.h"
#include "support/StreamArchiveBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::vector<sStreamFile> kFiles = {
    {"scripts/a.lua", "print('a')", false},
    {"Scripts/Sub/B.lua", SampleText(70000), true},
    {"data/empty.bin", "", true},
};

// A folder mounted at the root of a file system that knows stream archives.
class StreamArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        fileSystem.AddDeviceFactory(cStreamArchiveFactory::GetOrCreate());
        ASSERT_TRUE(fileSystem.Mount(folder.Path().c_str(), ".", 0, true, -1));
    }

    cStreamArchive* MountArchive(const std::string& name, const std::string& bytes) {
        folder.Write(name, bytes);
        return static_cast<cStreamArchive*>(fileSystem.Mount(name.c_str(), "sar", 101, false, -1));
    }

    cTempFolder folder;
    cFileSystemX86 fileSystem;
};

} // namespace

TEST(StreamArchive, CheckValueIsTheComplementOfARegisterStartedAtTheProjectValue) {
    // The table-driven register, one lookup a byte, as the format defines it.
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    const std::string bytes = SampleText(1000);
    uint32_t reg = cStreamArchive::kCheckStart;
    for (unsigned char byte : bytes)
        reg = (reg >> 8) ^ table[(reg ^ byte) & 255];
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(cStreamArchive::CheckValue(data, bytes.size()), ~reg);
    // Checks run on in blocks.
    EXPECT_EQ(cStreamArchive::CheckValue(data + 400, 600, cStreamArchive::CheckValue(data, 400)), ~reg);
}

TEST_F(StreamArchiveTest, ServesStoredAndPackedEntries) {
    cStreamArchive* archive = MountArchive("content.msar", BuildStreamArchive(kFiles));
    ASSERT_TRUE(archive);
    for (const sStreamFile& file : kFiles) {
        cRefPtr<cFile> opened = Adopt(fileSystem.OpenFile(("sar/" + file.name).c_str(), cFileArchive::kModeRead));
        ASSERT_TRUE(opened) << file.name;
        EXPECT_TRUE(ClassCast<cMemoryFile>(opened.Get()));
        EXPECT_EQ(ContentOf(opened.Get()), file.content) << file.name;
    }
    EXPECT_TRUE(fileSystem.FileExists("SAR/SCRIPTS/A.LUA"));
    EXPECT_FALSE(archive->FileExists("scripts"));
    EXPECT_FALSE(Adopt(archive->OpenFile("scripts/a.lua", cFileArchive::kModeWrite)));
    std::vector<cString> names;
    archive->EnumerateFiles("scripts/", ".lua", false, names);
    EXPECT_EQ(Texts(names), std::vector<std::string>{"scripts/a.lua"});
    names.clear();
    archive->EnumerateFiles("", "", true, names);
    EXPECT_EQ(names.size(), 3u);
}

TEST_F(StreamArchiveTest, ArchivesWithoutEntriesPass) {
    // The table is only its tag and count, and the file ends right after it.
    const std::string bytes = BuildStreamArchive({});
    EXPECT_EQ(bytes.size(), 16u + 6);
    cStreamArchive* archive = MountArchive("empty.msar", bytes);
    ASSERT_TRUE(archive);
    EXPECT_TRUE(archive->Entries().empty());
    EXPECT_TRUE(cStreamArchive::Verify("empty.msar"));
}

TEST_F(StreamArchiveTest, AnyChangeFailsTheCheck) {
    const std::string sound = BuildStreamArchive(kFiles);
    folder.Write("sound.msar", sound);
    EXPECT_TRUE(cStreamArchive::Verify("sound.msar"));
    folder.Write("appended.msar", sound + "x");
    EXPECT_FALSE(cStreamArchive::Verify("appended.msar"));
    std::string magic = sound;
    magic[1] = 'P';
    folder.Write("magic.msar", magic);
    EXPECT_FALSE(cStreamArchive::Verify("magic.msar"));
    for (size_t at = 4; at < sound.size(); at += 7) {
        std::string changed = sound;
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        folder.Write("changed.msar", changed);
        EXPECT_FALSE(cStreamArchive::Verify("changed.msar")) << at;
    }
    EXPECT_FALSE(cStreamArchive::Verify("missing.msar"));
}

TEST_F(StreamArchiveTest, SoundlyCheckedButBadTablesAreRefused) {
    const std::string sound = BuildStreamArchive(kFiles);
    const size_t firstEntry = 16 + 6;
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        bool wide;
    } cases[] = {
        // Sizes whose 32-bit sum wraps around to the file's size.
        {"wrapping sizes", 8, 0xFFFFFFF0u, true},
        {"an entry count above the table's", 20, 9, false},
        {"data beyond the data area", firstEntry + 2, 0x7FFFFFF0u, true},
        {"a stored entry whose sizes differ", firstEntry + 6, 3, true},
        {"a name field longer than the table", firstEntry + 15, 250, false},
    };
    for (const Case& c : cases) {
        std::string bytes = sound;
        if (c.wide) {
            PatchU32(bytes, c.offset, c.value);
        } else if (c.offset == 20) {
            PatchU16(bytes, c.offset, c.value);
        } else {
            bytes[c.offset] = static_cast<char>(c.value);
        }
        if (c.offset == 8) PatchU32(bytes, 12, static_cast<uint32_t>(bytes.size() - 16 + 0x10));
        SealStreamArchive(bytes);
        folder.Write("bad.msar", bytes);
        EXPECT_FALSE(cStreamArchive::Verify("bad.msar")) << c.what;
    }
    // A packed entry whose stream is damaged opens as nothing rather than as a short file.
    std::string bytes = sound;
    const size_t packedData =
        bytes.size() - cPakWriter::Deflate(kFiles[1].content).size() - cPakWriter::Deflate(kFiles[2].content).size();
    // A first block of the reserved type.
    bytes[packedData] = static_cast<char>(0xFF);
    SealStreamArchive(bytes);
    cStreamArchive* archive = MountArchive("damaged.msar", bytes);
    ASSERT_TRUE(archive);
    EXPECT_FALSE(Adopt(archive->OpenFile("scripts/sub/b.lua", cFileArchive::kModeRead)));
    EXPECT_TRUE(Adopt(archive->OpenFile("scripts/a.lua", cFileArchive::kModeRead)));
}

TEST_F(StreamArchiveTest, FactoryNames) {
    const std::string bytes = BuildStreamArchive(kFiles);
    for (const char* name : {".msar", "UPPER.MSAR", "a.msar.bak"})
        folder.Write(name, bytes);
    cStreamArchiveFactory* factory = cStreamArchiveFactory::GetOrCreate();
    for (const char* name : {".msar", "UPPER.MSAR"}) {
        cRefPtr<cFileArchive> device;
        device.Attach(factory->Create(name, "."));
        EXPECT_TRUE(device) << name;
    }
    EXPECT_FALSE(factory->Create("a.msar.bak", "."));
    EXPECT_FALSE(factory->Create("msar", "."));
}
