#pragma once
// The five connection bars of a "Connection_Group" ("ping_1_Icon" to "ping_5_Icon"): bar n is lit
// when the value reaches level n of the multiplayer tuning, and all bars take one colour frame by
// how many are lit (2 for fewer than two, 1 for two or three, 0 for four or five).
#include <cstdint>

class cGuiElement;
class MMultiGlobals;

// By a host's upload rate against the "BandwithLevels". The number of bars lit.
int32_t SetConnectionBars(cGuiElement* group, int32_t rate, const MMultiGlobals& globals);
// By a ping value against the "PingLevelsForLobby". The number of bars lit.
int32_t SetConnectionBarsByPing(cGuiElement* group, float value, const MMultiGlobals& globals);
// The colour frame of the bars when count of them are lit.
int32_t ConnectionBarFrame(int32_t count);
