// Reads the input as a font's glyph data file and looks glyphs up in what was read.
#include "gui/text/Font.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFont font("fuzz", 1.5f, 1.0f, false);
    if (font.ParseGlyphData(data, size)) {
        for (const uint16_t code : {10, 13, 32, 65, 145, 0xFFFF}) {
            const sGlyph& glyph = font.GetGlyph(code);
            if (glyph.advance > 65535 || font.HasGlyph(32) != font.HasGlyph(32)) __builtin_trap();
        }
    }
    return 0;
}
