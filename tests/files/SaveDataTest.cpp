#include "files/SaveData.h"
#include "support/SaveFolderFixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Records the size of every piece compressed, and can make compression fail.
class cRecordingSaves : public cSaveFolderPC {
public:
    std::vector<int32_t> pieces;
    bool failCompress = false;

protected:
    bool CompressPiece(const uint8_t* piece, int32_t size, std::vector<uint8_t>& out) override {
        pieces.push_back(size);
        return !failCompress && cSaveFolderPC::CompressPiece(piece, size, out);
    }
};

// A save of one file goes to a slot that exists already.
class SaveDataTest : public tSaveFolderTest<cRecordingSaves> {
protected:
    void SetUp() override {
        tSaveFolderTest::SetUp();
        ASSERT_TRUE(saves->CreateSlotFolder("slot"));
        ASSERT_TRUE(saves->CreateSlotFolder("one"));
    }
};

// Text of n bytes: table-like words with some bytes of every value, so pieces compress unevenly.
std::string MakeText(int32_t n, uint32_t seed) {
    std::mt19937 random(seed);
    std::string text;
    text.reserve(static_cast<size_t>(n));
    while (static_cast<int32_t>(text.size()) < n) {
        if (random() % 8 == 0)
            text.push_back(static_cast<char>(random() & 0xFF));
        else
            text.append("Field = 12345,\n", random() % 15 + 1);
    }
    text.resize(static_cast<size_t>(n));
    return text;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> Compress(const std::string& piece) {
    uLongf size = compressBound(piece.size());
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress(out.data(), &size, reinterpret_cast<const Bytef*>(piece.data()), piece.size()), Z_OK);
    out.resize(size);
    return out;
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

TEST_F(SaveDataTest, TextsRoundTripAroundThePieceEdge) {
    struct Case {
        int32_t size;
        std::vector<int32_t> pieces;
    };
    const Case cases[] = {{1, {1}},
                          {65535, {65535}},
                          {65536, {65536}},
                          {65537, {65536, 1}},
                          {131072, {65536, 65536}},
                          {200000, {65536, 65536, 65536, 3392}}};
    // One append of the whole text, then appends of uneven lengths that straddle the piece edges.
    const std::vector<int32_t> chunkings[] = {{0}, {1, 7, 65535, 2, 1000, 70000, 150000}};
    uint32_t seed = 1;
    for (const Case& c : cases) {
        for (const std::vector<int32_t>& chunks : chunkings) {
            const std::string text = MakeText(c.size, seed++);
            saves->pieces.clear();
            saves->RequestSave("slot", cSaveData::kKindGame);
            saves->Update();
            ASSERT_TRUE(saves->IsReadyForText());
            for (size_t at = 0, i = 0; at < text.size(); ++i) {
                const size_t n = chunks[i % chunks.size()] == 0 ? text.size() : chunks[i % chunks.size()];
                const size_t take = std::min(n, text.size() - at);
                saves->AppendText(text.data() + at, static_cast<int32_t>(take));
                at += take;
            }
            saves->Update();
            ASSERT_EQ(saves->GetStatus(), cSaveData::kStatusIdle) << c.size;
            EXPECT_EQ(saves->pieces, c.pieces) << c.size;
            std::string loaded;
            ASSERT_TRUE(Load("slot", cSaveData::kKindGame, loaded)) << c.size;
            EXPECT_TRUE(loaded == text) << c.size;
        }
    }
}

TEST_F(SaveDataTest, AnEmptySaveIsAnEmptyFileAndFilesUnderSixBytesDoNotLoad) {
    EXPECT_EQ(Save("slot", cSaveData::kKindQuick, ""), cSaveData::kStatusIdle);
    EXPECT_TRUE(saves->pieces.empty());
    EXPECT_TRUE(documents.Exists(InSlot("slot", "quick")));
    EXPECT_EQ(documents.Read(InSlot("slot", "quick")), "");
    for (const char* bytes : {"", "O", "Op", "Opt", "Opti", "Optio"}) {
        documents.Write(InSlot("slot", "quick"), bytes);
        std::string loaded;
        EXPECT_FALSE(Load("slot", cSaveData::kKindQuick, loaded)) << bytes;
        EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusFailed);
    }
    EXPECT_EQ(runner->runs, 0);
}

