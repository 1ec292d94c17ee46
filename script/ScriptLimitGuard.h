#pragma once
// Keeps one Lua state within limits while it runs scripts that come from outside the program (saved
// texts, GUI layouts, shader definitions, the data tables of downloadable content): an instruction
// budget, counted by a count hook, and a cap on the bytes the state holds, enforced by its allocator.
// The guard is put on an existing state for as long as it lives and takes itself off again, so it
// suits a state made for one load as well as one borrowed for a single call.
//
// A script stopped by a limit sees an ordinary error, and the stop is sticky: once a limit is
// reached every further instruction raises again until Restart, so a script's own pcall, an error
// handler or a coroutine cannot swallow the stop and run on. The state stays usable: values it
// holds can be read, and after Restart it runs new chunks on a fresh instruction budget.
//
// The memory cap counts the bytes the state gained since the guard was put on (blocks it held
// before and frees now count against that). Allocations are refused only while a function runs on
// the state, that is inside a protected call the engine made: the engine's own pushes and reads at
// the base of the stack are never refused, since an allocation error outside a protected call would
// end the process.
//
// Guards on one state nest only last in, first out.
#include "core/String.h"

#include <cstddef>
#include <cstdint>

struct lua_State;
struct lua_Debug;

struct sScriptLimits {
    // Lua instructions one chunk may run, counted in steps of cScriptLimitGuard::kHookStep.
    int64_t instructions;
    // Bytes the state may gain.
    size_t memoryBytes;
};

// The limits of the data scripts the loaders run: far above what a real layout or table file needs
// (a few hundred thousand instructions, a few hundred kilobytes), far below a hang or a swap storm.
inline constexpr sScriptLimits kDataScriptLimits{50000000, 32u * 1024u * 1024u};

enum class eScriptLimit { kNone, kInstructions, kMemory };

class cScriptLimitGuard {
public:
    static constexpr int kHookStep = 1000;

    // Installs the count hook and the allocator on state (the thread the engine calls into);
    // state's own hook and allocator are kept and put back by the destructor.
    cScriptLimitGuard(lua_State* state, const sScriptLimits& limits);
    ~cScriptLimitGuard();
    cScriptLimitGuard(const cScriptLimitGuard&) = delete;
    cScriptLimitGuard& operator=(const cScriptLimitGuard&) = delete;

    // A fresh instruction budget for the next chunk; a stop is forgotten (the bytes held stay).
    void Restart();

    // Which limit stopped the state since the last Restart.
    eScriptLimit Stop() const { return stop; }
    // What a log line says of the stop: the limit reached and its figure; empty without a stop.
    cString StopText() const;
    const sScriptLimits& Limits() const { return limits; }
    // Bytes the state gained since the guard was put on, now and at most.
    int64_t HeldBytes() const { return held; }
    int64_t PeakBytes() const { return peak; }

    // The guard whose allocator state runs on, or null.
    static cScriptLimitGuard* Of(lua_State* state);
    // Replaces string.rep in state's string library (when it is open) by one that checks the size of
    // the result against the guard's memory limit before building it and returns at once for an empty
    // text, so that neither a huge result nor a long repetition of nothing runs for long.
    static void BoundStringRepetition(lua_State* state);

private:
    static void* Alloc(void* userData, void* block, size_t oldSize, size_t newSize);
    static void Hook(lua_State* thread, lua_Debug* debug);
    static int BoundedStringRep(lua_State* thread);

    // Whether bytes more would go past the cap (a double, so a script's huge request cannot wrap).
    bool WouldExceed(double bytes) const;
    // Whether a function runs on the state, so that a refused allocation raises inside a protected call.
    bool Running() const;
    // Records the stop and makes every next instruction of the state's thread raise.
    void NoteStop(eScriptLimit limit);

    lua_State* state;
    sScriptLimits limits;
    void* (*previousAlloc)(void*, void*, size_t, size_t);
    void* previousUserData;
    void (*previousHook)(lua_State*, lua_Debug*);
    int previousMask;
    int previousCount;
    int64_t instructionsLeft;
    int64_t held = 0;
    int64_t peak = 0;
    eScriptLimit stop = eScriptLimit::kNone;
};
