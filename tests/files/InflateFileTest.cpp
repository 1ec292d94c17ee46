#include "files/InflateFile.h"
#include "files/MemoryFile.h"
#include "support/ArchiveBytes.h"
#include "support/FileHelpers.h"
#include "tools/pak/PakWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A memory file holding some leading bytes, a packed stream, and some trailing bytes.
struct cPackedSource {
    explicit cPackedSource(const std::string& stream)
        : packed(stream), bytes("lead" + stream + "trail"),
          file(Adopt(MemoryFileFromBytes(bytes.data(), static_cast<int32_t>(bytes.size())))) {}

    cRefPtr<cInflateFile> Open(uint32_t size, uint32_t inputSize = 16384, uint32_t outputSize = 65536) {
        return Adopt(
            cInflateFile::Create(file.Get(), 4, static_cast<uint32_t>(packed.size()), size, inputSize, outputSize));
    }

    std::string packed;
    std::string bytes;
    cRefPtr<cMemoryFile> file;
};

std::string ReadAll(cFile* file, uint32_t piece) {
    std::string out;
    std::string buffer(piece, '\0');
    while (uint32_t got = file->Read(buffer.data(), piece, nullptr))
        out.append(buffer, 0, got);
    return out;
}

} // namespace

TEST(InflateFileTest, ReadsInPiecesOfEverySize) {
    const std::string content = SampleText(200000);
    cPackedSource source(cPakWriter::Deflate(content));
    // Tiny buffers force many refills of both; large pieces are inflated straight into the caller's memory.
    for (uint32_t piece : {1u, 13u, 4096u, 70000u, 300000u}) {
        for (uint32_t bufferSize : {7u, 65536u}) {
            cRefPtr<cInflateFile> file = source.Open(static_cast<uint32_t>(content.size()), bufferSize, bufferSize);
            ASSERT_TRUE(file);
            EXPECT_EQ(ReadAll(file.Get(), piece), content) << piece << " " << bufferSize;
            EXPECT_EQ(file->Tell(), static_cast<int64_t>(content.size()));
            EXPECT_FALSE(file->IsBroken());
        }
    }
}

TEST(InflateFileTest, SeeksForwardBackAndFromTheEnd) {
    const std::string content = SampleText(150000, 7);
    cPackedSource source(cPakWriter::Deflate(content));
    cRefPtr<cInflateFile> file = source.Open(static_cast<uint32_t>(content.size()), 1000, 1000);
    char piece[10];
    const struct {
        int64_t offset;
        int32_t origin;
        int64_t expected;
    } moves[] = {
        {100000, cFile::kSeekStart, 100000}, // forward: inflated and skipped
        {-5, cFile::kSeekCurrent, 100005},   // within the output buffer
        {20, cFile::kSeekStart, 20},         // behind it: the stream starts again
        {-10, cFile::kSeekEnd, 149990},
    };
    for (const auto& move : moves) {
        ASSERT_TRUE(file->Seek(move.offset, move.origin)) << move.expected;
        EXPECT_EQ(file->Tell(), move.expected);
        const int64_t at = file->Tell();
        ASSERT_EQ(file->Read(piece, sizeof(piece), nullptr), sizeof(piece));
        EXPECT_EQ(std::string(piece, sizeof(piece)), content.substr(static_cast<size_t>(at), sizeof(piece)));
    }
    EXPECT_FALSE(file->Seek(-1, cFile::kSeekStart));
    EXPECT_FALSE(file->Seek(10, cFile::kSeekEnd));
    EXPECT_EQ(file->Tell(), static_cast<int64_t>(content.size()));
    EXPECT_EQ(file->Read(piece, sizeof(piece), nullptr), 0u);
}

TEST(InflateFileTest, ASourceMovedByOthersIsReadWhereTheStreamIs) {
    const std::string content = SampleText(100000, 3);
    cPackedSource source(cPakWriter::Deflate(content));
    cRefPtr<cInflateFile> file = source.Open(static_cast<uint32_t>(content.size()), 512, 512);
    std::string out;
    char piece[700];
    while (uint32_t got = file->Read(piece, sizeof(piece), nullptr)) {
        out.append(piece, got);
        source.file->Seek(0, cFile::kSeekStart);
    }
    EXPECT_EQ(out, content);
}

TEST(InflateFileTest, DamagedStreamsEndTheFileEarly) {
    const std::string content = SampleText(50000, 5);
    std::string corrupt = cPakWriter::Deflate(content);
    for (size_t i = corrupt.size() / 3; i < corrupt.size() / 3 + 40; ++i)
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    const std::string packed = cPakWriter::Deflate(content);
    const struct {
        const char* what;
        std::string stream;
        uint32_t size;
        // Raw deflate has no check value: only a stream that breaks its own rules shows damage,
        // and bytes before the damage may already be wrong.
        bool prefixIntact;
    } cases[] = {
        {"corrupt", corrupt, static_cast<uint32_t>(content.size()), false},
        {"truncated", packed.substr(0, packed.size() / 2), static_cast<uint32_t>(content.size()), true},
        {"shorter than declared", packed, static_cast<uint32_t>(content.size() + 100), true},
        {"not deflate at all", std::string(3000, '\xFF'), 10000, false},
        {"empty", std::string(), 10, true},
    };
    for (const auto& c : cases) {
        cPackedSource source(c.stream);
        cRefPtr<cInflateFile> file = source.Open(c.size);
        ASSERT_TRUE(file) << c.what;
        const std::string out = ReadAll(file.Get(), 4096);
        EXPECT_LT(out.size(), c.size) << c.what;
        EXPECT_TRUE(file->IsBroken()) << c.what;
        if (c.prefixIntact) {
            EXPECT_EQ(content.compare(0, out.size(), out), 0) << c.what;
        }
        // Nothing is handed out with a tail that was never written.
        EXPECT_FALSE(Adopt(LoadToMemoryFile(file.Get()))) << c.what;
    }
}

TEST(InflateFileTest, NeverYieldsMoreThanTheDeclaredSize) {
    const std::string content = SampleText(10000, 9);
    cPackedSource source(cPakWriter::Deflate(content));
    cRefPtr<cInflateFile> file = source.Open(4000);
    EXPECT_EQ(ReadAll(file.Get(), 3000), content.substr(0, 4000));
    EXPECT_FALSE(file->IsBroken());
    EXPECT_TRUE(cInflateFile::IsPlausibleSize(1, 1032));
    EXPECT_FALSE(cInflateFile::IsPlausibleSize(1, 1033));
    EXPECT_FALSE(cInflateFile::IsPlausibleSize(0, 1));
}
