#include "world/entity/EntityScriptIds.h"

#include "core/LockGuard.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptValue.h"
#include "world/entity/IdAllocator.h"
#include "world/entity/Entity.h"

namespace {

void* FromId(int32_t id) {
    return EntityFromGameId(id);
}

void* FromTable(const cScriptValue& table) {
    const cScriptValue pointer = table.Field("Ptr");
    return pointer.IsLightUserdata() ? pointer.ToUserdata() : nullptr;
}

int32_t ToId(void* entity) {
    return entity ? static_cast<SEntity*>(entity)->Id() : 0;
}

} // namespace

SEntity* EntityFromGameId(int32_t id) {
    if (id <= 0 || id >= 2 * 4096) return nullptr;
    cLockGuard guard(GetGameEntityLock());
    return GetEntityIdAllocatorOf(id).OwnerOf(id);
}

void InstallEntityScriptCallbacks() {
    SetScriptEntityCallbacks(FromId, FromTable, ToId);
}
