#include "script/ScriptHost.h"

#include "core/LockGuard.h"
#include "core/thread/JobBatch.h"
#include "files/FileSystem.h"
#include "script/FileBlockGuard.h"
#include "script/ScriptArgList.h"
#include "script/ScriptContext.h"
#include "script/ScriptCore.h"
#include "script/ScriptFunctions.h"
#include "script/ScriptLock.h"
#include "script/ScriptPrelude.h"

#include <cstring>
#include <utility>

namespace {

MScriptHost* g_current = nullptr;

bool IsBatchRunning() {
    const cJobBatch* batch = cJobBatch::Instance();
    return batch && batch->IsBatchRunning();
}

// Globals without a metatable (the usual case) are read directly.
bool GlobalsArePlain(lua_State* lua) {
    if (lua_getmetatable(lua, LUA_GLOBALSINDEX) == 0) return true;
    lua_pop(lua, 1);
    return false;
}

// Pushes the script's error handler, found by the name the registry keeps; answers its index.
int32_t PushErrorHandler(lua_State* lua, int32_t handlerName, bool plainGlobals) {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, handlerName);
    if (plainGlobals)
        lua_rawget(lua, LUA_GLOBALSINDEX);
    else
        ScriptGetTable(lua, LUA_GLOBALSINDEX);
    return lua_gettop(lua);
}

} // namespace

MScriptHost::MScriptHost() : previous(g_current) {
    g_current = this;
}

MScriptHost::~MScriptHost() {
    DestroyState();
    queue.clear();
    if (g_current == this) g_current = previous;
}

MScriptHost* MScriptHost::Current() {
    return g_current;
}

bool MScriptHost::Start() {
    state = std::make_unique<cScriptState>();
    if (!state->Create()) {
        state.reset();
        return false;
    }
    // The handler's name is kept as a string object, so a call need not hash it again.
    lua_State* lua = state->Get();
    lua_pushstring(lua, kErrorHandler);
    handlerName = luaL_ref(lua, LUA_REGISTRYINDEX);
    state->DoString("PC=true", nullptr, nullptr, 2);
    for (const ScriptFunctionEntry* entry = functions ? functions : kScriptFunctions; entry->function; ++entry)
        state->RegisterFunction(entry->name, entry->function);
    const cScriptPrelude* prelude = GetScriptPrelude();
    cString error;
    if (state->DoBuffer(prelude ? prelude->Bytes() : nullptr, prelude ? prelude->Size() : 0, kPreludeChunk, nullptr,
                        &error, 2) != 0)
        ReportScriptError(kPreludeChunk, error.CStr());
    return true;
}

void MScriptHost::DestroyState() {
    state.reset();
}

bool MScriptHost::RunFile(const char* name) {
    if (!state || !name) return false;
    std::vector<char> bytes;
    if (!ReadScriptFile(name, bytes)) return false;
    cString error;
    bool loaded = false;
    if (state->DoBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), name, nullptr, &error, 2, &loaded) != 0)
        ReportScriptError(name, error.CStr());
    return loaded;
}

void MScriptHost::RunFileAll(const char* name, bool withVariants) {
    RunFile(name);
    cFileSystem* fileSystem = GetFileSystem();
    if (!withVariants || !fileSystem) return;
    std::vector<cString> variants;
    fileSystem->GetContentFileName(name, variants);
    for (const cString& variant : variants)
        RunFile(variant.CStr());
}

void MScriptHost::LoadMission(const char* name) {
    const cString fileName = cString("Scripts/missions/").Concat(name).Concat(".lua");
    RunFileAll(fileName.CStr(), true);
}

void MScriptHost::LoadFolder(const char* folder, bool recursive) {
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem) return;
    // Only a ".luab" file whose chunk compiled stands in for its ".lua" twin.
    std::vector<cString> ran;
    for (const cString& name : fileSystem->FindFiles(folder, ".luab", recursive))
        if (RunFile(name.CStr())) ran.push_back(name);
    for (const cString& name : fileSystem->FindFiles(folder, ".lua", recursive)) {
        const cString twin = name.Mid(0, name.Length() - 3).Concat("luab");
        bool skip = false;
        for (const cString& other : ran)
            skip = skip || other.EqualsNoCaseStr(twin);
        if (!skip) RunFile(name.CStr());
    }
}

void MScriptHost::Autoload() {
    LoadFolder("Scripts/global/", true);
    LoadFolder("Scripts/datatables/autoload/", false);
}

void MScriptHost::Call(const cString* entityKey, const cString& path, const cScriptValueArray* arguments, int32_t start,
                       int32_t end) {
    if (IsMultiplayerClient()) return;
    if (IsBatchRunning()) {
        cQueuedScriptCall call;
        if (entityKey) call.entityKey = *entityKey;
        call.path = path;
        if (arguments) call.arguments = *arguments;
        call.start = start;
        call.end = end;
        cLockGuard guard(GetScriptLock());
        queue.push_back(std::move(call));
        return;
    }
    CallNow(entityKey, path, arguments, start, end, nullptr, false);
}

bool MScriptHost::CallsRunNow() const {
    return state && !IsMultiplayerClient() && !IsBatchRunning();
}

