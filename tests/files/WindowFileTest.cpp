#include "files/WindowFile.h"
#include "files/MemoryFile.h"

#include <gtest/gtest.h>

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

TEST(WindowFile, ReadsAreNotCutAtTheWindowsEnd) {
    cRefPtr<cWindowFile> window = MakeWindow();
    window->Seek(40, cFile::kSeekStart);
    unsigned char out[80] = {};
    uint32_t count = 0;
    EXPECT_EQ(window->Read(out, 80, &count), 60u); // up to the target's end
    EXPECT_EQ(count, 60u);
    EXPECT_EQ(out[0], 140);
    EXPECT_EQ(window->Tell(), 100);
    EXPECT_EQ(cWindowFile::Create(nullptr, 0, 1), nullptr);
}
