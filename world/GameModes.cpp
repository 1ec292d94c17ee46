#include "world/GameModes.h"

const char* const GameModeNames[kGameModeNameCount] = {
    "IslandCapture1v1",
    "IslandCapture2v2",
    "IslandCapture3v3",
    "IslandCapture4v4",
    "Duel",
    "Escort",
    "Siege",
    "Competitive",
    "SINGLEGame",
    "EngineMovie",
    "ALL",
};

const char* const GameModeShortNames[kGameModeNameCount] = {
    "IC1", "IC2", "IC3", "IC4", "Du", "Esc", "SiE", "Com", "SOLO", "SOLO", "ALL",
};

const char* GameModeName(int32_t mode) {
    return mode >= 0 && mode < kGameModeNameCount ? GameModeNames[mode] : "";
}

const char* GameModeShortName(int32_t mode) {
    return mode >= 0 && mode < kGameModeNameCount ? GameModeShortNames[mode] : "";
}