TEST_F(SaveDataTest, PlainTextIsRecognisedByItsFirstFourCharacters) {
    const struct {
        std::string bytes;
        bool plain;
    } cases[] = {
        {"Options = {}\n", true},    {"options = {Volume = 1}", true}, {"PLAYERPROFILE = {}", true},
        {"zkt_Chk_Save = {}", true}, {"SaveGame = {}", true},          {std::string("Opt\0ons = {}", 12), false},
        {"Optx = {}", false},        {"-- Options = {}", false},       {" Options = {}", false},
    };
    for (const auto& c : cases) {
        documents.Write(InSlot("slot", "player"), c.bytes);
        std::string loaded;
        EXPECT_EQ(Load("slot", cSaveData::kKindPlayer, loaded), c.plain) << c.bytes;
        if (c.plain) {
            EXPECT_EQ(loaded, c.bytes);
        }
        EXPECT_EQ(cSaveData::IsPlainText(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.plain);
    }
}

TEST_F(SaveDataTest, DamagedContainersFailCleanly) {
    // The mask is recovered from a one-piece container: its length is the file's size less 4 and
    // its stream starts with zlib's default header.
    ASSERT_EQ(Save("one", cSaveData::kKindQuick, "Short = 1"), cSaveData::kStatusIdle);
    const std::vector<uint8_t> one = Bytes(documents.Read(InSlot("one", "quick")));
    std::vector<uint8_t> plain;
    AppendU32(plain, static_cast<uint32_t>(one.size() - 4));
    plain.push_back(0x78);
    plain.push_back(0x9C);
    uint8_t mask[6];
    for (int i = 0; i < 6; ++i)
        mask[i] = one[i] ^ plain[i];
    auto frame = [&](std::vector<uint8_t>& file, uint32_t length, const std::vector<uint8_t>& payload) {
        const size_t at = file.size();
        AppendU32(file, length);
        file.insert(file.end(), payload.begin(), payload.end());
        for (int i = 0; i < 6 && at + i < file.size(); ++i)
            file[at + i] ^= mask[i];
    };
    auto loads = [&](const std::vector<uint8_t>& file, std::string& loaded) {
        documents.Write(InSlot("slot", "game"), Text(file));
        return Load("slot", cSaveData::kKindGame, loaded);
    };

    std::string text;
    while (text.size() < 70000)
        text += "Field" + std::to_string(text.size() % 7) + " = 12345,\n";
    const std::vector<uint8_t> first = Compress(text.substr(0, 65536));
    const std::vector<uint8_t> second = Compress(text.substr(65536));
    std::vector<uint8_t> good;
    frame(good, static_cast<uint32_t>(first.size()), first);
    frame(good, static_cast<uint32_t>(second.size()), second);
    std::string loaded;
    ASSERT_TRUE(loads(good, loaded));
    ASSERT_TRUE(loaded == text);
    const int32_t runs = runner->runs;

    // Every cut fails but the one after the first block, which leaves a whole container of one piece.
    for (size_t size = 0; size < good.size(); ++size) {
        if (size != 4 + first.size()) {
            EXPECT_FALSE(loads(std::vector<uint8_t>(good.begin(), good.begin() + size), loaded)) << size;
        }
    }

    std::vector<uint8_t> flipped = good;
    flipped[first.size() / 2] ^= 0x40;
    EXPECT_FALSE(loads(flipped, loaded));

    // Lengths past the end, near 2^32 (which once wrapped the offset around), and too short for a stream.
    for (uint32_t length : {0u, 1u, 0xFFFFFFFFu, 0xFFFFFFFCu, 0xFFFFFFFBu, static_cast<uint32_t>(good.size() - 3)}) {
        std::vector<uint8_t> file;
        frame(file, length, first);
        EXPECT_FALSE(loads(file, loaded)) << length;
    }
    // Bytes after a stream's end inside its block.
    std::vector<uint8_t> padded = first;
    padded.push_back(0);
    std::vector<uint8_t> trailing;
    frame(trailing, static_cast<uint32_t>(padded.size()), padded);
    EXPECT_FALSE(loads(trailing, loaded));
    // A piece that inflates past 65,536 bytes.
    std::vector<uint8_t> large;
    const std::vector<uint8_t> tooLong = Compress(std::string(65537, 'x'));
    frame(large, static_cast<uint32_t>(tooLong.size()), tooLong);
    EXPECT_FALSE(loads(large, loaded));
    EXPECT_EQ(runner->runs, runs);

    // Full pieces of zeros are tiny: a small file may not ask for more than the most text there is.
    const std::vector<uint8_t> zeros = Compress(std::string(cSaveData::kPieceSize, '\0'));
    std::vector<uint8_t> three;
    for (int i = 0; i < 3; ++i)
        frame(three, static_cast<uint32_t>(zeros.size()), zeros);
    ASSERT_TRUE(loads(three, loaded));
    EXPECT_EQ(loaded, std::string(3 * cSaveData::kPieceSize, '\0'));
    std::vector<uint8_t> bomb;
    for (int i = 0; i <= cSaveData::kMaxTextSize / cSaveData::kPieceSize; ++i)
        frame(bomb, static_cast<uint32_t>(zeros.size()), zeros);
    EXPECT_LT(bomb.size(), 200000u);
    EXPECT_FALSE(loads(bomb, loaded));
    EXPECT_EQ(runner->runs, runs + 1);
}

TEST_F(SaveDataTest, ALoadFailsWhenItsTextDoesNotRun) {
    ASSERT_EQ(Save("slot", cSaveData::kKindPlayer, "PlayerProfile = {"), cSaveData::kStatusIdle);
    runner->accept = false;
    std::string loaded;
    EXPECT_FALSE(Load("slot", cSaveData::kKindPlayer, loaded));
    EXPECT_EQ(loaded, "PlayerProfile = {");
    EXPECT_TRUE(saves->HasFailed());
}

TEST_F(SaveDataTest, WithoutATextRunnerNothingLoads) {
    ASSERT_EQ(Save("slot", cSaveData::kKindPlayer, "PlayerProfile = {}"), cSaveData::kStatusIdle);
    saves->SetTextRunner(nullptr);
    runner = nullptr;
    saves->LoadNow("slot", cSaveData::kKindPlayer);
    EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusFailed);
}

