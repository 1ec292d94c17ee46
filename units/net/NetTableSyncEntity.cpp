#include "units/net/NetTableSyncEntity.h"

#include "units/net/NetSyncQueue.h"

#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "world/GameWorld.h"

#include <lua.h>

#include <cmath>

namespace {

constexpr const char* kTable = "MultiScore";
constexpr const char* kSaved = "MultiScore_save";
constexpr int32_t kSlots = 8;

lua_State* ScriptState() {
    cScriptContext* context = GetGameScriptContext();
    return context ? context->State() : nullptr;
}

// Pushes the global table name, made when it is missing.
void PushGlobalTable(lua_State* L, const char* name) {
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// Pushes name[slot] when both are tables, else nil.
void PushSlotTable(lua_State* L, const char* name, int32_t slot) {
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    if (!lua_istable(L, -1)) return;
    lua_pushinteger(L, slot);
    lua_gettable(L, -2);
    lua_remove(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}

bool IsIntegral(lua_State* L, int32_t index) {
    if (lua_type(L, index) != LUA_TNUMBER) return false;
    const lua_Number n = lua_tonumber(L, index);
    return std::floor(n) == n && std::fabs(n) < 4294967296.0;
}

// Keys and values that travel: integral numbers and texts.
bool Travels(lua_State* L, int32_t index) {
    return lua_type(L, index) == LUA_TSTRING || IsIntegral(L, index);
}

} // namespace

MNetTableSyncEntity::MNetTableSyncEntity(int32_t wantedId) : SGameEntity(true, wantedId), MNetEntity(this) {
    type = kTypeCode;
    party = 2;
    race = 0;
    SetOwner(9);
    lua_State* L = ScriptState();
    if (!L) return;
    for (const char* name : {kTable, kSaved}) {
        PushGlobalTable(L, name);
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            lua_pushinteger(L, slot);
            lua_newtable(L);
            lua_settable(L, -3);
        }
        lua_pop(L, 1);
    }
}

void MNetTableSyncEntity::ForceSendAll() {
    const MMultiPlayer* session = Session();
    if (!session || session->Mode() != MMultiPlayer::kModeHost) return;
    for (MNetEntity* entity : All())
        if (auto* tableSync = dynamic_cast<MNetTableSyncEntity*>(entity)) tableSync->sendFlag = true;
}

void MNetTableSyncEntity::ComputeSync(MNetObserver& observer) {
    if (sendFlag || GetCurrentTick() - observer.lastSyncTick > kResendTicks) {
        syncLevel = MNetSyncQueue::kLevels;
        MNetSyncQueue::Get().Add(syncLevel, this, &observer, 0);
    }
    sendFlag = false;
}

std::vector<std::unique_ptr<MNetTableSyncEntitySyncMsg>> MNetTableSyncEntity::TakeChanges(int32_t slot) {
    std::vector<std::unique_ptr<MNetTableSyncEntitySyncMsg>> messages;
    lua_State* L = ScriptState();
    if (!L || slot < 0 || slot >= kSlots) return messages;
    const int32_t top = lua_gettop(L);
    PushSlotTable(L, kTable, slot);
    if (!lua_istable(L, -1)) {
        lua_settop(L, top);
        return messages;
    }
    const int32_t current = lua_gettop(L);
    PushSlotTable(L, kSaved, slot);
    const int32_t saved = lua_gettop(L);
    const bool hasSaved = lua_istable(L, saved);
    // The copy for the next comparison, filled as the table is walked.
    lua_newtable(L);
    const int32_t copy = lua_gettop(L);

    lua_pushnil(L);
    while (lua_next(L, current) != 0) {
        // Stack: key at -2, value at -1.
        lua_pushvalue(L, -2);
        lua_pushvalue(L, -2);
        lua_settable(L, copy);
        if (Travels(L, -2) && Travels(L, -1)) {
            bool changed = true;
            if (hasSaved) {
                lua_pushvalue(L, -2);
                lua_gettable(L, saved);
                changed = lua_type(L, -1) != lua_type(L, -2) || !lua_equal(L, -1, -2);
                lua_pop(L, 1);
            }
            if (changed) {
                MNetTableSyncEntitySyncMsg::Entry entry;
                entry.keyIsText = lua_type(L, -2) == LUA_TSTRING;
                if (entry.keyIsText)
                    entry.textKey = cString(lua_tostring(L, -2));
                else
                    entry.numberKey = static_cast<uint32_t>(static_cast<int64_t>(lua_tonumber(L, -2)));
                entry.valueIsText = lua_type(L, -1) == LUA_TSTRING;
                if (entry.valueIsText)
                    entry.textValue = cString(lua_tostring(L, -1));
                else
                    entry.numberValue = static_cast<float>(lua_tonumber(L, -1));
                if (messages.empty() ||
                    static_cast<int32_t>(messages.back()->entries.size()) >= MNetTableSyncEntitySyncMsg::kMaxEntries)
                    messages.push_back(std::make_unique<MNetTableSyncEntitySyncMsg>());
                messages.back()->entries.push_back(std::move(entry));
            }
        }
        lua_pop(L, 1);
    }
    // MultiScore_save[slot] = the copy.
    lua_getfield(L, LUA_GLOBALSINDEX, kSaved);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        PushGlobalTable(L, kSaved);
    }
    lua_pushinteger(L, slot);
    lua_pushvalue(L, copy);
    lua_settable(L, -3);
    lua_settop(L, top);
    return messages;
}

