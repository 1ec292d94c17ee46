#pragma once
// The support manager's ban beyond its flag. The host bans and permits for everyone, so a received
// ban counts only on a client; one that reaches the host came from a client and is ignored. In a
// duel, banning first sends one unit to every player who has none in play and none coming.
#include <cstdint>

class MHighLvlAISpawnBannMsg;

// True when the message was applied.
bool ReceiveSpawnBan(const MHighLvlAISpawnBannMsg& message);

// On the host or in single play, in the duel: each slot in play with no unit of its own and no
// pending purchase gets the first class of the first spawn point of its party it may use, with
// the class's default equipment and a squadron's default wing count of 3, at skill 3. Returns the
// number of purchases made.
int32_t SupplyDuelPlayers();
