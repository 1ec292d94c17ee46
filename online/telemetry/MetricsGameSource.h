#pragma once
// What the telemetry session asks of the running game (which lives above the online layer): the
// session's role, the host's broadcast, the mission's scene, mode and difficulty, the local
// player's names, unit class and score record. The game implements it (app/GameMetricsSource.h).
#include "core/String.h"

#include <cstdint>

class MMultiMsg;
class MScoreRecord;

class cMetricsGameSource {
public:
    virtual ~cMetricsGameSource() = default;
    // 0 no multiplayer session, 1 the host, 2 a client.
    virtual int32_t MultiplayerMode() const = 0;
    virtual void SendToAllClients(MMultiMsg& message) = 0;
    virtual int32_t GameMode() const = 0;
    virtual cString SceneName() const = 0;
    virtual int32_t Difficulty() const = 0;
    // The online name when it is not empty, else the profile name.
    virtual cString PlayerName() const = 0;
    // The name of the vehicle class the local player took for a mission of this kind (1 single
    // player, 3 skirmish, 9 multiplayer), or the empty text when there is none.
    virtual cString LocalUnitClassName(int32_t kind, bool fromCheckpoint) const = 0;
    // The local player's record of the mission that ends, or null.
    virtual const MScoreRecord* LocalScoreRecord() const = 0;
};
