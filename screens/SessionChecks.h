#pragma once
// The game world's session tests that many screens ask before they show or send anything.
#include "net/MultiPlayer.h"
#include "world/GameWorld.h"

namespace session_checks {

// The world's session has a mode, so the game is played in a session.
inline bool InSession() {
    return g_World && g_World->session.Mode() != MMultiPlayer::kModeNone;
}

// The session is a skirmish against the computer.
inline bool InSkirmish() {
    return g_World && g_World->session.skirmish;
}

} // namespace session_checks
