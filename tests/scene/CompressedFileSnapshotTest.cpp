#include "scene/CompressedFileSnapshot.h"

#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

namespace {

std::string Inflate(const CompressedFileSnapshot::sEntry& entry) {
    std::string out(static_cast<size_t>(entry.bound), '\0');
    uLongf size = static_cast<uLongf>(entry.bound);
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, entry.data.get(),
                         static_cast<uLong>(entry.compressedSize)),
              Z_OK);
    out.resize(size);
    return out;
}

class CompressedFileSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.FileSystem()->AddContentName("PackA");
        folder.FileSystem()->AddContentName("PackB");
    }
    void TearDown() override { CompressedFileSnapshot::Update({}); }

    cScriptFolder folder;
};

} // namespace

TEST_F(CompressedFileSnapshotTest, KeepsTheContentFilesOfTheListCompressed) {
    std::string script;
    for (int32_t i = 0; i < 200; ++i)
        script += "Common.Value" + std::to_string(i) + " = " + std::to_string(i * 7) + "\n";
    folder.Write("interface/_Common.lua", "base = 1\n");
    folder.Write("interface/_Common_PackA.lua", script);
    folder.Write("interface/_Common_PackB.lua", "packB = true\n");
    folder.Write("interface/Empty_PackB.lua", "");

    const int32_t before = CompressedFileSnapshot::CompressionCount();
    CompressedFileSnapshot::Update({"interface/_Common.lua", "interface/Empty.lua"});
    CompressedFileSnapshot::Update({"interface/_Common.lua", "interface/Empty.lua"});
    EXPECT_EQ(CompressedFileSnapshot::CompressionCount() - before, 3);

    const auto& entries = CompressedFileSnapshot::Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(Inflate(entries[0]), script);
    EXPECT_LT(entries[0].compressedSize, static_cast<int32_t>(script.size()));
    // Bound = size + size / 1000 + 12: 4330 + 4 + 12, and 13 + 0 + 12.
    ASSERT_EQ(script.size(), 4330u);
    EXPECT_EQ(entries[0].bound, 4346);
    EXPECT_EQ(Inflate(entries[1]), "packB = true\n");
    EXPECT_EQ(entries[1].bound, 25);
    EXPECT_EQ(entries[2].bound, 12);
    EXPECT_EQ(Inflate(entries[2]), "");

    // A different list rebuilds; Clear frees the entries and keeps the list.
    CompressedFileSnapshot::Update({"interface/Empty.lua"});
    EXPECT_EQ(CompressedFileSnapshot::Entries().size(), 1u);
    CompressedFileSnapshot::Clear();
    EXPECT_TRUE(CompressedFileSnapshot::Entries().empty());
    EXPECT_EQ(CompressedFileSnapshot::FileList().size(), 1u);
}
