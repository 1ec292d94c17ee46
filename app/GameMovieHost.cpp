#include "app/GameMovieHost.h"

#include "app/Game.h"
#include "core/math/Matrix4.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "units/OrderPrototypeList.h"
#include "units/Plane.h"
#include "units/naval/Submarine.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"

namespace {

// A catapult launch goes to the entity's owner (the delivery flags of PostMessage).
constexpr int32_t kLaunchDelivery = 2;
constexpr int32_t kCommandDelivery = 1;

} // namespace

void cGameMovieHost::OnMovieFinish() {
    game.RunHeldBackStart();
}

void cGameMovieHost::SetPause(bool pause, bool keepCamera, bool movieToo) {
    game.SetPause(pause, keepCamera, movieToo);
}

cCamera* cGameMovieHost::SceneCamera() {
    return g_World ? g_World->camera.Get() : nullptr;
}

void cGameMovieHost::PostCommand(SEntity& entity, const char* order, SEntity* target) {
    UnitOrderType* prototype = FindOrderPrototype(order);
    if (!prototype) return;
    OrderTarget aim(target, 0);
    game.netServices.PostCommand(&entity, prototype, aim, kCommandDelivery);
}

void cGameMovieHost::PostLaunch(SEntity& entity, float direction) {
    MVehicleUnitLaunchMsg launch;
    launch.value = direction;
    game.netServices.PostMessage(&entity, launch, kLaunchDelivery);
}

void cGameMovieHost::ForceRelease(SEntity& plane) {
    if (auto* flying = dynamic_cast<MPlane*>(&plane)) flying->ForceRelease();
}

void cGameMovieHost::SetDepthLevel(SEntity& submarine, int32_t level) {
    if (auto* boat = dynamic_cast<MSubmarine*>(&submarine)) boat->SetDepthLevel(level);
}

void cGameMovieHost::SetGearMode(SEntity& plane, int32_t mode) {
    // Down and up move the gear at once; automatic leaves it where it is.
    if (auto* flying = dynamic_cast<MPlane*>(&plane)) flying->SetGears(mode, true);
}

void cGameMovieHost::SetWingTipTrail(SEntity& plane, bool on) {
    if (auto* flying = dynamic_cast<MPlane*>(&plane)) flying->wingTipEffectForced = on;
}

void* cGameMovieHost::StartEffect(SEntity& entity, const char* name) {
    cRefPtr<cEffectDef> def;
    def.Attach(GetEffectByName(cString(name), false));
    if (!def) return nullptr;
    entity.UpdateWorldMatrix();
    return AttachEffect(entity.GetSceneNode(), def.Get(), cMatrix4::Identity(), true, false, 0);
}

void cGameMovieHost::UpdateEffect(void* effect, float step) {
    auto* running = static_cast<cEffect*>(effect);
    cCamera* camera = SceneCamera();
    running->UpdateFirst(step, camera);
    running->UpdateSecond(step, camera);
}

void cGameMovieHost::StopEffect(void* effect) {
    auto* running = static_cast<cEffect*>(effect);
    running->Kill();
    running->Release();
}
