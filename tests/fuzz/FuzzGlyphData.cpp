// Reads the input as a font's glyph data file and looks glyphs up in what was read.
#include "gui/text/Font.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFont font("fuzz", 1.5f, 1.0f, false);
    if (font.ParseGlyphData(data, size)) {
        for (const uint16_t code : {10, 13, 32, 65, 145, 0xFFFF}) {
            // The record is read, so that a reference past the font's table shows.
            volatile uint16_t advance = font.GetGlyph(code).advance;
            (void)advance;
        }
    }
    return 0;
}
