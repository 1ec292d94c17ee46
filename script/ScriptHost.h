#pragma once
// The game's script host: owns the game's one Lua state for the life of the game object, starts
// it, loads the script files of the game's logic (the start-up folders, the data tables that load
// themselves, the mission script) and calls script functions by dotted path for game code.
//
// Lua is entered only from the main thread: a call made while the worker pool runs a batch is
// copied into a queue under the script lock and run after the world step's passes
// (RunQueuedCalls). On a multiplayer client, Call drops every call; CallForced still runs.
#include "core/String.h"
#include "script/ScriptState.h"
#include "script/ScriptValueArray.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>

class cScriptArgList;
class cScriptContext;
struct ScriptFunctionEntry;

// A call waiting for the main thread; it holds copies, so the caller's objects may go first.
struct cQueuedScriptCall {
    // The key of the entity's table in the global "thisTable"; empty for none.
    cString entityKey;
    cString path;
    cScriptValueArray arguments;
    // Stack values passed after the arguments (start 0: none).
    int32_t start = 0;
    int32_t end = 0;
};

class MScriptHost {
public:
    static constexpr const char* kPreludeChunk = "Scripts\\fundamentals.lua";
    static constexpr const char* kErrorHandler = "debugtrap";

    // No state, an empty queue. The newest host is the one that Current returns.
    MScriptHost();
    // Deletes the state, then the queued calls.
    virtual ~MScriptHost();
    MScriptHost(const MScriptHost&) = delete;
    MScriptHost& operator=(const MScriptHost&) = delete;

    // Creates the state, runs "PC=true", registers the script functions under their bare names and
    // runs the prelude. False when no state could be made.
    bool Start();
    // The table of script functions that Start registers (null: the host's own, kScriptFunctions).
    // The game hands its full table in before Start, so the prelude already sees every function.
    void SetFunctionTable(const ScriptFunctionEntry* table) { functions = table; }
    void DestroyState();

    // Runs one script file (its error, if any, is reported and dropped). True when the file was
    // found and its chunk compiled, whether or not it then ran to the end.
    bool RunFile(const char* name);
    // RunFile, then with withVariants each content variant of the name.
    void RunFileAll(const char* name, bool withVariants);
    // "Scripts/missions/" + name + ".lua" with its variants.
    void LoadMission(const char* name);
    // The folder's ".luab" files, then each ".lua" file whose ".luab" twin did not run.
    void LoadFolder(const char* folder, bool recursive);
    // "Scripts/global/" with its sub-folders, then "Scripts/datatables/autoload/" alone.
    void Autoload();

    // Calls the function at the dotted path with the entity's table (thisTable[entityKey]) when a
    // key is given, the arguments, and copies of the stack values start to end (negative indexes
    // count from the top; start 0 passes none). Dropped on a multiplayer client; queued while a
    // worker batch runs; otherwise run at once.
    void Call(const cString* entityKey, const cString& path, const cScriptValueArray* arguments = nullptr,
              int32_t start = 0, int32_t end = 0);
    // Runs the call now under the error handler "debugtrap". With a result list, every value the
    // call leaves above the old top is read into it (depth 4): the handler first (as the string
    // "<Function>"), then the results. Without force nothing runs on a multiplayer client. The
    // stack is left as it was, and a file block the script left open is closed.
    void CallNow(const cString* entityKey, const cString& path, const cScriptValueArray* arguments, int32_t start,
                 int32_t end, cScriptArgList* results, bool force);
    // CallNow without results, also on a multiplayer client.
    void CallForced(const cString* entityKey, const cString& path, const cScriptValueArray* arguments = nullptr,
                    int32_t start = 0, int32_t end = 0);
    // Whether Call runs a call at once: a state, not a multiplayer client, no worker batch running.
    // A caller with many calls of the same arguments may then push them once and hand each call
    // copies of them (CallNow's stack range), or use CallEachNow.
    bool CallsRunNow() const;
    // CallNow of each path in turn, without an entity key or results, each with copies of the stack
    // values start to end (absolute indexes). The error handler is looked up once for all of them;
    // before, when given, is told each path just before its call.
    void CallEachNow(std::span<const cString* const> paths, int32_t start, int32_t end,
                     void (*before)(const cString& path) = nullptr);
    // Runs the queued calls, oldest first. Each is taken off the queue before it runs, so a call
    // that runs the queue again (an entity spawned by a script) never runs itself twice. Nothing
    // runs while a worker batch is still running.
    void RunQueuedCalls();

    // The game's script context, whose slotBase is raised around every call (the game object
    // attaches it to this host's state).
    void SetScriptContext(cScriptContext* context) { gameContext = context; }
    // Set while the session is a multiplayer client: Call then drops every call.
    void SetMultiplayerClient(bool client) { multiplayerClient.store(client, std::memory_order_relaxed); }
    bool IsMultiplayerClient() const { return multiplayerClient.load(std::memory_order_relaxed); }

    cScriptState* State() const { return state.get(); }
    int32_t QueuedCallCount() const;

    // The host that the script functions reach (the newest one alive), or null.
    static MScriptHost* Current();

private:
    // Pushes the value at the dotted path; a part below a value that is not a table gives nil.
    // plainGlobals: the globals have no metatable and are read directly.
    static void PushPath(lua_State* lua, const cString& path, bool plainGlobals);

    std::unique_ptr<cScriptState> state;
    std::deque<cQueuedScriptCall> queue;
    // The registry reference of the string "debugtrap".
    int32_t handlerName = LUA_NOREF;
    cScriptContext* gameContext = nullptr;
    const ScriptFunctionEntry* functions = nullptr;
    // Read by worker jobs that call while the main thread may switch the session mode.
    std::atomic<bool> multiplayerClient{false};
    MScriptHost* previous = nullptr;
};
