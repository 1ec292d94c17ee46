#include "units/weapons/RocketClass.h"

#include "core/math/Matrix4.h"
#include "script/ScriptValue.h"
#include "units/weapons/Rocket.h"
#include "world/GameWorld.h"

void MRocketClass::Load(const cScriptValue& table) {
    MBulletClass::Load(table);
    LoadClass(table);
}

void MRocketClass::LoadClass(const cScriptValue& table) {
    vMax = table.Field("VMax").ToFloatOr(0.0f);
    acceleration = table.Field("Acceleration").ToFloatOr(0.0f);
    ignitionDelay = table.Field("IgnitionDelay").ToFloatOr(0.0f);
    antiAir = table.Field("AntiAir").ToBoolOr(false);
}

std::unique_ptr<MRocket> MRocketClass::CreateEntity(int32_t party, const cVector3& position,
                                                    const cVector3& direction) {
    auto rocket = std::make_unique<MRocket>();
    rocket->party = party;
    rocket->SetBulletClass(this);
    rocket->part.velocity = direction * v0;
    cMatrix4 frame;
    frame.SetAxis(2, direction);
    frame.SetAxis(1, {0.0f, 1.0f, 0.0f});
    MatrixOrthonormalizeForward(frame);
    frame.SetTranslation(position);
    rocket->SetLocalMatrix(frame);
    rocket->part.lastPosition = position;
    rocket->part.previousPosition = position;
    return rocket;
}

bool MRocketClass::CanHitAir() const {
    return antiAir || (g_World && g_World->rocketTypesAnyTarget);
}

bool MRocketClass::CanHitGround() const {
    return !antiAir || (g_World && g_World->rocketTypesAnyTarget);
}
