#include "units/traffic/TempAnimObject.h"

#include "units/ClassRegistries.h"
#include "units/SceneObject.h"
#include "units/traffic/TrafficView.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

TempAnimObject::TempAnimObject(TrafficItem* parent, const cString& className, const cMatrix4& matrix,
                               const cTrafficView& view)
    : TrafficItem(parent), view(view), animClass(GetAnimClass(className)), matrix(matrix) {
    const float radius = animClass ? animClass->Radius() : 0.0f;
    const cVector3 at = matrix.Translation();
    box.min = at - cVector3{radius, radius, radius};
    box.max = at + cVector3{radius, radius, radius};
}

TempAnimObject::~TempAnimObject() {
    RemoveTrafficEntity(entity);
    entity = nullptr;
}

void TempAnimObject::OnMemberDestroyed(MSceneObject* member) {
    TrafficItem::OnMemberDestroyed(member);
    if (member && member == entity) entity = nullptr;
}

void TempAnimObject::Update(float) {
    if (!view.IsBoxVisible(box)) {
        RemoveTrafficEntity(entity);
        entity = nullptr;
        return;
    }
    if (!entity) {
        WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
        SEntity* made = animClass && world ? animClass->CreateEntity() : nullptr;
        if (!made) return;
        entity = static_cast<MSceneObject*>(made);
        entity->AddToScene(nullptr, world, cMatrix4::Identity());
        entity->SetOwner(this);
        entity->Activate();
        entity->localMatrix = matrix;
    }
    entity->UpdateModel();
}
