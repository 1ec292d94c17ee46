#include "script/ScriptContext.h"

#include "files/FileSystem.h"
#include "script/ScriptPrelude.h"
#include "script/ScriptScramble.h"

#include <cstring>
#include <strings.h>
#include <vector>

namespace {

bool g_controllerCompat = false;
// The REGION chunk that Open runs, or null for none.
const char* g_regionChunk = nullptr;

} // namespace

cScriptContext::cScriptContext() = default;

cScriptContext::~cScriptContext() {
    Close();
}

void cScriptContext::Attach(lua_State* newState) {
    Close();
    slotBase = 0;
    state = newState;
    BindDoFile();
}

void cScriptContext::SetState(lua_State* newState) {
    if (owned && state != newState) Close();
    owned = false;
    state = newState;
    BindDoFile();
}

int32_t cScriptContext::GetTop() const {
    return state ? lua_gettop(state) : 0;
}

cScriptValue cScriptContext::Globals() {
    return cScriptValue(this, cScriptValue::kKindGlobals, LUA_GLOBALSINDEX, false);
}

cScriptFrame cScriptContext::OpenFrame() {
    return cScriptFrame(this);
}

bool cScriptContext::Open(int32_t mask) {
    Close();
    slotBase = 0;
    state = NewScriptLuaState();
    if (!state) return false;
    owned = true;
    if (!OpenScriptLibraries(state, mask)) {
        Close();
        return false;
    }
    RunFixedChunk("PC=true");
    RunFixedChunk(g_controllerCompat ? "X360COMP=true" : "X360COMP=false");
    if (g_regionChunk) RunFixedChunk(g_regionChunk);
    BindDoFile();
    const cScriptPrelude* prelude = GetScriptPrelude();
    const char* bytes = prelude ? prelude->Bytes() : nullptr;
    const size_t size = prelude ? static_cast<size_t>(prelude->Size()) : 0;
    if (RunScriptChunk(state, bytes, size, cScriptPrelude::kFileName, LUA_MULTRET) != 0) {
        ReportScriptError(cScriptPrelude::kFileName, ScriptValueText(state, -1).CStr());
        lua_pop(state, 1);
    }
    return true;
}

bool cScriptContext::Open(int32_t mask, const sScriptLimits& limits) {
    if (!Open(mask) || !lua_checkstack(state, 2)) return false;
    lua_pushliteral(state, "newproxy");
    lua_pushnil(state);
    lua_rawset(state, LUA_GLOBALSINDEX);
    limitGuard = std::make_unique<cScriptLimitGuard>(state, limits);
    cScriptLimitGuard::BoundStringRepetition(state);
    cScriptLimitGuard::BoundCollectorControl(state);
    // A loader reads every table its files make and then closes the state, which frees them all at
    // once: cycles of the collector until then would walk those tables over and over. Held for
    // three quarters of the memory cap (a file of 100,000 rows of small tables takes about 23 MB),
    // the last quarter leaves room for the whole cycles that follow the hold.
    limitGuard->HoldCollector(limits.memoryBytes / 4 * 3);
    return true;
}

cString cScriptContext::LimitText() const {
    if (limitGuard && limitGuard->Stop() != eScriptLimit::kNone) return limitGuard->StopText();
    return limitText;
}

void cScriptContext::Close() {
    DropHandles();
    // The guard gives the state its own allocator back before the state goes.
    limitGuard.reset();
    limitText = cString();
    if (owned && state) lua_close(state);
    owned = false;
    state = nullptr;
}

int32_t cScriptContext::RunChunk(const char* bytes, size_t size, const char* chunkName) {
    if (limitGuard) limitGuard->Restart();
    const int32_t status = RunScriptChunk(state, bytes, size, chunkName, LUA_MULTRET);
    if (status != 0 && limitGuard && limitGuard->Stop() != eScriptLimit::kNone) {
        limitText = limitGuard->StopText();
        lua_pop(state, 1);
        lua_pushstring(state, limitText.CStr());
    }
    return status;
}

void cScriptContext::DropHandles() {
    for (cScriptValue* handle = trackedHead; handle;) {
        cScriptValue* next = handle->nextTracked;
        handle->tracked = false;
        handle->nextTracked = nullptr;
        handle->kind = cScriptValue::kKindEmpty;
        handle->index = -1;
        handle = next;
    }
    trackedHead = nullptr;
}

void cScriptContext::RunFixedChunk(const char* text) {
    if (DoString(text) == 0) return;
    ReportScriptError(text, ScriptValueText(state, -1).CStr());
    lua_pop(state, 1);
}

int32_t cScriptContext::DoString(const char* text) {
    if (!state) return LUA_ERRRUN;
    if (!text) text = "";
    return RunChunk(text, std::strlen(text), text);
}

int32_t cScriptContext::DoBuffer(const char* bytes, int32_t size) {
    if (!state) return LUA_ERRRUN;
    const int32_t status = RunChunk(bytes, size > 0 ? static_cast<size_t>(size) : 0, kBufferChunkName);
    if (status != 0) {
        ReportScriptError(kBufferChunkName, ScriptValueText(state, -1).CStr());
        lua_pop(state, 1);
    }
    return status;
}

