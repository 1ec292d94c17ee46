#pragma once
// What the single-player and the multiplayer pause menus share: the glyphs of the button font that
// their help lines begin with, and the lookup of the pause screen.
#include "screens/ScreenTable.h"
#include "screens/map/Pause.h"

namespace pause_menu {

constexpr unsigned char kSelectGlyph = 0xA2;
constexpr unsigned char kBackGlyph = 0xA3;

inline GIPause* PauseScreen() {
    const cScreenTable* table = cScreenTable::Instance();
    return table ? static_cast<GIPause*>(table->Get(GInterface::GIID_PAUSE)) : nullptr;
}

} // namespace pause_menu
