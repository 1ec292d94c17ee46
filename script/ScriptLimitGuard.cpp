// How the limits hold.
//
// Instructions: a count hook runs every kHookStep instructions on the guarded thread and on every
// coroutine made while the guard is on (Lua hands a thread's hook to the threads it creates). It
// finds the guard through the state's allocator, which all threads of a state share, and charges the
// step to one budget. When the budget is spent, or the allocator refused a block, the hook sets itself
// to run after every instruction and raises; so the error reaches the engine's protected call even
// through the script's own pcall: the first instruction the catching function runs raises again.
// A coroutine that outlives its guard finds another allocator and takes its hook off.
//
// How the stop raises: as a memory error, by asking for a block the stopped guard refuses. An error
// raised with lua_error would first call the error handler of an enclosing xpcall, and Lua runs that
// handler with hooks off while the error comes from a hook: a handler that loops would never end. A
// memory error unwinds without calling any handler. Scripts therefore see "not enough memory" for
// either stop; the engine's reports name the limit (StopText).
//
// Memory: the allocator adds up what the state gains and refuses a block that would go past the cap,
// and after a stop every new block, but only while a function runs on the guarded thread. The
// engine's reads at the base of the stack (pushing a key, converting a number) are never refused:
// Lua raises a refused block as an error, and with no protected call around it that error would end
// the process. Blocks pass on to the allocator the state had before, so a guard can be put on any
// state and taken off again.
//
// The held collector: LUA_GCSTOP moves the collector's threshold out of reach, and LUA_GCRESTART
// puts it at the bytes the state holds, so the next allocation check starts a cycle; with a step
// multiplier past any heap's work that cycle (and each later one) runs whole in that one step. The
// allocator ends the hold itself when a block takes the state past the hold's bytes: the restart
// and the multiplier only store a field each (neither allocates nor walks anything), so they are
// safe from inside an allocation, and no number of instructions between two hooks can take the
// state past the hold unseen.
//
// Nothing on the C side of a raise has a destructor: a script error is a longjmp.
#include "script/ScriptLimitGuard.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

constexpr size_t kStopTextSize = 96;

// The collector's work in one step is 10 units times the multiplier, a unit about a byte walked:
// this one covers any heap a guard lets a state hold.
constexpr int kWholeCycleStepMul = 1 << 30;

// Without a guard a repetition still stays below what a string may hold here.
constexpr double kLargestRepetition = 2147483647.0;

} // namespace

cScriptLimitGuard::cScriptLimitGuard(lua_State* guarded, const sScriptLimits& chosen)
    : state(guarded), limits(chosen), instructionsLeft(chosen.instructions) {
    previousAlloc = lua_getallocf(state, &previousUserData);
    previousHook = lua_gethook(state);
    previousMask = lua_gethookmask(state);
    previousCount = lua_gethookcount(state);
    lua_setallocf(state, Alloc, this);
    lua_sethook(state, Hook, LUA_MASKCOUNT, kHookStep);
}

cScriptLimitGuard::~cScriptLimitGuard() {
    ReleaseCollector(false);
    if (previousStepMul >= 0) lua_gc(state, LUA_GCSETSTEPMUL, previousStepMul);
    lua_setallocf(state, previousAlloc, previousUserData);
    lua_sethook(state, previousHook, previousMask, previousCount);
}

void cScriptLimitGuard::Restart() {
    stop = eScriptLimit::kNone;
    instructionsLeft = limits.instructions;
    lua_sethook(state, Hook, LUA_MASKCOUNT, kHookStep);
}

void cScriptLimitGuard::HoldCollector(size_t bytes) {
    collectorHold = static_cast<int64_t>(std::min<size_t>(bytes, INT64_MAX));
    if (collectorHeld) return;
    collectorHeld = true;
    // A cycle stopped midway stays where it was: stopped while it sweeps the string table, it keeps
    // the table from growing, and every new string then walks a chain that grows with the file. So
    // the cycle under way is finished first (on a fresh state some tens of microseconds).
    lua_gc(state, LUA_GCCOLLECT, 0);
    lua_gc(state, LUA_GCSTOP, 0);
    if (held > collectorHold) ReleaseCollector(true);
}

void cScriptLimitGuard::ReleaseCollector(bool wholeCycles) {
    if (!collectorHeld) return;
    collectorHeld = false;
    lua_gc(state, LUA_GCRESTART, 0);
    if (wholeCycles && previousStepMul < 0) previousStepMul = lua_gc(state, LUA_GCSETSTEPMUL, kWholeCycleStepMul);
}

namespace {

// The stop's text into a buffer of kStopTextSize bytes: the hook raises it where no object with a
// destructor may live.
void WriteStopText(char* out, eScriptLimit stop, const sScriptLimits& limits) {
    switch (stop) {
    case eScriptLimit::kInstructions:
        std::snprintf(out, kStopTextSize, "ran too long (instruction limit of %" PRId64 " reached)",
                      limits.instructions);
        return;
    case eScriptLimit::kMemory:
        std::snprintf(out, kStopTextSize, "used too much memory (memory limit of %zu bytes reached)",
                      limits.memoryBytes);
        return;
    case eScriptLimit::kNone:
        break;
    }
    out[0] = '\0';
}

// Raises the stop of a stopped guard from a function that runs on thread: the guard refuses the
// table while a function runs, so Lua raises a memory error at lua_createtable. Only a thread the
// engine resumed from the base of the stack gets past it, and then raises the stop's text.
void RaiseStop(lua_State* thread, const cScriptLimitGuard& guard) {
    lua_createtable(thread, 0, 0);
    lua_pop(thread, 1);
    char text[kStopTextSize];
    WriteStopText(text, guard.Stop(), guard.Limits());
    luaL_error(thread, "%s", text);
}

} // namespace

