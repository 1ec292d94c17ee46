#pragma once
// What the game's script state (cScriptState) and the data loaders' states (cScriptContext) share:
// making a Lua state on the script memory pool with the panic handler, opening the standard
// libraries by mask, running one chunk protected, reporting script errors, and reading and
// writing table fields without ever raising a script error.
//
// Lua here is built as C, so a script error unwinds with longjmp straight over every C++ frame in
// between: no object with a destructor may be live in a frame that can raise. The engine side
// therefore never raises: chunks run in protected calls, and field access on a value that is not
// a plain table runs its metamethods inside a protected call too.
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <lua.hpp>
#include <vector>

// Bits of a library mask, in the order the libraries are opened. The base library (with the
// coroutines) is opened whatever the mask says.
constexpr int32_t kScriptLibBase = 1;
constexpr int32_t kScriptLibPackage = 2;
constexpr int32_t kScriptLibTable = 4;
constexpr int32_t kScriptLibIo = 8;
constexpr int32_t kScriptLibOs = 16;
constexpr int32_t kScriptLibString = 32;
constexpr int32_t kScriptLibMath = 64;
constexpr int32_t kScriptLibDebug = 128;

// A new state whose memory comes from the script memory pool, with ScriptPanic installed; null
// when the state cannot be allocated.
lua_State* NewScriptLuaState();
// Opens the masked libraries in table order inside a protected call; false when that failed.
bool OpenScriptLibraries(lua_State* state, int32_t mask);
// The panic handler: takes the message on top of the stack, reports it and returns 0.
int ScriptPanic(lua_State* state);

// Loads bytes as a chunk under chunkName and runs it protected, without an error handler. 0 on
// success with its results (nresults, or all with LUA_MULTRET) on the stack; otherwise the Lua
// status with the error value on top. *loaded (when given) tells whether the chunk compiled.
int32_t RunScriptChunk(lua_State* state, const char* bytes, size_t size, const char* chunkName, int32_t nresults,
                       bool* loaded = nullptr);
// The text of the value at index: a string, or a number written as Lua writes it; otherwise "".
// Never converts the value in its slot.
cString ScriptValueText(lua_State* state, int32_t index);

// Reads a whole script file through the file system into bytes; false (bytes empty) when it
// cannot be opened, is larger than 2 GB or reads short.
bool ReadScriptFile(const cString& name, std::vector<char>& bytes);

// Where script errors that nothing else catches are told: the debug log always, and a hook
// (installed by tests and developer tools) when one is set.
using ScriptErrorHook = void (*)(const char* chunkName, const char* message);
void SetScriptErrorHook(ScriptErrorHook hook);
void ReportScriptError(const char* chunkName, const char* message);

// t[key] for the table t at tableIndex and the key on top: the key is replaced by the value. A
// plain table is read directly; any value with a metatable is read in a protected call (an error
// there is reported and gives nil); any other value gives nil. Never raises.
void ScriptGetTable(lua_State* state, int32_t tableIndex);
// t[key] = value for the key and value on top; both are popped. Stores into a value that is not a
// table and has no metatable are dropped; with a metatable they run protected. Never raises.
void ScriptSetTable(lua_State* state, int32_t tableIndex);
// The 32-bit integer of a number truncated toward zero; NaN gives 0 and values outside the range
// give the nearest end.
int32_t TruncateToInt32(double value);
