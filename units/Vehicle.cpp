#include "units/Vehicle.h"

#include "app/world/WorldClock.h"

#include "units/Formation.h"
#include "units/classes/VehicleClass.h"
#include "units/naval/EntityModel.h"

#include <cstring>

namespace {

constexpr int32_t kTypeShip = 6;
constexpr int32_t kTypeLandFort = 27;

} // namespace

MVehicle::MVehicle(bool lowRange, int32_t wantedId) : SGameEntity(lowRange, wantedId) {}
// A unit leaves its formation when it goes: the last member takes the formation with it.
MVehicle::~MVehicle() {
    if (formation) formation->RemoveUnit(this);
    ReleaseRef(vehicleClass);
}

void MVehicle::SetVehicleClass(MVehicleClass* newClass) {
    SetRef(vehicleClass, newClass);
}

void MVehicle::SetEntityModel(std::unique_ptr<MEntityModel> model) {
    entityModel = std::move(model);
}

void MVehicle::SetHullNumber(int32_t number) {
    if (number == hullNumber) return;
    hullNumber = number;
    if (entityModel && (IsType(kTypeShip) || IsType(kTypeLandFort))) entityModel->SetNumber(number);
}

void MVehicle::StartScriptAnim(const cString& animation, float offset) {
    scriptAnimActive = true;
    if (&animation != &scriptAnimName) scriptAnimName = animation;
    scriptAnimStart = GetWorldClock().worldTime - offset;
}

bool MVehicle::AcceptsOrder(const char* orderName, const SEntity* target) const {
    if (!orderName || std::strcmp(orderName, "follow") != 0) return false;
    return target && target != this && target->IsType(EntityType::kVehicle) && !target->deadMeat;
}
