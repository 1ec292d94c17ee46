#include "units/HudSelection.h"

namespace {

sHudSelection g_selection;

} // namespace

void SetHudSelection(const sHudSelection& selection) {
    g_selection = selection;
}

bool HudSelectUnit(SEntity* unit) {
    if (!g_selection.select) return false;
    g_selection.select(unit);
    return true;
}

bool HudBombViewFollows(const SEntity* entity) {
    return g_selection.bombViewFollows && g_selection.bombViewFollows(entity);
}
