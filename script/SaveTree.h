#pragma once
// Turns the script tables a mission save writes into a tree of plain values and back. Script
// tables form graphs (shared tables, cycles) and hold functions and entity pointers, none of which
// Lua text can express, so before the save text is written the tables are rewritten in place:
// every table gets a path from the globals ("|Mission|units|#3"), a table met again becomes the
// text "_t_" + its path, an entity pointer "_p_" + its id ("_p_x" for null), a function "_f_" + the
// name of the global holding it. After the text is written, and again after a saved text has run,
// Restore turns the marker texts back into tables, pointers and functions.
//
// How it works: Prepare first marks the paths of every ordinary global table (field "__"), so that
// references into data the scripts rebuild themselves stay references; then it marks the entity
// tables under thisTable and walks them and the three mission tables, writing each table once at
// its first path; at the end every "__" field is cleared again. Restore walks every global table
// once (field "_R_" stops repeated visits), resolves each marker text, then clears the "_R_" fields.
// All walks use raw access, so no script code runs. Recursive walks stop below kMaxDepth levels
// (deeper tables are left as they are; the save text holds far fewer levels); the clearing walks
// keep their work on the Lua stack and reach every marked table whatever its depth.
//
// Restoring is also applied to text from a save file: a "_t_" path that does not end at a table and
// an "_f_" name that does not hold a function restore as nil.
#include <cstdint>

struct lua_State;

namespace SaveTree {

constexpr int32_t kMaxDepth = 200;
constexpr const char* kPathMark = "__";
constexpr const char* kRestoredMark = "_R_";

// Fills cScriptFunctionNames with every function held directly by a global, under its name.
void CollectFunctionNames(lua_State* L);
// Encodes thisTable's entity tables and the tables Mission, MissionGlobals and MessageSender;
// afterwards only the global "__" (the empty text) remains of the path marks.
void Prepare(lua_State* L);
// Resolves the marker texts in every global table and every global string (except _G, recon and
// _savedata) and clears the restore marks.
void Restore(lua_State* L);

} // namespace SaveTree