cString cScriptLimitGuard::StopText() const {
    char text[kStopTextSize];
    WriteStopText(text, stop, limits);
    return cString(text);
}

cScriptLimitGuard* cScriptLimitGuard::Of(lua_State* thread) {
    void* userData = nullptr;
    return lua_getallocf(thread, &userData) == Alloc ? static_cast<cScriptLimitGuard*>(userData) : nullptr;
}

bool cScriptLimitGuard::WouldExceed(double bytes) const {
    return static_cast<double>(held) + bytes > static_cast<double>(limits.memoryBytes);
}

bool cScriptLimitGuard::Running() const {
    lua_Debug frame;
    return lua_getstack(state, 0, &frame) != 0;
}

void cScriptLimitGuard::NoteStop(eScriptLimit limit) {
    if (stop == eScriptLimit::kNone) stop = limit;
    instructionsLeft = std::min<int64_t>(instructionsLeft, -1);
    // Safe from inside an allocation: setting a hook only stores a few fields.
    lua_sethook(state, Hook, LUA_MASKCOUNT, 1);
}

void* cScriptLimitGuard::Alloc(void* userData, void* block, size_t oldSize, size_t newSize) {
    auto* guard = static_cast<cScriptLimitGuard*>(userData);
    if (!block) oldSize = 0;
    if (newSize > oldSize &&
        (guard->stop != eScriptLimit::kNone || guard->WouldExceed(static_cast<double>(newSize - oldSize))) &&
        guard->Running()) {
        guard->NoteStop(eScriptLimit::kMemory);
        return nullptr;
    }
    void* result = guard->previousAlloc(guard->previousUserData, block, oldSize, newSize);
    if (result || newSize == 0) {
        guard->held += static_cast<int64_t>(newSize) - static_cast<int64_t>(oldSize);
        guard->peak = std::max(guard->peak, guard->held);
        if (guard->collectorHeld && guard->held > guard->collectorHold) guard->ReleaseCollector(true);
    }
    return result;
}

void cScriptLimitGuard::Hook(lua_State* thread, lua_Debug*) {
    cScriptLimitGuard* guard = Of(thread);
    if (!guard) {
        lua_sethook(thread, nullptr, 0, 0);
        return;
    }
    if (guard->stop == eScriptLimit::kNone) {
        guard->instructionsLeft -= kHookStep;
        if (guard->instructionsLeft < 0) guard->NoteStop(eScriptLimit::kInstructions);
    }
    if (guard->stop == eScriptLimit::kNone) return;
    lua_sethook(thread, Hook, LUA_MASKCOUNT, 1);
    RaiseStop(thread, *guard);
}

int cScriptLimitGuard::BoundedStringRep(lua_State* thread) {
    size_t length = 0;
    const char* text = luaL_checklstring(thread, 1, &length);
    const double count = std::floor(luaL_checknumber(thread, 2));
    if (length == 0 || !(count >= 1.0)) {
        lua_pushliteral(thread, "");
        return 1;
    }
    const double total = count * static_cast<double>(length);
    if (cScriptLimitGuard* guard = Of(thread); guard && guard->WouldExceed(total)) {
        guard->NoteStop(eScriptLimit::kMemory);
        RaiseStop(thread, *guard);
        return 0;
    }
    if (total > kLargestRepetition) return luaL_error(thread, "string.rep result too large");
    luaL_Buffer buffer;
    luaL_buffinit(thread, &buffer);
    for (auto left = static_cast<int64_t>(count); left > 0; --left)
        luaL_addlstring(&buffer, text, length);
    luaL_pushresult(&buffer);
    return 1;
}

void cScriptLimitGuard::BoundStringRepetition(lua_State* thread) {
    if (!lua_checkstack(thread, 3)) return;
    lua_pushliteral(thread, LUA_STRLIBNAME);
    lua_rawget(thread, LUA_GLOBALSINDEX);
    if (lua_type(thread, -1) == LUA_TTABLE) {
        lua_pushliteral(thread, "rep");
        lua_pushcfunction(thread, BoundedStringRep);
        lua_rawset(thread, -3);
    }
    lua_pop(thread, 1);
}

int cScriptLimitGuard::BoundedCollectGarbage(lua_State* thread) {
    const char* option = luaL_optstring(thread, 1, "collect");
    if (std::strcmp(option, "count") == 0) {
        lua_pushnumber(thread, lua_gc(thread, LUA_GCCOUNT, 0) + lua_gc(thread, LUA_GCCOUNTB, 0) / 1024.0);
        return 1;
    }
    lua_pushnumber(thread, 0);
    return 1;
}

void cScriptLimitGuard::BoundCollectorControl(lua_State* thread) {
    if (!lua_checkstack(thread, 2)) return;
    lua_pushliteral(thread, "collectgarbage");
    lua_rawget(thread, LUA_GLOBALSINDEX);
    const bool present = !lua_isnil(thread, -1);
    lua_pop(thread, 1);
    if (!present) return;
    lua_pushliteral(thread, "collectgarbage");
    lua_pushcfunction(thread, BoundedCollectGarbage);
    lua_rawset(thread, LUA_GLOBALSINDEX);
}
