#pragma once
// What a scene that loads in a session tells the online session manager: the scene's players
// that the online session counts (a host's: those not ready, and the ready ones it has
// confirmed) and, once per load, that a joined player is not confirmed yet (a host's, or any
// machine's while the game mode is forced). Also the lookups of the session's players that every
// new scene starts without.
class CSessionManager;
class GameWorld;

void CollectSessionSlots(const GameWorld& world, CSessionManager* manager);
void NoticeUnconfirmedPlayers(const GameWorld& world, CSessionManager* manager);
// Forgets the names of the players who left.
void ClearSessionPlayerLookups();
