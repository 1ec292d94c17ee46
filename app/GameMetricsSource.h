#pragma once
// The game's answers to the telemetry session: the session's role and broadcast, the mission's
// scene, mode and difficulty, the local player's name, unit class and score record.
#include "online/telemetry/MetricsGameSource.h"

class GGame;

class cGameMetricsSource : public cMetricsGameSource {
public:
    explicit cGameMetricsSource(GGame& game) : game(game) {}

    int32_t MultiplayerMode() const override;
    void SendToAllClients(MMultiMsg& message) override;
    int32_t GameMode() const override;
    cString SceneName() const override;
    int32_t Difficulty() const override;
    cString PlayerName() const override;
    cString LocalUnitClassName(int32_t kind, bool fromCheckpoint) const override;
    const MScoreRecord* LocalScoreRecord() const override;

private:
    GGame& game;
};

// Whether the mission key is the one the command line (or an automation step) gives the scene it
// loads: such a scene reports its start to the telemetry when it begins to play.
bool IsCommandLineMission(const cString& missionKey);
