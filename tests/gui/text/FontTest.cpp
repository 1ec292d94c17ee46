#include "gui/text/Font.h"
#include "gui/text/FontManager.h"

#include "support/ByteString.h"
#include "support/ScriptFolder.h"
#include "tools/gui/FontWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

sGlyphRecord Record(uint16_t code, uint16_t advance, uint16_t width, int16_t offset = 0) {
    return {code, 0.1f, 0.2f, 0.3f, 0.4f, offset, advance, width};
}

} // namespace

TEST(FontTest, GlyphRecordsScaleAndTheFirstOfACodeWins) {
    cFont font("main", 1.5f, 1.0f, false);
    const std::vector<uint8_t> data =
        GlyphDataBytes(30, {Record('A', 7, 9, -2), Record('A', 1, 1), Record(145, 5, 5), Record('B', 4, 4)});
    ASSERT_TRUE(font.ParseGlyphData(data.data(), data.size()));
    EXPECT_EQ(font.GlyphCount(), 3u);
    EXPECT_EQ(font.GetLineHeight(), 45);
    const sGlyph& a = font.GetGlyph('A');
    EXPECT_EQ(a.advance, 10);
    EXPECT_EQ(a.width, 13);
    EXPECT_EQ(a.offset, -2);
    EXPECT_FLOAT_EQ(a.left, 0.2f);
    EXPECT_EQ(font.GetGlyph(' ').advance, 45 / 4);
    EXPECT_EQ(font.GetGlyph('\n').advance, 45 / 4);
    EXPECT_EQ(font.GetGlyph('\r').advance, 0);
    EXPECT_EQ(&font.GetGlyph(0x4E00), &font.GetGlyph(0x4E01));
    EXPECT_EQ(font.GetGlyph(0x4E00).advance, 7) << "the glyph of code 145";
    EXPECT_FALSE(font.HasGlyph(32));
    EXPECT_TRUE(font.HasGlyph('B'));
}

TEST(FontTest, HostileGlyphFilesFailCleanly) {
    const std::vector<uint8_t> good = GlyphDataBytes(20, {Record('A', 7, 9)});
    std::vector<uint8_t> huge = good;
    huge[3] = 0x7F; // a count far past the size
    std::vector<uint8_t> oneShort = good;
    oneShort.pop_back();
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
    } cases[] = {
        {"empty", {}, false},        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 6), false},
        {"huge count", huge, false}, {"one byte short", oneShort, false},
        {"good", good, true},
    };
    for (const auto& c : cases) {
        cFont font("f", 1.0f, 1.0f, false);
        EXPECT_EQ(font.ParseGlyphData(c.bytes.data(), c.bytes.size()), c.ok) << c.name;
        // Without a code-145 record unknown codes draw as nothing.
        EXPECT_EQ(font.GetGlyph(0x4E00).advance, 0) << c.name;
    }
    // header only with count 0 is a font without glyphs
    const std::vector<uint8_t> none = GlyphDataBytes(20, {});
    cFont font("f", 1.0f, 1.0f, false);
    EXPECT_TRUE(font.ParseGlyphData(none.data(), none.size()));
    const float ratios[] = {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f};
    const std::vector<uint8_t> wide = GlyphDataBytes(30000, {Record('A', 60000, 60000)});
    for (const float ratio : ratios) {
        cFont scaled("s", ratio, 1.0f, false);
        ASSERT_TRUE(scaled.ParseGlyphData(wide.data(), wide.size()));
        const sGlyph& a = scaled.GetGlyph('A');
        EXPECT_EQ(a.advance, std::isnan(ratio) ? 0 : ratio > 0 ? 65535 : 0) << ratio;
        EXPECT_EQ(scaled.GetLineHeight(), std::isnan(ratio) ? 0 : ratio > 0 ? 32767 : -32768) << ratio;
    }
}

