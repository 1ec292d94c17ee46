#include "screens/map/UnitIconIndex.h"

#include "units/ground/LandFort.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/Vehicle.h"
#include "units/buildings/CommandBuilding.h"
#include "units/buildings/CommandBuildingClass.h"
#include "units/classes/CruiserClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "world/entity/Entity.h"

namespace {

constexpr int32_t kKamikazeType = 23;
constexpr int32_t kConvoyType = 26;
constexpr int32_t kGunType = 32;

template <class T> bool Flag(const MVehicleClass* c, bool T::*member) {
    const auto* derived = dynamic_cast<const T*>(c);
    return derived && derived->*member;
}

int32_t ShipClassIcon(const MVehicleClass* c) {
    switch (c->Kind()) {
    case VehicleKind::BattleShip:
        return Flag(c, &MBattleship::battlecruiser) ? 23 : 2;
    case VehicleKind::Cruiser:
        return Flag(c, &MCruiserClass::heavy) ? 3 : 4;
    case VehicleKind::MotherShip:
        return Flag(c, &MMothershipClass::carrierEscort) ? 6 : 5;
    case VehicleKind::Destroyer:
        return 8;
    case VehicleKind::LandingShip:
        if (Flag(c, &MLandingShipClass::isLcvp)) return 26;
        if (Flag(c, &MLandingShipClass::isLsm)) return 27;
        return 10;
    case VehicleKind::Cargo:
        return Flag(c, &MCargo::troopTransport) ? 22 : 21;
    case VehicleKind::TorpedoBoat:
        return 13;
    case VehicleKind::Submarine:
        return 16;
    default:
        return 0;
    }
}

int32_t PlaneClassIcon(const MVehicleClass* c) {
    switch (c->Kind()) {
    case VehicleKind::LevelBomber:
    case VehicleKind::DiveBomber:
        return 1;
    case VehicleKind::TorpedoBomber:
        return 17;
    case VehicleKind::Kamikaze:
        return 11;
    default:
        return 9;
    }
}

bool HasChildOfType(const SEntity& unit, int32_t code) {
    for (int32_t i = 0;; ++i) {
        const SEntity* child = unit.GetChildAt(i);
        if (!child) return false;
        if (child->IsType(code)) return true;
    }
}

VehicleFamily FamilyOf(const MVehicleClass* c) {
    const VehicleKindInfo* info = c ? GetVehicleKindInfo(c->Kind()) : nullptr;
    return info ? info->family : VehicleFamily::Direct;
}

} // namespace

int32_t PlaneIconByPayload(int32_t payloadKind) {
    switch (payloadKind) {
    case 9:
    case 13:
        return 1;
    case 10:
        return 17;
    case 11:
        return 7;
    case 15:
        return 12;
    case 18:
        return 14;
    default:
        return 9;
    }
}

int32_t GetUnitIconIndex(SEntity* unit, const MVehicleClass* vehicleClass) {
    const bool classGiven = vehicleClass != nullptr;
    SEntity* shown = unit;
    if (unit && unit->IsType(EntityType::kPlaneSquadron))
        if (const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit)) shown = squadron->Plane(0);
    const MVehicleClass* c = vehicleClass;
    if (!c)
        if (const auto* vehicle = dynamic_cast<const MVehicle*>(shown)) c = vehicle->VehicleClass();
    if (!unit && !c) return 0;
    const VehicleFamily family = FamilyOf(c);
    if (c && family == VehicleFamily::Ship) return ShipClassIcon(c);
    if (c && family == VehicleFamily::Plane) {
        const auto* plane = dynamic_cast<const MPlane*>(shown);
        if (classGiven || !plane) return PlaneClassIcon(c);
        // A kamikaze that carries nothing armed is the flying bomb itself.
        if (plane->IsType(kKamikazeType)) {
            bool armed = false;
            for (size_t slot = 0; slot < MPlane::kMaxPlatforms; ++slot)
                armed = armed || plane->IsArmed(static_cast<int32_t>(slot));
            if (!armed) return 11;
        }
        // Planes carry no payload number of their own: their class's role stands for it.
        return PlaneClassIcon(c);
    }
    if (c && c->Kind() == VehicleKind::DummyTargetVehicle) return 12;
    if (classGiven || !unit) return 0;
    if (unit->IsType(EntityType::kShipyard)) return 15;
    if (unit->IsType(EntityType::kAirfield)) return 20;
    if (unit->IsType(kConvoyType)) return 30;
    if (const auto* building = dynamic_cast<const MCommandBuilding*>(unit)) {
        const MCommandBuildingClass* cls = building->BuildingClass();
        switch (cls ? cls->subType : MCommandBuildingClass::SubType::Plain) {
        case MCommandBuildingClass::SubType::CB0:
            return 28;
        case MCommandBuildingClass::SubType::RadarStation:
            return 29;
        case MCommandBuildingClass::SubType::CB3:
            return 33;
        case MCommandBuildingClass::SubType::CB2:
            return 32;
        default:
            return 31;
        }
    }
    if (unit->IsType(MLandFort::kTypeCode) && HasChildOfType(*unit, kGunType)) return 24;
    return 25;
}
