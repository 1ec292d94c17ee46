#include "app/GameScriptFunctions.h"

#include "app/Checkpoint.h"
#include "app/Game.h"
#include "app/PlayerProfile.h"
#include "world/update/WorldClock.h"
#include "script/ScriptContext.h"

namespace {

// The game's context when the call comes from the game's script state; other states have none.
cScriptContext* GameContextOf(lua_State* state) {
    cScriptContext* context = GetGameScriptContext();
    return context && context->State() == state ? context : nullptr;
}

int ReturnBool(lua_State* state, bool value) {
    lua_pushboolean(state, value);
    return 1;
}

cString ArgumentText(const cScriptFrame& frame, int32_t n) {
    cString text;
    const cScriptValue value = frame.At(n);
    if (value.IsString() || value.IsNumber()) value.ReadInto(cTypedRef::String(&text));
    return text;
}

} // namespace

int luaQK_SaveCheckpoint(lua_State* state) {
    cScriptContext* context = GameContextOf(state);
    if (!context) return ReturnBool(state, false);
    bool saved = false;
    {
        const cScriptFrame frame(context);
        saved = GetCheckpointSave()->Save(frame.At(0));
    }
    return ReturnBool(state, saved);
}

int luaQK_LoadCheckpoint(lua_State* state) {
    cScriptContext* context = GameContextOf(state);
    if (!context) {
        lua_pushnil(state);
        return 1;
    }
    const cScriptFrame frame(context);
    GetCheckpointSave()->Load(frame);
    return 1;
}

int luaQK_Scoring_GrantUnlock(lua_State* state) {
    cScriptContext* context = GameContextOf(state);
    if (!context || !g_Game) return 0;
    const cScriptFrame frame(context);
    const cString unlockName = ArgumentText(frame, 0);
    if (unlockName.Length() != 0) g_Game->Profile().AddPendingUnlock(unlockName);
    return 0;
}

int luaQK_Scoring_GrantBonus(lua_State* state) {
    cScriptContext* context = GameContextOf(state);
    if (!context || !g_Game) return 0;
    const cScriptFrame frame(context);
    MPlayerProfile& profile = g_Game->Profile();
    const cString id = ArgumentText(frame, 0);
    const cString title = ArgumentText(frame, 1);
    const cString body = ArgumentText(frame, 2);
    const cScriptValue fourth = frame.At(3);
    if (fourth.IsString())
        profile.GrantBonusWithText(id, title, body, ArgumentText(frame, 3));
    else
        profile.GrantBonus(id, title, body, fourth.ToInt());
    return 0;
}

int luaQK_Scoring_IsUnlocked(lua_State* state) {
    cScriptContext* context = GameContextOf(state);
    if (!context || !g_Game) return ReturnBool(state, false);
    bool unlocked = false;
    {
        const cScriptFrame frame(context);
        unlocked = g_Game->Profile().IsAnyUnlocked(ArgumentText(frame, 0));
    }
    return ReturnBool(state, unlocked);
}

int luaQK_SetSingleThread(lua_State* state) {
    GetWorldClock().multiThreaded = !lua_toboolean(state, 1);
    return 0;
}