TEST(FontTest, ManagerLoadsTheFontTableFindsAndReloads) {
    cScriptFolder folder;
    const sFontPicture pixel = MakePixelFont(2);
    folder.Write("Fonts/pixel.fnt", Bytes(pixel.glyphData));
    folder.Write("Fonts/cyrillic/pixel.fnt", Bytes(GlyphDataBytes(10, {Record('A', 1, 1)})));
    folder.Write("Fonts/Fonts.lua", "Fonts = { Main = { scale_ratio = 1, uppercase_only = true, "
                                    "datafiles = { { Data = 'pixel.fnt', GFX = 'pixel.tga' } } },"
                                    " Big = { scale_ratio = 2, alphatexturescale = 0.5,"
                                    " datafiles = { { Data = 'pixel.fnt', GFX = 'pixel.tga' } } } }");
    cFontManager fonts;
    fonts.LoadFonts("Fonts/Fonts.lua", "Fonts/", "");
    ASSERT_EQ(fonts.FontCount(), 2u);
    cFont* main = fonts.FindFont("MAIN");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsUppercaseOnly());
    EXPECT_EQ(main->GetLineHeight(), 24);
    EXPECT_TRUE(main->HasGlyph('A'));
    EXPECT_TRUE(main->HasGlyph(0xE9));
    EXPECT_TRUE(main->HasGlyph(145));
    cFont* big = fonts.FindFont("big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetLineHeight(), 48);
    EXPECT_EQ(big->GetAlphaTextureScale(), 0.5f);
    EXPECT_EQ(fonts.FindFont("none"), nullptr);
    std::vector<cString> names{"stale"};
    fonts.GetFontNames(names);
    EXPECT_EQ(names.size(), 2u);

    fonts.ReloadFonts("FONTS/", "");
    EXPECT_EQ(main->GlyphCount(), PixelFontCodes().size()) << "same folder in other case: nothing changes";
    fonts.ReloadFonts("Fonts/", "cyrillic/");
    EXPECT_EQ(main->GlyphCount(), 1u);
    EXPECT_EQ(main->GetLineHeight(), 10);
}

TEST(FontTest, ThePadButtonGlyphsCutTheirLetterOutOfAFilledCell) {
    // Confirm (0xA2) is pad A: the letter's rows {0E 11 11 11 1F 11 11} inverted in five bits.
    uint8_t rows[kGlyphRows];
    ASSERT_TRUE(PixelGlyphRows(0xA2, rows));
    const uint8_t confirm[7] = {0x11, 0x0E, 0x0E, 0x0E, 0x00, 0x0E, 0x0E};
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(rows[r], confirm[r]) << "row " << r;
    // Back (0xA3) is B, the 3-D view (0xA7) Y: their top rows 1E and 11 inverted.
    ASSERT_TRUE(PixelGlyphRows(0xA3, rows));
    EXPECT_EQ(rows[0], 0x01);
    ASSERT_TRUE(PixelGlyphRows(0xA7, rows));
    EXPECT_EQ(rows[0], 0x0E);
    EXPECT_FALSE(PixelGlyphRows(0xA4, rows));
    // All three are in the font file's glyphs.
    const std::vector<uint16_t> codes = PixelFontCodes();
    for (uint16_t code : {0xA2, 0xA3, 0xA7})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
}

