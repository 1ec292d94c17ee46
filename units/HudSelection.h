#pragma once
// The HUD's unit selection, which the units hand a unit to: the unit a ship launched last, and the
// unit a decoy opened into while the bomb view follows that decoy. The units ask here; the in-game
// view, which sits above them, registers the answers while it exists.
class SEntity;

struct sHudSelection {
    // Makes the unit the player's selected unit (control passes to it).
    void (*select)(SEntity* unit) = nullptr;
    // Whether the bomb view is up and follows the entity.
    bool (*bombViewFollows)(const SEntity* entity) = nullptr;
};

// Registers the answers (empty ones when the view goes).
void SetHudSelection(const sHudSelection& selection);
// False without a registered selection.
bool HudSelectUnit(SEntity* unit);
// False without a registered answer.
bool HudBombViewFollows(const SEntity* entity);
