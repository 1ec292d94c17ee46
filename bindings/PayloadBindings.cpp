// Script functions that list the weapons below a unit: the projectiles its planes carry and its
// guns, found level by level through the unit's children (a squadron's through its planes').
#include "bindings/BindingFrame.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/Vehicle.h"
#include "units/devices/Device.h"
#include "world/WarningManager.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kProjectileType = 42;
constexpr int32_t kGunType = 32;

// The start entities (a squadron's planes, at most five, or the unit) and all their descendants,
// level by level, keeping those of the type.
std::vector<SEntity*> Below(SEntity* unit, int32_t type) {
    std::vector<SEntity*> walk;
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit)) {
        for (int32_t place = 0; place < std::min(squadron->Count(), MPlaneSquadron::kPlaces); ++place)
            if (SEntity* plane = squadron->PlaneAt(place)) walk.push_back(plane);
    } else if (unit) {
        walk.push_back(unit);
    }
    std::vector<SEntity*> found;
    for (size_t i = 0; i < walk.size(); ++i) {
        for (SEntity* child = walk[i]->firstChild; child; child = child->nextSibling)
            walk.push_back(child);
        if (walk[i]->IsType(type)) found.push_back(walk[i]);
    }
    return found;
}

int32_t PushList(cBindingFrame& f, int32_t type) {
    SEntity* unit = f.Entity(0);
    if (!unit) return 0;
    cScriptValue table = f.NewTable();
    int32_t key = 0;
    for (SEntity* entity : Below(unit, type)) {
        cScriptValue entry = entity->GetScriptTable();
        if (entry.IsTable()) table.SetIndexValue(++key, entry);
    }
    return f.Results();
}

// The n-th from 1; a position of 1 or less gives the first, one beyond the list nothing.
int32_t PushNth(cBindingFrame& f, int32_t type) {
    SEntity* unit = f.Entity(0);
    if (!unit) return 0;
    const std::vector<SEntity*> found = Below(unit, type);
    const size_t n = static_cast<size_t>(std::max(f.Integer(1), 1));
    if (n > found.size()) return 0;
    f.PushEntity(found[n - 1]);
    return f.Results();
}

} // namespace

SCRIPT_BINDING(GetPayloads) {
    return PushList(f, kProjectileType);
}

SCRIPT_BINDING(GetPayload) {
    return PushNth(f, kProjectileType);
}

SCRIPT_BINDING(GetGuns) {
    return PushList(f, kGunType);
}

// By position, or with true the first gun whose number is n. A gun's number is the platform it
// was mounted on when its unit built its weapons: the same on every machine, since the gun's
// creation message carries it.
SCRIPT_BINDING(GetGun) {
    if (f.Count() >= 3 && f.Bool(2)) {
        SEntity* unit = f.Entity(0);
        if (!unit) return 0;
        const int32_t number = f.Integer(1);
        for (SEntity* entity : Below(unit, kGunType)) {
            const auto* gun = dynamic_cast<const MDevice*>(entity);
            if (gun && gun->platformIndex == number) {
                f.PushEntity(entity);
                return f.Results();
            }
        }
        return 0;
    }
    return PushNth(f, kGunType);
}

// HackSensitiveUnit(unit): every hit on the unit is reported at once, for the rest of the scene.
SCRIPT_BINDING(HackSensitiveUnit) {
    auto* unit = dynamic_cast<MVehicle*>(f.Entity(0));
    WarningManager* warnings = WarningManager::Instance();
    if (unit && warnings) warnings->AddSensitiveUnit(unit);
    return 0;
}
