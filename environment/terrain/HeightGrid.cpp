#include "environment/terrain/HeightGrid.h"

#include "core/String.h"
#include "files/ChunkNode.h"
#include "files/ChunkWriter.h"

#include <algorithm>
#include <cmath>

cHeightGrid::cHeightGrid(int32_t kind, int32_t width, int32_t height)
    : kind(kind), width(width), height(height), layer(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

void cHeightGrid::GetMinMax(float& outMin, float& outMax) const {
    Get(outMin, 0, 0);
    outMax = outMin;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) {
            float h;
            Get(h, column, row);
            outMin = std::min(outMin, h);
            outMax = std::max(outMax, h);
        }
}

// --- Floats ---

cHeightGridF32::cHeightGridF32(int32_t width, int32_t height)
    : cHeightGrid(kKindF32, width, height), samples(static_cast<size_t>(width) * static_cast<size_t>(height), 0.0f) {}

bool cHeightGridF32::Read(cChunkNode& chunk) {
    for (int32_t row = 0; row < Height(); ++row)
        for (int32_t column = 0; column < Width(); ++column)
            Set(chunk.ReadFloat(), column, row);
    return true;
}

void cHeightGridF32::Write(cChunkWriter& writer) const {
    int32_t counter = 0;
    writer.BeginChunk(cString("F32"));
    for (int32_t row = 0; row < Height(); ++row)
        for (int32_t column = 0; column < Width(); ++column) {
            float h;
            Get(h, column, row);
            writer.WriteFloat(h, counter);
        }
    writer.EndChunk();
}

void cHeightGridF32::Fill(float height) {
    std::fill(samples.begin(), samples.end(), height);
}

void cHeightGridF32::GetUnit8(uint8_t& out, int32_t column, int32_t row) const {
    out = static_cast<uint8_t>(std::clamp(samples[Index(column, row)], 0.0f, 1.0f) * 255.0f);
}

// --- Words ---

template <class Word>
cHeightGridQuantised<Word>::cHeightGridQuantised(int32_t kind, int32_t width, int32_t height)
    : cHeightGrid(kind, width, height), words(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

template <class Word> void cHeightGridQuantised<Word>::Get(float& out, int32_t column, int32_t row) const {
    const Word word = words[Index(column, row)];
    out = word == kHoleWord ? kHole : base + static_cast<float>(word) * inverseScale;
}

template <class Word> bool cHeightGridQuantised<Word>::SetBaseScale(float newBase, float newScale) {
    // A scale of 0 or one that is not finite would make every height infinite or undefined.
    if (!std::isfinite(newBase) || !std::isfinite(newScale) || newScale == 0.0f) return false;
    const float inverse = 1.0f / newScale;
    if (!std::isfinite(inverse)) return false;
    base = newBase;
    scale = newScale;
    inverseScale = inverse;
    return true;
}

template <class Word> bool cHeightGridQuantised<Word>::Read(cChunkNode& chunk) {
    const float newBase = chunk.ReadFloat();
    const float newScale = chunk.ReadFloat();
    if (!SetBaseScale(newBase, newScale)) return false;
    const uint32_t bytes = static_cast<uint32_t>(words.size() * sizeof(Word));
    std::fill(words.begin(), words.end(), Word{0});
    chunk.ReadBytes(words.data(), bytes);
    return true;
}

template <class Word> void cHeightGridQuantised<Word>::Write(cChunkWriter& writer) const {
    int32_t counter = 0;
    writer.BeginChunk(cString(sizeof(Word) == 2 ? "U16" : "U8"));
    writer.WriteFloat(base, counter);
    writer.WriteFloat(scale, counter);
    writer.Write(words.data(), static_cast<uint32_t>(words.size() * sizeof(Word)), counter);
    writer.EndChunk();
}

template <class Word> void cHeightGridQuantised<Word>::Set(float height, int32_t column, int32_t row) {
    Word& word = words[Index(column, row)];
    if (height <= kHole) {
        word = kHoleWord;
        return;
    }
    // Truncated toward zero; values outside the word's range are held at its ends so that no
    // height turns into a hole by wrapping.
    const float encoded = (height - base) * scale;
    const float top = static_cast<float>(kHoleWord - 1);
    word = static_cast<Word>(std::isfinite(encoded) ? std::clamp(encoded, 0.0f, top) : (encoded > 0.0f ? top : 0.0f));
}

template class cHeightGridQuantised<uint16_t>;
template class cHeightGridQuantised<uint8_t>;
