// The components of a stage input a module reads, over hand-made modules: a component pointer, a
// swizzle of a whole load, a shuffle with another vector, and words that are no module.
#include "platform/graphics/SpirvInputReads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

constexpr uint32_t Op(uint32_t count, uint32_t opcode) {
    return count << 16 | opcode;
}

// Appends an instruction: its first word (word count, opcode), then the operands.
void Add(std::vector<uint32_t>& words, uint32_t opcode, std::initializer_list<uint32_t> operands) {
    words.push_back(Op(static_cast<uint32_t>(operands.size()) + 1, opcode));
    words.insert(words.end(), operands);
}

// %4 is an input float4, %2 its type; %8 points at its z (constant %6 = 2).
std::vector<uint32_t> Module() {
    std::vector<uint32_t> words = {0x07230203, 0x00010000, 0, 100, 0};
    Add(words, 5, {4, 0x61});     // OpName %4 "a"
    Add(words, 22, {1, 32});      // %1 float
    Add(words, 23, {2, 1, 4});    // %2 float4
    Add(words, 32, {3, 1, 2});    // %3 pointer to an input %2
    Add(words, 59, {3, 4, 1});    // %4 the input
    Add(words, 21, {5, 32, 0});   // %5 uint
    Add(words, 43, {5, 6, 2});    // %6 = 2
    Add(words, 32, {7, 1, 1});    // %7 pointer to an input float
    Add(words, 23, {11, 1, 2});   // %11 float2
    Add(words, 65, {7, 8, 4, 6}); // %8 = &%4[2]
    Add(words, 61, {1, 9, 8});    // %9 = *%8
    Add(words, 61, {2, 10, 4});   // %10 = *%4
    return words;
}

} // namespace

TEST(SpirvInputReadsTest, ComponentsThroughPointersLoadsAndShuffles) {
    const std::vector<uint32_t> base = Module();
    EXPECT_EQ(platform::SpirvInputReadMask(base, 4, 4), 4u) << "the z pointer; the unused load reads nothing";

    // A swizzle of the whole load: literal 1 is y, literal 4 the second copy's x.
    std::vector<uint32_t> swizzled = base;
    swizzled.insert(swizzled.end(), {Op(7, 79), 11, 12, 10, 10, 1, 4});
    EXPECT_EQ(platform::SpirvInputReadMask(swizzled, 4, 4), 7u);

    // Literals of the other vector pick nothing of the input; the input as the second vector is
    // counted whole (the first vector's width is not followed).
    std::vector<uint32_t> mixed = base;
    mixed.insert(mixed.end(), {Op(6, 79), 11, 13, 10, 99, 3});
    mixed.insert(mixed.end(), {Op(6, 79), 11, 14, 10, 99, 5});
    EXPECT_EQ(platform::SpirvInputReadMask(mixed, 4, 4), 12u);
    mixed.insert(mixed.end(), {Op(6, 79), 11, 15, 99, 10, 0});
    EXPECT_EQ(platform::SpirvInputReadMask(mixed, 4, 4), 15u);

    // An extract past the width and any other use read everything of a three-component input.
    std::vector<uint32_t> other = base;
    other.insert(other.end(), {Op(4, 83), 2, 16, 10}); // OpCopyObject
    EXPECT_EQ(platform::SpirvInputReadMask(other, 4, 3), 7u);
}

TEST(SpirvInputReadsTest, WordsThatAreNoModuleReadEverything) {
    std::vector<uint32_t> wrongMagic = Module();
    wrongMagic[0] = 0x03022307;
    std::vector<uint32_t> overrun = Module();
    overrun.push_back(Op(9, 61));
    std::vector<uint32_t> empty = Module();
    empty.push_back(Op(0, 61));
    for (const auto& words : {wrongMagic, overrun, empty, std::vector<uint32_t>{}})
        EXPECT_EQ(platform::SpirvInputReadMask(words, 4, 2), 3u);
}