// The tails of g, j, p, q and y hang in the two rows under the baseline ("Campaign" must not read
// "Camraian"), the other letters leave them empty, and a text's lines, packed at 0.85 of the line
// height, keep a gap between one line's tails and the next line's capitals.
TEST(FontTest, TailsHangUnderTheBaselineAndLinesKeepAGap) {
    uint8_t rows[kGlyphRows];
    for (const char letter : {'g', 'j', 'p', 'q', 'y'}) {
        ASSERT_TRUE(PixelGlyphRows(static_cast<uint16_t>(letter), rows)) << letter;
        EXPECT_NE(rows[7], 0) << letter;
        EXPECT_NE(rows[8], 0) << letter;
        // The body sits on the baseline like the other small letters.
        EXPECT_NE(rows[6], 0) << letter;
    }
    // p: the bowl on rows 2 to 6, the stem below.
    ASSERT_TRUE(PixelGlyphRows('p', rows));
    const uint8_t p[kGlyphRows] = {0x00, 0x00, 0x1E, 0x11, 0x11, 0x11, 0x1E, 0x10, 0x10};
    for (int r = 0; r < kGlyphRows; ++r)
        EXPECT_EQ(rows[r], p[r]) << "row " << r;
    for (const char letter : {'a', 'r', 'C', 'A', '.'}) {
        ASSERT_TRUE(PixelGlyphRows(static_cast<uint16_t>(letter), rows)) << letter;
        EXPECT_EQ(rows[7], 0) << letter;
        EXPECT_EQ(rows[8], 0) << letter;
    }
    // The texture: the tail of p is drawn in the cell, under the rows of the body.
    const sFontPicture font = MakePixelFont(1);
    const std::vector<uint16_t> codes = PixelFontCodes();
    const auto at = static_cast<int32_t>(std::find(codes.begin(), codes.end(), uint16_t{'p'}) - codes.begin());
    const int32_t columns = 256 / 7;
    const int32_t x0 = at % columns * 7 + 1;
    const int32_t y0 = at / columns * kCellRows;
    const auto alpha = [&](int32_t x, int32_t y) { return font.texture.pixels[static_cast<size_t>(y) * 256 + x] >> 24; };
    EXPECT_EQ(alpha(x0, y0 + kRowsAbove + 8), 0xFFu) << "the stem's last row";
    EXPECT_EQ(alpha(x0, y0 + kRowsAbove - 1), 0u) << "the blank row above";
    EXPECT_EQ(alpha(x0, y0 + kCellRows - 1), 0u) << "the blank row below";
    // Every glyph's rectangle has blank texels just outside it on both sides, so a scaled text's
    // filtering never picks up a neighbour's ink (the thin bars seen after spaces).
    const sFontPicture doubled = MakePixelFont(2);
    cFont parsed("Pixel", 1.0f, 1.0f, false);
    ASSERT_TRUE(parsed.ParseGlyphData(doubled.glyphData.data(), doubled.glyphData.size()));
    for (const uint16_t code : codes) {
        const sGlyph& glyph = parsed.GetGlyph(code);
        const auto left = static_cast<int32_t>(std::lround(glyph.left * 256.0f));
        const auto right = static_cast<int32_t>(std::lround(glyph.right * 256.0f));
        const auto top = static_cast<int32_t>(std::lround(glyph.top * 256.0f));
        const auto bottom = static_cast<int32_t>(std::lround(glyph.bottom * 256.0f));
        // The blank space has no rectangle of its own.
        if (right <= left) continue;
        ASSERT_GE(left, 1) << code;
        ASSERT_LT(right, 256) << code;
        for (int32_t y = top; y < bottom; ++y) {
            EXPECT_EQ(doubled.texture.pixels[static_cast<size_t>(y) * 256 + left - 1] >> 24, 0u) << code << " left";
            EXPECT_EQ(doubled.texture.pixels[static_cast<size_t>(y) * 256 + right] >> 24, 0u) << code << " right";
        }
    }
    // Lines at 0.85 of the cell: the next line's capitals start below this line's tails.
    const float pitch = 0.85f * static_cast<float>(kCellRows);
    EXPECT_GT(pitch + static_cast<float>(kRowsAbove), static_cast<float>(kRowsAbove + kGlyphRows) + 0.5f);
}

// An accented capital has no room above it: the accent takes the top row over a gap, and the
// letter shrinks to the five rows under it, so that the German capitals read apart from U, O and A
// ("KÜRZEL", not "KURZEL").
TEST(FontTest, AccentedCapitalsPutTheirAccentOverAShortenedLetter) {
    struct sCase {
        uint16_t code;
        uint8_t rows[7];
    };
    const sCase cases[] = {
        {0xDC, {0x0A, 0x00, 0x11, 0x11, 0x11, 0x11, 0x0E}}, // Ü
        {0xD6, {0x0A, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}}, // Ö
        {0xC4, {0x0A, 0x00, 0x0E, 0x11, 0x1F, 0x11, 0x11}}, // Ä
        {0xC9, {0x02, 0x04, 0x1F, 0x10, 0x1E, 0x10, 0x1F}}, // É
        {0xFC, {0x0A, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}}, // ü keeps its small letter
    };
    for (const sCase& c : cases) {
        uint8_t rows[kGlyphRows];
        ASSERT_TRUE(PixelGlyphRows(c.code, rows)) << c.code;
        for (int r = 0; r < 7; ++r)
            EXPECT_EQ(rows[r], c.rows[r]) << "U+" << std::hex << c.code << " row " << std::dec << r;
        EXPECT_EQ(rows[7], 0) << c.code;
    }
}
