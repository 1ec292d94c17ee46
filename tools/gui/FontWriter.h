#pragma once
// Writes the project's pixel font: glyphs of 5 x 7 pixels above the baseline and 2 below for the
// tails of g, j, p, q, y and the commas (ASCII 32-126, the Latin-1 letters the
// texts use, and the missing-glyph box at code 145), drawn into a glyph texture (white, the glyph in
// alpha) and described by a glyph data file of 24-byte records.
#include "tools/texture/TextureWriter.h"

#include <cstdint>
#include <vector>

struct sFontPicture {
    texturewriter::sPicture texture;
    std::vector<uint8_t> glyphData;
};

// The codes the font holds, in the order they are drawn.
std::vector<uint16_t> PixelFontCodes();
// Rows of a glyph: 7 down to the baseline, then 2 for tails.
constexpr int32_t kGlyphRows = 9;
// Rows of a cell, the line height in font pixels: 2 blank rows above the glyph, 1 below it.
constexpr int32_t kRowsAbove = 2;
constexpr int32_t kCellRows = kRowsAbove + kGlyphRows + 1;
// The rows of a code's glyph, 5 bits each (bit 4 the left column); false for a code not held.
bool PixelGlyphRows(uint16_t code, uint8_t rows[kGlyphRows]);
// The texture and glyph data, each font pixel drawn as scale x scale texels.
sFontPicture MakePixelFont(int32_t scale);
// Glyph data bytes of records: count, line height, then per record code, top, left, bottom,
// right, offset, advance, width.
struct sGlyphRecord {
    uint16_t code;
    float top, left, bottom, right;
    int16_t offset;
    uint16_t advance, width;
};
std::vector<uint8_t> GlyphDataBytes(int16_t lineHeight, const std::vector<sGlyphRecord>& records);