TEST_F(SaveDataTest, AFailedCompressionFailsTheSaveAndKeepsThePreviousFile) {
    ASSERT_EQ(Save("slot", cSaveData::kKindPlayer, "PlayerProfile = {Old = 1}"), cSaveData::kStatusIdle);
    saves->failCompress = true;
    // The failure comes from a full piece while text is appended, or from the last piece at the end.
    for (const std::string& text : {MakeText(100000, 3), std::string("PlayerProfile = {New = 1}")}) {
        EXPECT_EQ(Save("slot", cSaveData::kKindPlayer, text), cSaveData::kStatusFailed);
        EXPECT_EQ(Message(), "globals.savefailed 0 0 1");
        EXPECT_TRUE(saves->IsValidSlot("slot"));
        EXPECT_FALSE(documents.Exists(InSlot("slot", "player.tmp")));
        std::string loaded;
        ASSERT_TRUE(Load("slot", cSaveData::kKindPlayer, loaded));
        EXPECT_EQ(loaded, "PlayerProfile = {Old = 1}");
    }
}

TEST_F(SaveDataTest, TextBeyondTheMostALoadAcceptsIsNeverStored) {
    ASSERT_EQ(Save("slot", cSaveData::kKindGame, "SaveGame = {}"), cSaveData::kStatusIdle);
    saves->RequestSave("slot", cSaveData::kKindGame);
    saves->Update();
    const std::string piece(cSaveData::kPieceSize, 'a');
    for (int32_t i = 0; i < cSaveData::kMaxTextSize / cSaveData::kPieceSize; ++i)
        saves->AppendText(piece.data(), static_cast<int32_t>(piece.size()));
    saves->AppendText("b");
    saves->Update();
    EXPECT_EQ(saves->GetStatus(), cSaveData::kStatusFailed);
    std::string loaded;
    ASSERT_TRUE(Load("slot", cSaveData::kKindGame, loaded));
    EXPECT_EQ(loaded, "SaveGame = {}");
}

TEST_F(SaveDataTest, TextOutsideASaveIsIgnored) {
    saves->AppendText("Options = {}");
    EXPECT_TRUE(saves->pieces.empty());
    ASSERT_EQ(Save("slot", cSaveData::kKindQuick, "Options = {}"), cSaveData::kStatusIdle);
    saves->AppendText("after the save");
    std::string loaded;
    ASSERT_TRUE(Load("slot", cSaveData::kKindQuick, loaded));
    EXPECT_EQ(loaded, "Options = {}");
}
