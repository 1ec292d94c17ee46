#pragma once
// The players' nose art: each player chooses an emblem per side, an index of the script table
// "NoseArt" whose entry names the emblem's texture. The choice travels with the player's record
// (its customisation: the Allied emblem, the Japanese one, a third sent as 0); the planes of a
// player wear the emblem of the player's side.
#include "core/String.h"

#include <cstdint>

struct PlayerRecord;

// "models/Textures/noseart/" + NoseArt[index].Texture of the game's script globals; empty when
// there is no text there (no table, no such entry, no script state).
cString NoseArtTexturePath(int32_t index);
// The texture path of customisation slot 0-2 of the record; empty outside 0-2.
cString NoseArtSlotPath(const PlayerRecord& record, int32_t slot);
// The emblem a player's planes wear: slot 0 (Allied) for party 0, slot 1 (Japanese) otherwise.
cString PlayerNoseArtPath(const PlayerRecord& record);
