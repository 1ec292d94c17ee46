#pragma once
// The engine's typed access to one Lua state, either a private state that the context opens and
// owns (every data loader opens one, runs its files, reads the globals they defined and closes
// it) or a borrowed one (the state handed to a C function that scripts call, or the game's state
// of the script host). It keeps the list of tracked value handles (cScriptValue), so handles can
// be released in any order and leave the stack as they found it.
//
// Tracked handles are listed under a slot number, slotBase + stack index. A caller that runs a
// nested script call through the same context while it holds handles raises slotBase by the stack
// height around the call: a C function called inside sees indices starting at 1 again, and its
// handles then get slot numbers above the caller's.
//
// Every chunk runs in a protected call. A chunk that fails to load or run does not end the
// process: its error is reported (ReportScriptError) and the caller goes on. Inside a script,
// "DoFile" passes a failing file's error on to the calling script, so a script's own pcall sees it.
//
// A loader of data from outside the program (the game's data folders and downloadable content)
// opens its state with limits: each chunk then runs on an instruction budget of its own, the state
// under a memory cap, and a chunk stopped by a limit is reported like one that raised an error,
// with the limit named. Reads after a stop still work; metamethods they meet raise at once.
#include "core/String.h"
#include "script/ScriptCore.h"
#include "script/ScriptFrame.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"

#include <cstdint>
#include <memory>

class cScriptContext {
public:
    // Library masks the data loaders use.
    static constexpr int32_t kMaskBase = 1;
    static constexpr int32_t kMaskBaseTable = 4;
    static constexpr int32_t kMaskBaseMath = 65;
    static constexpr int32_t kMaskInterface = 101;
    // The chunk name of DoBuffer and DoBufferProtected.
    static constexpr const char* kBufferChunkName = "DoBuffer";

    // No state.
    cScriptContext();
    // Closes an owned state.
    ~cScriptContext();
    cScriptContext(const cScriptContext&) = delete;
    cScriptContext& operator=(const cScriptContext&) = delete;

    // Starts afresh on a borrowed state (no handles, slotBase 0) and binds "DoFile" in it.
    void Attach(lua_State* state);
    // Points the context at a borrowed state and binds "DoFile", keeping its handles and slotBase.
    void SetState(lua_State* state);
    lua_State* State() const { return state; }
    bool OwnsState() const { return owned; }
    int32_t GetTop() const;

    // The globals table (untracked).
    cScriptValue Globals();
    // A frame on the stack as it is now.
    cScriptFrame OpenFrame();

    int32_t SlotBase() const { return slotBase; }
    // Raises (or with a negative delta lowers) slotBase around a nested call.
    void AddSlotBase(int32_t delta) { slotBase += delta; }

    // Creates and owns a new state: the base library and those whose bits are set in mask, then
    // the chunks "PC=true", "X360COMP=..." and "REGION=..." (see SetControllerCompat and
    // SetRegion), "DoFile", and the prelude. False when no state could be made.
    bool Open(int32_t mask);
    // As Open, then the state is put under limits (cScriptLimitGuard) until Close: every chunk run
    // through this context starts a fresh instruction budget, and the field reads in between spend
    // what the last chunk left. Userdata with finalisers (newproxy) are not offered, since a
    // finaliser would run outside the engine's protected calls, string.rep is bounded, and
    // collectgarbage only counts. The collector is held back until the state has gained three
    // quarters of its memory cap (cScriptLimitGuard::HoldCollector), since a loader reads what its files build and
    // then closes the state.
    bool Open(int32_t mask, const sScriptLimits& limits);
    // Whether a limit stopped a chunk or a field read since Open, and the text of the last stop
    // (the limit and its figure; empty without one).
    bool LimitReached() const { return LimitText().Length() > 0; }
    cString LimitText() const;
    // The limits of the state, or null when it has none.
    const cScriptLimitGuard* LimitGuard() const { return limitGuard.get(); }
    // Closes an owned state; forgets a borrowed one. Every tracked handle becomes empty.
    void Close();
    void CloseState() { Close(); }

    // Runs a text as a chunk named by the text. 0 on success with the chunk's results on the
    // stack; otherwise the load or run status with the error text on top.
    int32_t DoString(const char* text);
    int32_t DoString(const cString& text) { return DoString(text.CStr()); }
    // Runs bytes as the chunk "DoBuffer". 0 on success with the results on the stack; otherwise
    // the error is reported and popped and the status returned.
    int32_t DoBuffer(const char* bytes, int32_t size);
    // Runs bytes as the chunk "DoBuffer"; true on failure, with the error text on top.
    bool DoBufferProtected(const char* bytes, int32_t size);
    // Reads a file through the file system and runs it as a chunk named by name; with descramble
    // the bytes are descrambled first (control presets). A missing or empty file runs nothing. On
    // success the chunk's results stay on the stack; an error is reported and popped.
    int32_t RunFile(const cString& name, bool descramble);
    // RunFile of the name, then of each content variant that exists, in registration order.
    void RunFileAll(const cString& name, bool descramble);
    // Stores ScriptDoFile as the global "DoFile".
    void BindDoFile();

    // The settings that Open turns into the globals X360COMP and REGION. The region is compared
    // without case with "EU", "USA" and "JAP"; any other text (or none) sets no REGION.
    static void SetControllerCompat(bool compat);
    static void SetRegion(const char* region);

    // The tracked-handle list; used by cScriptValue.
    void Track(cScriptValue& handle, int32_t slot);
    void Untrack(cScriptValue& handle, bool removeSlot);
    // Whether another tracked handle shares the handle's slot.
    bool IsShared(const cScriptValue& handle) const;

private:
    friend int ScriptDoFile(lua_State* state);

    // RunFile without reporting: 0 on success (results on the stack), else the status with the
    // error value on top.
    int32_t RunFileRaw(const cString& name, bool descramble);
    // RunFileRaw of the name and its variants, stopping at the first error.
    int32_t RunFileAllRaw(const cString& name, bool descramble);
    // The work of ScriptDoFile, in a frame of its own: every object with a destructor is gone when
    // it returns, before ScriptDoFile raises the error it may leave on top.
    static int32_t RunDoFile(lua_State* state);
    // Empties every tracked handle and forgets them.
    void DropHandles();
    // Runs a fixed start-up chunk; its error, if any, is reported.
    void RunFixedChunk(const char* text);
    // RunScriptChunk on a fresh instruction budget; when a limit stopped the chunk, the error on
    // top is the limit's text.
    int32_t RunChunk(const char* bytes, size_t size, const char* chunkName);

    bool owned = false;
    lua_State* state = nullptr;
    int32_t slotBase = 0;
    cScriptValue* trackedHead = nullptr;
    std::unique_ptr<cScriptLimitGuard> limitGuard;
    // The text of the last chunk a limit stopped.
    cString limitText;
};

// The C function behind the global "DoFile": runs the file named by its first argument and its
// content variants; returns no values. A failing file's error is raised in the calling script.
int ScriptDoFile(lua_State* state);
