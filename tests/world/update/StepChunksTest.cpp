#include "world/update/StepChunks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t G = kStepGrain;

std::vector<int32_t> Sizes(const std::vector<cStepChunk>& chunks) {
    std::vector<int32_t> sizes;
    for (const cStepChunk& chunk : chunks)
        sizes.push_back(static_cast<int32_t>(chunk.end - chunk.begin));
    return sizes;
}

} // namespace

TEST(StepChunksTest, ExpensiveNodesGoFirstAndChunksShrinkToAGrain) {
    // Two nodes of 8 grains behind and among 32 of half a grain: 32 grains for 2 participants,
    // each chunk a quarter of a participant's share of what is left (left / 8), never below a grain.
    std::vector<cStepItem> items(34, {nullptr, G / 2});
    items[16].cost = 8 * G;
    items[33].cost = 8 * G;
    std::vector<cStepChunk> chunks;
    EXPECT_EQ(CutStepChunks(items, 2, chunks), 32ull * G);
    EXPECT_EQ(items[0].cost, 8 * G);
    EXPECT_EQ(items[1].cost, 8 * G);
    // Left 32G: 8G alone (target 4G); 24G: 8G alone (3G); 16G: four halves (2G); 14G: four
    // (1.75G); 12G: three (1.5G); 10.5G: three (1.3125G); 9G: three (1.125G); from 7.5G on the
    // target is the grain: twos, and the last half alone.
    EXPECT_EQ(Sizes(chunks), (std::vector<int32_t>{1, 1, 4, 4, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 1}));
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.front().begin, items.data());
    EXPECT_EQ(chunks.back().end, items.data() + items.size());
    for (size_t i = 1; i < chunks.size(); ++i)
        EXPECT_EQ(chunks[i].begin, chunks[i - 1].end);
}

TEST(StepChunksTest, NodesNeverMeasuredCountAQuarterGrain) {
    // A new world: ten nodes of a quarter grain on one participant are chunks of a grain.
    std::vector<cStepItem> items(10, {nullptr, 0});
    std::vector<cStepChunk> chunks;
    EXPECT_EQ(CutStepChunks(items, 1, chunks), 10ull * G / 4);
    EXPECT_EQ(Sizes(chunks), (std::vector<int32_t>{4, 4, 2}));
    // Reused vectors start over; no items, no chunks.
    items.clear();
    EXPECT_EQ(CutStepChunks(items, 8, chunks), 0u);
    EXPECT_TRUE(chunks.empty());
}

TEST(StepChunksTest, ALoneParticipantKeepsTheListOrder) {
    // Nobody waits for an expensive node on one participant, and an order that followed measured
    // costs would differ from run to run: the 8-grain node stays sixth. 12.5 grains: the first
    // chunk runs to a quarter of them (3.125G, reached only with the expensive node), then grains.
    std::vector<cStepItem> items(10, {nullptr, G / 2});
    items[5].cost = 8 * G;
    std::vector<cStepChunk> chunks;
    EXPECT_EQ(CutStepChunks(items, 1, chunks), 25ull * G / 2);
    EXPECT_EQ(items[5].cost, 8 * G);
    EXPECT_EQ(items[0].cost, G / 2);
    EXPECT_EQ(Sizes(chunks), (std::vector<int32_t>{6, 2, 2}));
}