bool cScriptContext::DoBufferProtected(const char* bytes, int32_t size) {
    if (!state) return true;
    return RunChunk(bytes, size > 0 ? static_cast<size_t>(size) : 0, kBufferChunkName) != 0;
}

int32_t cScriptContext::RunFileRaw(const cString& name, bool descramble) {
    if (!state) return 0;
    std::vector<char> bytes;
    if (!ReadScriptFile(name, bytes) || bytes.empty()) return 0;
    if (descramble) DescrambleScriptText(bytes.data(), bytes.size());
    return RunChunk(bytes.data(), bytes.size(), name.CStr());
}

int32_t cScriptContext::RunFile(const cString& name, bool descramble) {
    const int32_t status = RunFileRaw(name, descramble);
    if (status != 0) {
        ReportScriptError(name.CStr(), ScriptValueText(state, -1).CStr());
        lua_pop(state, 1);
    }
    return status;
}

int32_t cScriptContext::RunFileAllRaw(const cString& name, bool descramble) {
    if (const int32_t status = RunFileRaw(name, descramble)) return status;
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem) return 0;
    std::vector<cString> variants;
    fileSystem->GetContentFileName(name, variants);
    for (const cString& variant : variants)
        if (const int32_t status = RunFileRaw(variant, descramble)) return status;
    return 0;
}

void cScriptContext::RunFileAll(const cString& name, bool descramble) {
    RunFile(name, descramble);
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem || !state) return;
    std::vector<cString> variants;
    fileSystem->GetContentFileName(name, variants);
    for (const cString& variant : variants)
        RunFile(variant, descramble);
}

void cScriptContext::BindDoFile() {
    if (!state || !lua_checkstack(state, 3)) return;
    // Raw reads and stores: a metatable on the globals must not be able to raise here. Every
    // script function attaches a context, so a runner already in place is kept rather than
    // replaced by a new closure on each call.
    lua_pushstring(state, "DoFile");
    lua_pushvalue(state, -1);
    lua_rawget(state, LUA_GLOBALSINDEX);
    const bool bound = lua_tocfunction(state, -1) == ScriptDoFile;
    lua_pop(state, 1);
    if (bound) {
        lua_pop(state, 1);
        return;
    }
    lua_pushcfunction(state, ScriptDoFile);
    lua_rawset(state, LUA_GLOBALSINDEX);
}

void cScriptContext::SetControllerCompat(bool compat) {
    g_controllerCompat = compat;
}

void cScriptContext::SetRegion(const char* region) {
    static const char* const kRegions[][2] = {
        {"EU", "REGION=\"EU\""}, {"USA", "REGION=\"USA\""}, {"JAP", "REGION=\"JAP\""}};
    g_regionChunk = nullptr;
    if (!region) return;
    for (const auto& entry : kRegions) {
        if (strcasecmp(region, entry[0]) == 0) {
            g_regionChunk = entry[1];
            return;
        }
    }
}

// The tracked handles are kept by slot, highest first: values are pushed and dropped at the top of
// the stack, so both ends of a handle's life touch only the front of the list.
void cScriptContext::Track(cScriptValue& handle, int32_t slot) {
    handle.tracked = true;
    handle.slot = slot;
    cScriptValue** link = &trackedHead;
    while (*link && (*link)->slot > slot)
        link = &(*link)->nextTracked;
    handle.nextTracked = *link;
    *link = &handle;
}

void cScriptContext::Untrack(cScriptValue& handle, bool removeSlot) {
    if (!handle.tracked) return;
    bool shared = false;
    for (cScriptValue** link = &trackedHead; *link && (*link)->slot >= handle.slot;) {
        if (*link == &handle) {
            *link = handle.nextTracked;
            continue;
        }
        if ((*link)->slot == handle.slot) shared = true;
        link = &(*link)->nextTracked;
    }
    handle.tracked = false;
    handle.nextTracked = nullptr;
    if (shared || !removeSlot || !state) return;
    const int32_t top = lua_gettop(state);
    if (handle.index < 1 || handle.index > top) return;
    if (handle.index == top) {
        lua_settop(state, -2);
    } else {
        lua_remove(state, handle.index);
    }
    // The values above moved down by one: so do the handles on them (the front of the list).
    for (cScriptValue* other = trackedHead; other && other->slot > handle.slot; other = other->nextTracked) {
        --other->slot;
        --other->index;
    }
}

bool cScriptContext::IsShared(const cScriptValue& handle) const {
    if (!handle.tracked) return false;
    for (const cScriptValue* other = trackedHead; other && other->slot >= handle.slot; other = other->nextTracked)
        if (other != &handle && other->slot == handle.slot) return true;
    return false;
}

int32_t cScriptContext::RunDoFile(lua_State* state) {
    cScriptContext context;
    context.Attach(state);
    const cScriptFrame frame = context.OpenFrame();
    cString name;
    {
        const cScriptValue argument = frame.At(0);
        name.AssignText(argument.ToString());
    }
    return context.RunFileAllRaw(name, false);
}

int ScriptDoFile(lua_State* state) {
    if (cScriptContext::RunDoFile(state) != 0) return lua_error(state);
    return 0;
}
