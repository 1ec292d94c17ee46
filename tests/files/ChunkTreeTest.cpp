#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "files/ChunkWriter.h"
#include "files/PhysicalDirectoryX86.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The bytes of one chunk.
std::string Chunk(const std::string& name, const std::string& body) {
    return Le32(static_cast<uint32_t>(name.size())) + name + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::string Float(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return Le32(bits);
}

// ROOT { 7, A { 1, 2 }, B { "hi" }, -1.5 } followed by a trailing 9.
std::string SampleTree() {
    return Chunk("ROOT", Le32(7) + Chunk("A", Le32(1) + Le32(2)) + Chunk("B", Le32(2) + "hi") + Float(-1.5f)) + Le32(9);
}

// A file written through the folder device of a temporary folder, read back as bytes.
class ChunkWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.Attach(CreatePhysicalDirectory(folder.Path().c_str(), "."));
        file = Adopt(device->OpenFile("tree.bin", cFileArchive::kModeWrite));
        ASSERT_TRUE(file);
    }
    std::string Written() {
        file.Reset();
        return folder.Read("tree.bin");
    }
    cTempFolder folder;
    cRefPtr<cFileArchive> device;
    cRefPtr<cFile> file;
};

} // namespace

TEST(ChunkReader, ReadsNamesValuesAndChildrenWithTheirAccounting) {
    cRefPtr<cFile> file = MemoryOf(SampleTree());
    cChunkReader reader(file.Get());
    cRefPtr<cChunkNode> root = reader.OpenRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(std::string(root->Name().CStr()), "ROOT");
    EXPECT_EQ(root->Depth(), 0);
    EXPECT_EQ(root->BodySize(), 4u + 17 + 15 + 4);
    EXPECT_EQ(root->ReadUIntStored(), 7u);
    EXPECT_EQ(reader.GetLastValue(), 7u);

    cRefPtr<cChunkNode> a = root->OpenChild();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Depth(), 1);
    EXPECT_EQ(reader.GetDepth(), 2);
    EXPECT_EQ(std::string(reader.GetCurrentName().CStr()), "A");
    int32_t first = 0, second = 0;
    a->GetInt(first).GetInt(second);
    EXPECT_EQ(first + second, 3);
    EXPECT_FALSE(a->HasRemaining(1));
    EXPECT_EQ(a->Close(), &reader);
    EXPECT_EQ(a->Close(), nullptr);
    // The child's header (9 bytes) and body (8) are both counted against the root.
    EXPECT_EQ(root->Remaining(), 40 - 4 - 9 - 8);

    cRefPtr<cChunkNode> b = root->OpenChild();
    ASSERT_TRUE(b);
    EXPECT_EQ(std::string(b->ReadString().CStr()), "hi");
    b->Close();
    float value = 0;
    root->GetFloat(value);
    EXPECT_EQ(value, -1.5f);
    EXPECT_TRUE(root->HasRemaining(0));
    EXPECT_FALSE(root->OpenChild());
    root->Close();
    EXPECT_EQ(reader.GetDepth(), 0);
    EXPECT_EQ(file->ReadUInt32(), 9u);
}

TEST(ChunkReader, UnreadChildrenAreSkippedWhetherClosedOrDropped) {
    for (bool close : {true, false}) {
        cRefPtr<cFile> file = MemoryOf(SampleTree());
        cChunkReader reader(file.Get());
        cRefPtr<cChunkNode> root = reader.OpenRoot();
        root->ReadUInt();
        {
            cRefPtr<cChunkNode> a = root->OpenChild();
            ASSERT_TRUE(a);
            a->ReadUInt(); // one of its two values
            if (close) a->Close();
        }
        EXPECT_EQ(root->Remaining(), 40 - 4 - 17) << close;
        cRefPtr<cChunkNode> b = root->OpenChild();
        ASSERT_TRUE(b);
        EXPECT_EQ(std::string(b->Name().CStr()), "B");
        b.Reset();
        EXPECT_EQ(root->ReadFloat(), -1.5f);
        // Dropping the root skips nothing more: it was read to its end.
        root.Reset();
        EXPECT_EQ(reader.GetDepth(), 0);
        EXPECT_EQ(file->ReadUInt32(), 9u);
    }
}

TEST(ChunkReader, EmptyChunksAndEmptyStrings) {
    cRefPtr<cFile> file = MemoryOf(std::string(8, '\0') + Chunk("S", Le32(0)));
    cChunkReader reader(file.Get());
    cRefPtr<cChunkNode> empty = reader.OpenRoot();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Name().Length(), 0);
    EXPECT_EQ(empty->BodySize(), 0u);
    empty->Close();
    cRefPtr<cChunkNode> s = reader.OpenRoot();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ReadString().Length(), 0);
    EXPECT_EQ(s->Remaining(), 0);
}

