#include "support/TranslationHandover.h"

#include "platform/graphics/HlslTranslator.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using platform::ClearHlslCache;
using platform::HlslCacheHits;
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
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace

// A test's child writes what it translated itself, each input once; the runner's process then holds
// those translations, so a later child finds them in its cache (the hits count them).
TEST(TranslationHandoverTest, WhatAChildTranslatedIsInTheRunnersCacheAfterwards) {
    const cTempFolder shared;
    platform::RecordHlslInputs(false); // the forking runner records in every test's child
    ClearHlslCache();
    ASSERT_TRUE(TranslateHlsl(kRed, "main", "ps_2_0").ok); // before the recording: not the child's own
    cTranslationHandover::StartRecording();
    ASSERT_TRUE(TranslateHlsl(kGreen, "main", "ps_2_0").ok);
    ASSERT_TRUE(TranslateHlsl(kGreen, "main", "ps_2_0").ok);
    ASSERT_TRUE(TranslateHlsl(kRed, "main", "ps_2_0").ok);
    cTranslationHandover::WriteRecorded(shared.Path());
    EXPECT_EQ(FilesOf(shared), (std::vector<std::string>{std::string("main\nps_2_0\n") + kGreen}));
    platform::RecordHlslInputs(false);

    ClearHlslCache();
    cTranslationHandover runner(shared.Path());
    runner.TakeOver();
    EXPECT_EQ(HlslCacheHits(), 0u);
    TranslateHlsl(kGreen, "main", "ps_2_0");
    EXPECT_EQ(HlslCacheHits(), 1u);
    TranslateHlsl(kRed, "main", "ps_2_0");
    EXPECT_EQ(HlslCacheHits(), 1u);

    // A file taken over once is not translated again.
    ClearHlslCache();
    runner.TakeOver();
    TranslateHlsl(kGreen, "main", "ps_2_0");
    EXPECT_EQ(HlslCacheHits(), 0u);
}

// The stage comes from the file's profile line; a file without its two lines is passed over.
TEST(TranslationHandoverTest, TheProfileLineNamesTheStageAndAShortFileIsPassedOver) {
    const cTempFolder shared;
    shared.Write("hlsl-1.txt", std::string("main\nvs_2_0\n") + kRed);
    shared.Write("hlsl-2.txt", "main\nps_2_0");
    shared.Write("hlsl-3.txt", "");
    shared.Write("other.run", std::string("main\nps_2_0\n") + kGreen);
    ClearHlslCache();
    cTranslationHandover(shared.Path()).TakeOver();
    TranslateHlsl(kRed, "main", "ps_2_0");
    EXPECT_EQ(HlslCacheHits(), 0u);
    TranslateHlsl(kGreen, "main", "ps_2_0");
    EXPECT_EQ(HlslCacheHits(), 0u);
    TranslateHlsl(kRed, "main", "vs_2_0");
    EXPECT_EQ(HlslCacheHits(), 1u);
}
