#include "support/TranslationHandover.h"

#include "support/TempFolder.h"
#include "platform/graphics/HlslTranslationFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using platform::ClearHlslCache;
using platform::HlslCacheHits;
using platform::sHlslTranslation;
using platform::TranslateHlsl;
using test_support::cTranslationHandover;

namespace {

constexpr const char* kRed = "float4 main() : COLOR { return float4(1, 0, 0, 1); }";
constexpr const char* kGreen = "float4 main() : COLOR { return float4(0, 1, 0, 1); }";

std::vector<std::string> FilesOf(const cTempFolder& folder) {
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        std::ifstream file(entry.path(), std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return texts;
}

} // namespace

// A test's child writes the translations it made itself, each once; the runner's process then holds
// them, so a later child finds them in its cache (the hits count them), and a file once taken over is
// not taken again.
TEST(TranslationHandoverTest, WhatAChildTranslatedIsInTheRunnersCacheAfterwards) {
    const cTempFolder shared;
    platform::RecordHlslTranslations(false); // the forking runner records in every test's child
    ClearHlslCache();
    ASSERT_TRUE(TranslateHlsl(kRed, "main", "ps_2_0").ok); // before the recording: not the child's own
    cTranslationHandover::StartRecording();
    const platform::sHlslResult green = TranslateHlsl(kGreen, "main", "ps_2_0");
    ASSERT_TRUE(green.ok);
    ASSERT_TRUE(TranslateHlsl(kGreen, "main", "ps_2_0").ok);
    ASSERT_TRUE(TranslateHlsl(kRed, "main", "ps_2_0").ok);
    cTranslationHandover::WriteRecorded(shared.Path());
    platform::RecordHlslTranslations(false);
    const std::vector<std::string> files = FilesOf(shared);
    ASSERT_EQ(files.size(), 1u);
    sHlslTranslation written;
    ASSERT_TRUE(platform::ParseHlslTranslationFile(files[0], written));
    EXPECT_TRUE(written.result.ok);
    EXPECT_EQ(written.result.code, green.code);
    EXPECT_EQ(written.result.listing, green.listing);

    ClearHlslCache();
    cTranslationHandover runner(shared.Path());
    runner.TakeOver();
    EXPECT_EQ(HlslCacheHits(), 0u);
    EXPECT_EQ(TranslateHlsl(kGreen, "main", "ps_2_0").code, green.code);
    EXPECT_EQ(HlslCacheHits(), 1u);
    TranslateHlsl(kRed, "main", "ps_2_0");
    EXPECT_EQ(HlslCacheHits(), 1u);

    ClearHlslCache();
    runner.TakeOver();
    TranslateHlsl(kGreen, "main", "ps_2_0");
    EXPECT_EQ(HlslCacheHits(), 0u);
}

TEST(TranslationHandoverTest, AFileIsTakenOnlyWhenItsHeaderAndLengthsFitItsBody) {
    sHlslTranslation made;
    ASSERT_TRUE(platform::ParseHlslTranslationFile("00000000000000ff 1 3 2 4\nabcLLerrs", made));
    EXPECT_EQ(made.key, 0xFFu);
    EXPECT_TRUE(made.result.ok);
    EXPECT_EQ(made.result.code, (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(made.result.listing, "LL");
    EXPECT_EQ(made.result.errors, "errs");
    ASSERT_TRUE(platform::ParseHlslTranslationFile("1 0 0 0 1\n!", made));
    EXPECT_FALSE(made.result.ok);
    EXPECT_EQ(made.result.errors, "!");
    for (const char* bad : {"", "00ff 1 3 2 4", "00ff 1 3 2 4\nabcLLerr", "00ff 1 3 2 4\nabcLLerrsX", "00ff 2 0 0 0\n",
                            "00ff 1 0 0 0 7\n", "00ff 1 0 0\n", "00ff 1 18446744073709551615 1 0\nx",
                            "00ff 1 -1 1 0\nx", "zz 1 0 0 0\n"}) {
        sHlslTranslation kept;
        EXPECT_FALSE(platform::ParseHlslTranslationFile(bad, kept)) << bad;
    }
}
