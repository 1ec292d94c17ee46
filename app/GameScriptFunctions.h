#pragma once
// The script functions of the checkpoints, of the profile's unlocks and bonuses and of the world
// update's threading; rows of ScriptFunctionTable (script/bindings/).
#include <lua.hpp>

// "SaveCheckpoint" (table): keeps the table as the running mission's checkpoint; true when it was
// a table and the game's script state exists.
int luaQK_SaveCheckpoint(lua_State* state);
// "LoadCheckpoint" (): a copy of the running mission's checkpoint table, or nil.
int luaQK_LoadCheckpoint(lua_State* state);
// "Scoring_GrantUnlock" (name): the name joins the profile's pending unlocks.
int luaQK_Scoring_GrantUnlock(lua_State* state);
// "Scoring_GrantBonus" (id, title, body, fourth): a text fourth is the notice's extra text, any
// other fourth its number.
int luaQK_Scoring_GrantBonus(lua_State* state);
// "Scoring_IsUnlocked" (names): whether any of the names is unlocked.
int luaQK_Scoring_IsUnlocked(lua_State* state);
// "SetSingleThread" (bool): true runs the world update's batches on the main thread alone.
int luaQK_SetSingleThread(lua_State* state);
