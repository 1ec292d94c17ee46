#include "world/ScriptEntityReaders.h"

#include "world/GameWorld.h"
#include "core/text/TextHelpers.h"
#include "script/ScriptArgReaders.h"
#include "script/ScriptValue.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

bool IsScriptEntityOfType(const cScriptValue& value, int32_t typeCode) {
    return IsScriptEntity(value) && GetScriptEntity(value)->IsType(typeCode);
}

bool IsScriptTarget(const cScriptValue& value) {
    return IsScriptEntityOfType(value, 1) || IsScriptVector(value);
}

void GetScriptTarget(OrderTarget& target, const cScriptValue& value) {
    if (value.Field("ID").IsNil()) {
        target.hasEntity = false;
        target.hasPoint = true;
        target.entityId = 0;
        target.entity = nullptr;
        target.point = GetScriptVector(value);
    } else {
        target.entity = GetScriptEntity(value);
        target.point = cVector3{};
        target.hasPoint = false;
        target.hasEntity = target.entity != nullptr;
        target.entityId = target.entity ? target.entity->Id() : 0;
    }
    target.SetArgument(0);
}

SEntity* FindEntityByName(const cString& name) {
    static const int32_t kSearchedTypes[] = {0, 9, 18, 19, 20, 21, 22, 59, 62, 63, 64, 65, 68, 71};
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return nullptr;
    for (int32_t code : kSearchedTypes) {
        for (SEntity* entity : world->TypeList(code)) {
            if (!entity->CheckStateFlags()) continue;
            const char* own = entity->GetName();
            if (name.Length() == 0 ? (!own || own[0] == 0) : StrCmpNoCaseNull(own, name.CStr()) == 0) return entity;
        }
    }
    return nullptr;
}
