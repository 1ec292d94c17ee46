#pragma once
// The game's script functions: the rows that the script host registers as globals when it starts,
// before the prelude runs, in this fixed order. Three functions stand in two rows each under two
// names (AddAirBaseStock and AddAirBasePlanes, MissionNarrative and MissionNarrativeEnqueue,
// SetMotionBlurParams and SetMBP); luaQK_Dump, luaQK_PlaneSetMovieCollision and
// luaQK_SortByDistance exist but stand in no row, so scripts never reach them.
#include "script/ScriptFunctions.h"

#include <cstdint>

constexpr int32_t kScriptFunctionRows = 560;

// kScriptFunctionRows rows, then the end row {"", null}.
extern const ScriptFunctionEntry ScriptFunctionTable[kScriptFunctionRows + 1];