void MNetTableSyncEntity::SendSync(MNetObserver& observer, int32_t segment) {
    // The player's table is the one of the position it plays: the receiver writes what arrives
    // into the table of its own player (its position).
    const PlayerRecord* player = observer.player;
    const int32_t slot = PlayerIndexOf(player);
    if (!IsPlayerSlot(slot)) return;
    for (const auto& message : TakeChanges(slot))
        SendToPlayer(this, player, *message);
    observer.lastSyncTick = GetCurrentTick();
}

void MNetTableSyncEntity::ApplyEntries(const MNetTableSyncEntitySyncMsg& message, int32_t slot) {
    lua_State* L = ScriptState();
    if (!L || slot < 0 || slot >= kSlots) return;
    const int32_t top = lua_gettop(L);
    PushGlobalTable(L, kTable);
    lua_pushinteger(L, slot);
    lua_gettable(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushinteger(L, slot);
        lua_pushvalue(L, -2);
        lua_settable(L, -4);
    }
    for (const MNetTableSyncEntitySyncMsg::Entry& entry : message.entries) {
        if (entry.keyIsText)
            lua_pushlstring(L, entry.textKey.CStr(), static_cast<size_t>(entry.textKey.Length()));
        else
            lua_pushnumber(L, static_cast<lua_Number>(entry.numberKey));
        if (entry.valueIsText)
            lua_pushlstring(L, entry.textValue.CStr(), static_cast<size_t>(entry.textValue.Length()));
        else
            lua_pushnumber(L, static_cast<lua_Number>(entry.numberValue));
        lua_settable(L, -3);
    }
    lua_settop(L, top);
}

void MNetTableSyncEntity::OnSyncMessage(MNetEntMsg& message) {
    if (const auto* sync = dynamic_cast<const MNetTableSyncEntitySyncMsg*>(&message))
        ApplyEntries(*sync, g_World ? g_World->localPlayer : -1);
}

void MNetTableSyncEntity::AnnounceTo(PlayerRecord* player) {
    MNetTableSyncEntityCreateMsg create;
    create.unitId = Id();
    create.race = 0;
    // Nine stands for none: the field has four bits.
    create.ownerPlayer = g_World && g_World->HasLocalPlayerSlot() ? static_cast<uint32_t>(g_World->localPlayer) : 9;
    SendToPlayer(this, player, create);
}
