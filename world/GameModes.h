#pragma once
// The game modes: every match runs one of the eight multiplayer modes (0 to 7), single play (8) or
// the in-engine movie that may open a single-play mission (9). The numbers are shared by the whole
// game: they index the two name tables and the scene's stage scripts, and users test the ranges
// (0 to 3 island capture by team size, 0 to 7 multiplayer).
#include <cstdint>

enum : int32_t {
    kGameModeIslandCapture1v1 = 0,
    kGameModeIslandCapture2v2 = 1,
    kGameModeIslandCapture3v3 = 2,
    kGameModeIslandCapture4v4 = 3,
    kGameModeDuel = 4,
    kGameModeEscort = 5,
    kGameModeSiege = 6,
    kGameModeCompetitive = 7,
    kGameModeSingle = 8,
    kGameModeEngineMovie = 9,
};
// The names of the modes and, after them, "ALL".
constexpr int32_t kGameModeNameCount = 11;

extern const char* const GameModeNames[kGameModeNameCount];
// The short names that scene keys carry; single play and the engine movie share "SOLO".
extern const char* const GameModeShortNames[kGameModeNameCount];

// The long name of a mode number; the empty text for a number outside the tables.
const char* GameModeName(int32_t mode);
// The short name of a mode number; the empty text for a number outside the tables.
const char* GameModeShortName(int32_t mode);

inline bool IsIslandCaptureMode(int32_t mode) {
    return mode >= kGameModeIslandCapture1v1 && mode <= kGameModeIslandCapture4v4;
}
inline bool IsMultiplayerMode(int32_t mode) {
    return mode >= kGameModeIslandCapture1v1 && mode <= kGameModeCompetitive;
}
