// Feeds arbitrary bytes as a scene convoy's properties to the convoy block: the sides, slot
// numbers, gaps, speed and offset it reads must never write outside its slots, hang in a wrap or
// crash, whatever the numbers (negative, huge, not finite).
#include "core/text/TextLexer.h"
#include "script/proptree/PropTree.h"
#include "units/ground/LandConvoyLayout.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPropTree properties;
    cTextLexer lexer(reinterpret_cast<const char*>(data), static_cast<int32_t>(size), "{}=:()");
    if (!properties.Parse(lexer, false, nullptr)) return 0;
    LandConvoyLayout layout = LandConvoyLayout::FromProperties(properties);
    for (float length : {0.0f, 1.0f, 200.0f, layout.rowGap, layout.offset}) {
        layout.offset = LandConvoyLayout::Advance(layout.offset, layout.speed, layout.reverse, 0.05f, length);
        for (int32_t row = 0; row < layout.Rows() && row < 8; ++row)
            (void)layout.RowDistance(row, length);
    }
    for (int32_t column = 0; column < layout.Columns() && column < 8; ++column)
        (void)layout.Lateral(column);
    (void)LandConvoyLayout::MemberName("convoy", layout.SlotCount());
    return 0;
}
