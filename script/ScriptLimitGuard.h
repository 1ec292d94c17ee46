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
// The guard can also hold the state's collector back (HoldCollector) while a loader's files build
// their tables: what a loader reads stays live until it closes the state, so the collector's cycles
// before that walk the same tables again and again for little garbage. The hold ends for good once
// the state has gained the bytes it was given: the collector then runs one whole cycle at once,
// and from then on whole cycles each time the heap has grown by the state's pause, so a script
// that makes garbage as it goes stays within the memory cap.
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
    // Finishes the collector's cycle under way and stops the collector until the state holds more
    // than bytes of what it gained under the guard; then it runs whole cycles. When the guard goes
    // the collector runs again as it did before.
    void HoldCollector(size_t bytes);
    bool CollectorHeld() const { return collectorHeld; }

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
    // Replaces collectgarbage in state's globals (when it is there) by one that answers "count" and
    // does nothing else: the engine decides when the collector runs. A script that stops it while
    // it sweeps the string table keeps that table from growing, after which every new string walks
    // a chain as long as the strings made so far; and a full cycle per call costs the whole heap,
    // which the instruction budget does not see.
    static void BoundCollectorControl(lua_State* state);

private:
    static void* Alloc(void* userData, void* block, size_t oldSize, size_t newSize);
    static void Hook(lua_State* thread, lua_Debug* debug);
    static int BoundedStringRep(lua_State* thread);
    static int BoundedCollectGarbage(lua_State* thread);

    // Whether bytes more would go past the cap (a double, so a script's huge request cannot wrap).
    bool WouldExceed(double bytes) const;
    // Whether a function runs on the state, so that a refused allocation raises inside a protected call.
    bool Running() const;
    // Records the stop and makes every next instruction of the state's thread raise.
    void NoteStop(eScriptLimit limit);
    // Lets the held collector run again; with wholeCycles each of its cycles runs in one step.
    void ReleaseCollector(bool wholeCycles);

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
    bool collectorHeld = false;
    int64_t collectorHold = 0;
    // The step multiplier the state had before whole cycles, or -1.
    int previousStepMul = -1;
};