TEST(ChunkReader, TruncatedAndOversizedTreesFailCleanly) {
    const std::string tree = SampleTree();
    // Every cut of the root's header or body: the root is refused once any of it is missing.
    for (size_t cut = 0; cut + 4 < tree.size(); ++cut) {
        cRefPtr<cFile> file = MemoryOf(tree.substr(0, cut));
        cChunkReader reader(file.Get());
        cRefPtr<cChunkNode> root = reader.OpenRoot();
        EXPECT_FALSE(root) << cut;
    }
    const std::string hostile[] = {
        // A name that runs past the file.
        Le32(0x7FFFFFFF) + "AB" + std::string(8, '\0'),
        // A body that runs past the file.
        Chunk("R", "").substr(0, 5) + Le32(16) + std::string(5, '\0'),
    };
    for (const std::string& bytes : hostile) {
        cRefPtr<cFile> file = MemoryOf(bytes);
        cChunkReader reader(file.Get());
        EXPECT_FALSE(reader.OpenRoot());
    }
    // A child larger than what is left of its parent, and a child whose header does not fit.
    for (const std::string& body : {Le32(1) + "C" + Le32(100) + std::string(92, 'x'), std::string("\x05\0\0", 3)}) {
        cRefPtr<cFile> file = MemoryOf(Chunk("P", body) + std::string(200, '\0'));
        cChunkReader reader(file.Get());
        cRefPtr<cChunkNode> root = reader.OpenRoot();
        ASSERT_TRUE(root);
        EXPECT_FALSE(root->OpenChild());
        EXPECT_EQ(reader.GetDepth(), 1);
    }
    EXPECT_FALSE(cChunkReader().OpenRoot());
}

TEST(ChunkReader, AtMostTenNodesAreOpen) {
    std::string tree = Chunk("L10", "");
    for (int level = 9; level >= 0; --level)
        tree = Chunk("L" + std::to_string(level), tree);
    cRefPtr<cFile> file = MemoryOf(tree);
    cChunkReader reader(file.Get());
    cRefPtr<cChunkNode> nodes[11];
    nodes[0] = reader.OpenRoot();
    for (int level = 1; level < 10; ++level) {
        nodes[level] = nodes[level - 1]->OpenChild();
        ASSERT_TRUE(nodes[level]) << level;
    }
    EXPECT_EQ(reader.GetDepth(), 10);
    EXPECT_EQ(nodes[9]->Depth(), 9);
    EXPECT_FALSE(nodes[9]->OpenChild());
    // Refused before anything was read: the eleventh chunk is still all there.
    EXPECT_EQ(nodes[9]->Remaining(), 11);
}

TEST(ChunkReader, NodesOutlivingTheirReaderReadNothing) {
    cRefPtr<cFile> file = MemoryOf(SampleTree());
    cRefPtr<cChunkNode> root;
    {
        cChunkReader reader(file.Get());
        root = reader.OpenRoot();
    }
    EXPECT_FALSE(root->IsOpen());
    EXPECT_EQ(root->ReadUInt(), 0u);
    EXPECT_FALSE(root->OpenChild());
    EXPECT_EQ(root->Close(), nullptr);
}

TEST_F(ChunkWriterTest, SizesAreBackPatchedAndReadBack) {
    {
        cChunkWriter writer(file.Get());
        int32_t counter = 100;
        writer.BeginChunk("ROOT");
        writer.BeginChunk("KID");
        writer.WriteUInt32(0xA1B2C3D4u, counter);
        writer.EndChunk();
        EXPECT_EQ(counter, 96);
        writer.WriteFloat(2.25f, counter);
        writer.Write("xyz", 3, counter);
        EXPECT_EQ(counter, 89);
        writer.EndChunk();
        writer.EndChunk(); // none open: nothing
        writer.BeginChunk("");
    } // the writer ends the chunk left open
    const std::string bytes = Written();
    const std::string kid = Chunk("KID", Le32(0xA1B2C3D4u));
    EXPECT_EQ(bytes, Chunk("ROOT", kid + Float(2.25f) + "xyz") + std::string(8, '\0'));
    // The child of 4 bytes makes the root 4 + 8 + its name's length.
    EXPECT_EQ(kid.size(), 4u + 8 + 3);

    cRefPtr<cFile> in = MemoryOf(bytes);
    cChunkReader reader(in.Get());
    cRefPtr<cChunkNode> root = reader.OpenRoot();
    ASSERT_TRUE(root);
    cRefPtr<cChunkNode> child = root->OpenChild();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->ReadUInt(), 0xA1B2C3D4u);
    child->Close();
    EXPECT_EQ(root->ReadFloat(), 2.25f);
    char text[3];
    EXPECT_EQ(root->ReadBytes(text, 3), 3u);
    EXPECT_EQ(std::string(text, 3), "xyz");
    EXPECT_EQ(root->Remaining(), 0);
}
