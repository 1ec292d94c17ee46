#pragma once
// Which side of a multiplayer session this machine plays, for the code that must act only on the
// host or only on a client.
#include "net/MultiPlayer.h"
#include "world/GameWorld.h"

namespace SessionRole {

inline bool IsClient() {
    return g_World && g_World->session.Mode() == MMultiPlayer::kModeClient;
}

inline bool IsHost() {
    return g_World && g_World->session.Mode() == MMultiPlayer::kModeHost;
}

} // namespace SessionRole