void MScriptHost::CallForced(const cString* entityKey, const cString& path, const cScriptValueArray* arguments,
                             int32_t start, int32_t end) {
    CallNow(entityKey, path, arguments, start, end, nullptr, true);
}

void MScriptHost::PushPath(lua_State* lua, const cString& path, bool plainGlobals) {
    const char* part = path.CStr();
    const char* const end = part + path.Length();
    for (bool first = true;; first = false) {
        const char* dot = static_cast<const char*>(std::memchr(part, '.', static_cast<size_t>(end - part)));
        const char* partEnd = dot ? dot : end;
        lua_pushlstring(lua, part, static_cast<size_t>(partEnd - part));
        if (!first) {
            ScriptGetTable(lua, -2);
            lua_remove(lua, -2);
        } else if (plainGlobals) {
            lua_rawget(lua, LUA_GLOBALSINDEX);
        } else {
            ScriptGetTable(lua, LUA_GLOBALSINDEX);
        }
        if (!dot) return;
        part = dot + 1;
    }
}

void MScriptHost::CallNow(const cString* entityKey, const cString& path, const cScriptValueArray* arguments,
                          int32_t start, int32_t end, cScriptArgList* results, bool force) {
    const cFileBlockGuard guard;
    if (!state || (!force && IsMultiplayerClient())) return;
    lua_State* lua = state->Get();
    if (results) results->Attach(state.get());
    const int32_t top = lua_gettop(lua);
    // Copies of stack values: negative indexes count from the top, and only values that exist
    // are copied.
    int32_t copies = 0;
    if (start != 0) {
        if (start < 0) start += top + 1;
        if (end < 0) end += top + 1;
        if (start < 1) start = 1;
        if (end > top) end = top;
        if (start <= end) copies = end - start + 1;
    }
    const int32_t argumentCount = arguments ? arguments->Count() : 0;
    if (!lua_checkstack(lua, 8 + argumentCount + copies)) return;

    const bool plainGlobals = GlobalsArePlain(lua);
    const int32_t handler = PushErrorHandler(lua, handlerName, plainGlobals);
    PushPath(lua, path, plainGlobals);
    int32_t count = 0;
    if (entityKey && entityKey->Length() > 0) {
        lua_pushstring(lua, "thisTable");
        ScriptGetTable(lua, LUA_GLOBALSINDEX);
        lua_pushlstring(lua, entityKey->CStr(), static_cast<size_t>(entityKey->Length()));
        ScriptGetTable(lua, -2);
        lua_remove(lua, -2);
        count = 1;
    }
    for (int32_t i = 0; i < argumentCount; ++i)
        (*arguments)[i].Push(*state);
    count += argumentCount;
    for (int32_t i = 0; i < copies; ++i)
        lua_pushvalue(lua, start + i);
    count += copies;

    const int32_t height = lua_gettop(lua);
    if (gameContext) gameContext->AddSlotBase(height);
    lua_pcall(lua, count, LUA_MULTRET, handler);
    if (gameContext) gameContext->AddSlotBase(-height);

    if (results && lua_gettop(lua) != top) results->ReadResults(lua_gettop(lua) - top, 4);
    lua_settop(lua, top);
}

void MScriptHost::CallEachNow(std::span<const cString* const> paths, int32_t start, int32_t end,
                              void (*before)(const cString& path)) {
    if (!state || IsMultiplayerClient() || paths.empty()) return;
    lua_State* lua = state->Get();
    const int32_t top = lua_gettop(lua);
    if (start < 1) start = 1;
    if (end > top) end = top;
    const int32_t copies = start <= end ? end - start + 1 : 0;
    if (!lua_checkstack(lua, 8 + copies)) return;

    const int32_t handler = PushErrorHandler(lua, handlerName, GlobalsArePlain(lua));
    for (const cString* path : paths) {
        // As CallNow: a file block a callback left open is closed after it.
        const cFileBlockGuard guard;
        if (before) before(*path);
        // A callback may have set a metatable on the globals; the walk then goes through it.
        PushPath(lua, *path, GlobalsArePlain(lua));
        for (int32_t i = 0; i < copies; ++i)
            lua_pushvalue(lua, start + i);
        const int32_t height = lua_gettop(lua);
        if (gameContext) gameContext->AddSlotBase(height);
        lua_pcall(lua, copies, 0, handler);
        if (gameContext) gameContext->AddSlotBase(-height);
        lua_settop(lua, handler);
    }
    lua_settop(lua, top);
}

void MScriptHost::RunQueuedCalls() {
    if (IsBatchRunning()) return;
    for (;;) {
        cQueuedScriptCall call;
        {
            cLockGuard guard(GetScriptLock());
            if (queue.empty()) return;
            call = std::move(queue.front());
            queue.pop_front();
        }
        Call(call.entityKey.Length() > 0 ? &call.entityKey : nullptr, call.path, &call.arguments, call.start, call.end);
    }
}

int32_t MScriptHost::QueuedCallCount() const {
    cLockGuard guard(GetScriptLock());
    return static_cast<int32_t>(queue.size());
}
