#pragma once
// The height samples of one terrain node: a grid of width x height samples in one of three
// encodings (floats, or 16-bit / 8-bit words above a base with a scale), plus a byte layer of the
// same size that the layer queries read. Samples are addressed (column, row), stored at
// column + row x width. The quantised kinds keep their largest word free for holes, which read as
// -1000.
#include "core/RefCounted.h"

#include <cstdint>
#include <vector>

class cChunkNode;
class cChunkWriter;

class cHeightGrid : public cRefCounted {
public:
    static constexpr int32_t kKindNone = -1;
    static constexpr int32_t kKindF32 = 0;
    static constexpr int32_t kKindU8 = 1;
    static constexpr int32_t kKindU16 = 2;
    // The height of a hole.
    static constexpr float kHole = -1000.0f;

    cHeightGrid(int32_t kind, int32_t width, int32_t height);
    ~cHeightGrid() override = default;

    // The decoded height of a sample; indices must lie inside the grid.
    virtual void Get(float& out, int32_t column, int32_t row) const = 0;
    // The smallest and largest height over all samples (holes count as -1000).
    void GetMinMax(float& outMin, float& outMax) const;
    // Reads the samples of a sample chunk's body; false when the body cannot make a usable grid
    // (a quantised grid whose scale is 0 or not finite).
    virtual bool Read(cChunkNode& chunk) = 0;
    // Writes the grid as its sample chunk ("F32", "U16" or "U8").
    virtual void Write(cChunkWriter& writer) const = 0;
    // Sets every sample (float grids only).
    virtual void Fill(float) {}
    // Stores a height, encoded in the grid's kind.
    virtual void Set(float height, int32_t column, int32_t row) = 0;
    // The sample limited to 0..1 and scaled to a byte (float grids only).
    virtual void GetUnit8(uint8_t&, int32_t, int32_t) const {}
    virtual float GetLowestValue() const { return -1e10f; }
    virtual float GetHighestValue() const { return 1e10f; }
    virtual float GetStep() const { return 1.0f; }

    int32_t Kind() const { return kind; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    int32_t SampleCount() const { return width * height; }
    uint8_t GetLayer(int32_t column, int32_t row) const { return layer[Index(column, row)]; }
    void SetLayer(uint8_t value, int32_t column, int32_t row) { layer[Index(column, row)] = value; }

protected:
    size_t Index(int32_t column, int32_t row) const {
        return static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width);
    }

private:
    int32_t kind;
    int32_t width;
    int32_t height;
    std::vector<uint8_t> layer;
};

class cHeightGridF32 : public cHeightGrid {
public:
    cHeightGridF32(int32_t width, int32_t height);

    void Get(float& out, int32_t column, int32_t row) const override { out = samples[Index(column, row)]; }
    bool Read(cChunkNode& chunk) override;
    void Write(cChunkWriter& writer) const override;
    void Fill(float height) override;
    void Set(float height, int32_t column, int32_t row) override { samples[Index(column, row)] = height; }
    void GetUnit8(uint8_t& out, int32_t column, int32_t row) const override;

    // The raw storage, read directly by the physics terrain shapes.
    const float* Samples() const { return samples.data(); }

private:
    std::vector<float> samples;
};

// The 16-bit and 8-bit grids: height = base + word / scale; the largest word is a hole.
template <class Word> class cHeightGridQuantised : public cHeightGrid {
public:
    static constexpr Word kHoleWord = static_cast<Word>(~Word{0});

    cHeightGridQuantised(int32_t kind, int32_t width, int32_t height);

    void Get(float& out, int32_t column, int32_t row) const override;
    bool Read(cChunkNode& chunk) override;
    void Write(cChunkWriter& writer) const override;
    void Set(float height, int32_t column, int32_t row) override;

    float Base() const { return base; }
    float Scale() const { return scale; }
    // Sets base and scale for encoding; false (nothing changes) for a scale of 0 or not finite.
    bool SetBaseScale(float newBase, float newScale);
    const Word* Words() const { return words.data(); }
    Word GetWord(int32_t column, int32_t row) const { return words[Index(column, row)]; }

private:
    float base = 0.0f;
    float scale = 1.0f;
    float inverseScale = 1.0f;
    std::vector<Word> words;
};

class cHeightGridU16 : public cHeightGridQuantised<uint16_t> {
public:
    cHeightGridU16(int32_t width, int32_t height) : cHeightGridQuantised(kKindU16, width, height) {}
};

class cHeightGridU8 : public cHeightGridQuantised<uint8_t> {
public:
    cHeightGridU8(int32_t width, int32_t height) : cHeightGridQuantised(kKindU8, width, height) {}
};
