#pragma once
// The matchmaking queries by game mode: the letter sets of the modes a search wants (C
// competitive, D duel, E escort, S siege, I island capture) and the query number the title's
// matchmaking configuration gives each. Query 0 searches every mode, 32 searches by session number.
#include <array>
#include <cstdint>
#include <string_view>

struct sModeQuery {
    std::string_view letters;
    uint32_t query = 0;
};

constexpr int32_t kModeQueryCount = 32;
constexpr uint32_t kQueryAllModes = 0;
constexpr uint32_t kQueryBySessionNumber = 32;

// The 32 entries in their fixed order.
const std::array<sModeQuery, kModeQueryCount>& ModeQueryTable();

// Mode flags of a search request: 0x01-0x08 island capture (any of them), 0x10 duel, 0x20 escort,
// 0x40 siege, 0x80 competitive.
constexpr uint32_t kModeFlagIslandCapture = 0x0F;
constexpr uint32_t kModeFlagDuel = 0x10;
constexpr uint32_t kModeFlagEscort = 0x20;
constexpr uint32_t kModeFlagSiege = 0x40;
constexpr uint32_t kModeFlagCompetitive = 0x80;

// The query number for the wanted modes.
uint32_t MatchmakingModeCode(uint64_t modeFlags);
