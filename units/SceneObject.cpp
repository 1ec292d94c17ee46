#include "units/SceneObject.h"

#include "units/SceneObjectClass.h"

MSceneObject::MSceneObject(MSceneObjectClass* classRecord) : classRecord(classRecord) {
    SetTypeCode(kTypeCode);
}

void MSceneObject::Activate() {
    SEntity::Activate();
    SetName(classRecord ? classRecord->Name().CStr() : "");
    CreateModel();
}
