#include "online/ModeQueryTable.h"

#include <string>

const std::array<sModeQuery, kModeQueryCount>& ModeQueryTable() {
    static const std::array<sModeQuery, kModeQueryCount> table = {{
        {"CDESI", 0}, {"C", 3},    {"D", 1},     {"E", 2},     {"S", 4},     {"I", 5},     {"DE", 6},    {"ES", 7},
        {"SI", 8},    {"EI", 9},   {"DI", 10},   {"DS", 11},   {"CE", 12},   {"CS", 13},   {"CI", 14},   {"CD", 15},
        {"ESI", 16},  {"DSI", 17}, {"DEI", 18},  {"DES", 19},  {"CSI", 20},  {"CEI", 21},  {"CES", 22},  {"CDI", 23},
        {"CDS", 24},  {"CDE", 25}, {"DESI", 26}, {"CESI", 27}, {"CDSI", 28}, {"CDEI", 29}, {"CDES", 30}, {"SessID", 32},
    }};
    return table;
}

uint32_t MatchmakingModeCode(uint64_t modeFlags) {
    std::string letters;
    if (modeFlags & kModeFlagCompetitive) letters += 'C';
    if (modeFlags & kModeFlagDuel) letters += 'D';
    if (modeFlags & kModeFlagEscort) letters += 'E';
    if (modeFlags & kModeFlagSiege) letters += 'S';
    if (modeFlags & kModeFlagIslandCapture) letters += 'I';
    if (letters.empty() || letters.size() == 5) return kQueryAllModes;
    if (letters.size() == 1) {
        switch (letters[0]) {
        case 'C':
            return 3;
        case 'D':
            return 1;
        case 'E':
            return 2;
        case 'S':
            return 4;
        default:
            return 5;
        }
    }
    const auto& table = ModeQueryTable();
    for (int32_t i = 5; i <= 30; ++i)
        if (table[static_cast<size_t>(i)].letters == letters) return table[static_cast<size_t>(i)].query;
    return kQueryAllModes;
}
