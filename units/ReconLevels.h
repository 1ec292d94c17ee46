#pragma once
// Recon levels: what a party may know of a unit. From the unit's recon state for the party
// (units/ReconData.h) and the relation between the two parties follows the unit's recon level for
// the party: own, enemy, neutral, or unknown while it is not identified. The HUD, the map, the AI,
// the scoring and the scripts ask these functions whether a party may see, name or aim at a unit.
//
// Parties are 0, 1 and 2 (2 the neutral party). A party outside 0..2 (scripts and level messages
// deliver unchecked numbers) is refused: it sees nothing and knows nothing.
#include "core/String.h"

#include <cstdint>

class MReconData;
class SEntity;

// Relations between parties.
namespace PartyRelation {
constexpr int32_t kSame = 0;
constexpr int32_t kHostile = 1;
constexpr int32_t kNeutral = 2;
} // namespace PartyRelation

// Recon levels, with the names of text data.
namespace ReconLevel {
constexpr int32_t kOwn = 0;
constexpr int32_t kEnemy = 1;
constexpr int32_t kNeutral = 2;
constexpr int32_t kUnknown = 3;
// ReconLevelFromName's answer for a name that is none of the four.
constexpr int32_t kInvalid = 4;
} // namespace ReconLevel

// Same when both are 2 or both are equal; neutral when exactly one is 2; else hostile. Symmetric.
int32_t GetPartyRelation(int32_t a, int32_t b);
// The relation of the local player's party (the game's local player record) to party; the local
// party counts as 0 while there is no local player.
int32_t GetLocalPartyRelation(int32_t party);

// True for the parties 0, 1 and 2.
inline bool IsValidParty(int32_t party) {
    return party >= 0 && party <= 2;
}

// The recon part of an entity that carries one (answers type code 2), else null.
MReconData* GetReconData(SEntity* entity);

// Unknown (3) while party has not identified the unit (or the unit carries no recon data, or the
// party is refused); otherwise the relation of party to the unit's party: own, enemy or neutral.
int32_t GetReconLevel(int32_t party, SEntity* unit);
// Null for null; the entity itself when it carries no recon data; null when party has not
// detected it (or is refused); else the entity.
SEntity* GetVisibleForParty(int32_t party, SEntity* entity);
// The unit's display name once party has identified it, else the text key "globals.unknown".
cString GetReconDisplayName(int32_t party, SEntity* unit);
// "OWN", "ENEMY", "NEUTRAL", "UNKNOWN" compared without case give 0 to 3; anything else 4.
int32_t ReconLevelFromName(cString name);

// The periodic update that fills the units' states for each party is the party recon records'
// (units/PartyRecon.h).
