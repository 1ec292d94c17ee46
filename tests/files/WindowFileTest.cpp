#include "files/WindowFile.h"
#include "files/MemoryFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A window (start 100, length 50) over 200 bytes whose value is their position.
cRefPtr<cWindowFile> MakeWindow() {
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += static_cast<char>(i);
    cRefPtr<cWindowFile> window;
    window.Attach(cWindowFile::Create(MemoryFileFromBytes(bytes.data(), 200), 100, 50));
    return window;
}

} // namespace

TEST(WindowFile, PositionsAndSizeAreRelativeToTheWindow) {
    cRefPtr<cWindowFile> window = MakeWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsValid());
    EXPECT_EQ(window->GetSize64(), 50);
    EXPECT_EQ(window->Tell(), 0);
    unsigned char out[80] = {};
    EXPECT_EQ(window->Read(out, 10, nullptr), 10u);
    EXPECT_EQ(window->Tell(), 10);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[9], 109);
    EXPECT_TRUE(window->Seek(-5, cFile::kSeekEnd));
    EXPECT_EQ(window->Tell(), 45);
    EXPECT_EQ(window->ReadInt16(), int16_t(145 | 146 << 8));
}

TEST(WindowFile, ReadsAndSeeksStayInsideTheWindow) {
    cRefPtr<cWindowFile> window = MakeWindow();
    window->Seek(40, cFile::kSeekStart);
    unsigned char out[80] = {};
    uint32_t count = 0;
    // The target holds 60 more bytes, of which only 10 belong to the window.
    EXPECT_EQ(window->Read(out, 80, &count), 10u);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(out[0], 140);
    EXPECT_EQ(out[9], 149);
    EXPECT_EQ(window->Tell(), 50);
    EXPECT_EQ(window->Read(out, 80, &count), 0u);
    EXPECT_EQ(count, 0u);

    struct Case {
        int64_t offset;
        int32_t origin;
        bool inside;
        int64_t position;
    } cases[] = {{-5, cFile::kSeekEnd, true, 45},     {0, cFile::kSeekEnd, true, 50},
                 {1, cFile::kSeekEnd, false, 50},     {INT64_MAX, cFile::kSeekCurrent, false, 50},
                 {-1, cFile::kSeekStart, false, 0},   {INT64_MIN, cFile::kSeekEnd, false, 0},
                 {-60, cFile::kSeekCurrent, false, 0}};
    for (const Case& c : cases) {
        window->Seek(20, cFile::kSeekStart);
        EXPECT_EQ(window->Seek(c.offset, c.origin), c.inside) << c.offset << " from " << c.origin;
        EXPECT_EQ(window->Tell(), c.position) << c.offset << " from " << c.origin;
    }
    // Held at the start, a read gives the window's first bytes, never those in front of it.
    EXPECT_EQ(window->Read(out, 1, nullptr), 1u);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(cWindowFile::Create(nullptr, 0, 1), nullptr);
}
