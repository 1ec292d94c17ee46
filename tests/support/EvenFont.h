#pragma once
// A font whose glyphs all stand 12 reference pixels wide and 8 high on a 36-pixel line, so that a
// test can work a text's width out by hand: added to the font manager under the given name.
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "tools/gui/FontWriter.h"

#include <cstdint>
#include <memory>
#include <vector>

inline void AddEvenFont(const char* name, uint16_t firstCode = 32) {
    std::vector<sGlyphRecord> records;
    for (uint16_t code = firstCode; code < 127; ++code)
        records.push_back({code, 0.0f, 0.0f, 0.1f, 0.1f, 0, 12, 8});
    const std::vector<uint8_t> data = GlyphDataBytes(36, records);
    auto font = std::make_unique<cFont>(name, 1.0f, 1.0f, false);
    font->ParseGlyphData(data.data(), data.size());
    GetFontManager()->AddFont(std::move(font));
}
