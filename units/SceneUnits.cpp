#include "units/SceneUnits.h"

#include "script/proptree/PropTree.h"
#include "units/AnimClass.h"
#include "units/Bullet.h"
#include "units/BulletBase.h"
#include "units/BulletClass.h"
#include "units/BuoyClass.h"
#include "units/ClassRegistries.h"
#include "units/CloudClass.h"
#include "units/ground/LandConvoy.h"
#include "units/OrderPrototypeList.h"
#include "units/air/PlaneSquadron.h"
#include "units/Stationary.h"
#include "units/classes/LandFortClass.h"
#include "units/classes/StationaryClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/debris/WreckClass.h"
#include "units/weapons/BulletClassRegistry.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityPropertySource.h"
#include "world/scene/PropRead.h"
#include "world/scene/SceneLoader.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

bool ValidClass(int32_t id) {
    return id >= 0 && id < MSceneLoader::kClassIdCount;
}

// The unit generators: the class of "Type" makes the unit, which is placed, named and given its
// initial command. Kinds that make no unit yet give none (their class is still loaded).
SEntity* CreateGeneratedUnit(int32_t, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree& properties,
                             int32_t) {
    const int32_t type = PropRead::Int(properties, "Type");
    MVehicleClass* vehicleClass = ValidClass(type) ? GetVehicleClass(type, true) : nullptr;
    if (!vehicleClass || !GetSceneLoader()->World()) return nullptr;
    SEntity* entity = vehicleClass->CreateUnit();
    if (!entity) return nullptr;
    WorldParams::PlaceEntity(entity, properties, parent, frame);
    entity->SetName(name);
    WorldParams::ApplyInitialCommand(entity, properties);
    return entity;
}

// A mine laid by the scene: the "Bullets" class of "Type" makes it for the party "Party" at the
// frame's position along its forward axis; the projectile places itself in the world. None for an
// index without a usable class.
SEntity* CreateWaterMine(int32_t, const char* name, SEntity*, const cMatrix4& frame, CPropTree& properties, int32_t) {
    if (!GetSceneLoader()->World()) return nullptr;
    MBulletClass* bulletClass = GetPreparedBulletClass(PropRead::Int(properties, "Type"));
    if (!bulletClass) return nullptr;
    MBulletBase* part = bulletClass->CreateProjectile(0, PropRead::Int(properties, "Party"), frame.Translation(),
                                                      frame.Axis(2), false, false, nullptr);
    if (!part) return nullptr;
    SEntity& mine = part->Entity();
    mine.SetName(name);
    return &mine;
}

// A stationary object of the "StationaryClass" entry its "Type" names (a number names the entry
// of its text); none when the class data has no such entry.
SEntity* CreateStationary(int32_t, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree& properties,
                          int32_t) {
    if (!GetSceneLoader()->World()) return nullptr;
    const CPropValue* type = properties.Find("Type");
    cString className;
    if (type && type->Type() == kPropInt)
        className = cString(std::to_string(type->GetInt()).c_str());
    else if (type)
        type->GetText(className);
    MStationaryClass* objectClass = MStationaryClass::Get(className);
    if (!objectClass) return nullptr;
    SEntity* entity = objectClass->CreateEntity();
    WorldParams::PlaceEntity(entity, properties, parent, frame);
    entity->SetName(name);
    return entity;
}

// A wreck of the "WreckClass" entry its "WreckType" names (a text or an enumeration); none for
// any other value.
SEntity* CreateWreck(int32_t, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree& properties,
                     int32_t) {
    if (!GetSceneLoader()->World()) return nullptr;
    const CPropValue* type = properties.Find("WreckType");
    if (!type || (type->Type() != kPropString && type->Type() != kPropEnum)) return nullptr;
    cString className;
    type->GetText(className);
    SEntity* entity = MWreckClass::GetPrepared(className)->CreateEntity(nullptr);
    WorldParams::PlaceEntity(entity, properties, parent, frame);
    entity->SetName(name);
    return entity;
}

// A decoration of the class the text property names ("BuoyType" for buoys, "AnimType" for animated
// props) from its kind's class table; none without the text or a class that makes nothing.
template <MSceneObjectClass* (*GetClass)(const cString&)>
SEntity* CreateDecoration(const char* classKey, const char* name, SEntity* parent, const cMatrix4& frame,
                          CPropTree& properties) {
    if (!GetSceneLoader()->World()) return nullptr;
    const CPropValue* type = properties.Find(classKey);
    if (!type || (type->Type() != kPropString && type->Type() != kPropEnum)) return nullptr;
    cString className;
    type->GetText(className);
    SEntity* entity = GetClass(className)->CreateEntity();
    if (!entity) return nullptr;
    WorldParams::PlaceEntity(entity, properties, parent, frame);
    entity->SetName(name);
    return entity;
}

MSceneObjectClass* BuoyClassOf(const cString& name) {
    return GetBuoyClass(name);
}

MSceneObjectClass* AnimClassOf(const cString& name) {
    return GetAnimClass(name);
}

SEntity* CreateBuoy(int32_t, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree& properties, int32_t) {
    return CreateDecoration<BuoyClassOf>("BuoyType", name, parent, frame, properties);
}

SEntity* CreateAnimObject(int32_t, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree& properties,
                          int32_t) {
    return CreateDecoration<AnimClassOf>("AnimType", name, parent, frame, properties);
}

// A land fort; with the scene's "Stationary" set, the fort class's stationary object instead.
SEntity* CreateLandFort(int32_t id, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree& properties,
                        int32_t flags) {
    if (!PropRead::Bool(properties, "Stationary"))
        return CreateGeneratedUnit(id, name, parent, frame, properties, flags);
    const int32_t type = PropRead::Int(properties, "Type");
    auto* fortClass = dynamic_cast<MLandFortClass*>(ValidClass(type) ? GetVehicleClass(type, true) : nullptr);
    if (!fortClass || !GetSceneLoader()->World()) return nullptr;
    SEntity* entity = fortClass->CreateStationary();
    WorldParams::PlaceEntity(entity, properties, parent, frame);
    entity->SetName(name);
    return entity;
}

// A convoy of the scene's block: a member of its slot's "VehicleClass" index in every slot that
// names one (kinds that make no unit leave the slot empty), named after the convoy with the
// Roman numeral of its count, in slot order.
SEntity* CreateLandConvoy(int32_t, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree& properties,
                          int32_t) {
    WorldOperator* world = GetSceneLoader()->World();
    if (!world) return nullptr;
    auto* convoy = new MLandConvoy();
    WorldParams::PlaceEntity(convoy, properties, parent, frame);
    convoy->SetName(name);
    const LandConvoyLayout layout = LandConvoyLayout::FromProperties(properties);
    convoy->SetLayout(layout);
    int32_t count = 0;
    for (int32_t slot = 0; slot < layout.SlotCount(); ++slot) {
        const int32_t type = layout.SlotClasses()[static_cast<size_t>(slot)];
        MVehicleClass* vehicleClass = type >= 1 && ValidClass(type) ? GetVehicleClass(type, true) : nullptr;
        SEntity* member = vehicleClass ? vehicleClass->CreateUnit() : nullptr;
        if (!member) continue;
        member->AddToScene(parent, world, frame);
        member->SetName(LandConvoyLayout::MemberName(name, ++count).CStr());
        // The convoy's creation properties are the member's too: it takes the convoy's race and
        // party from them (else every member would stand neutral, outside the war).
        member->SetPropertySource(std::make_unique<SEntityPropertySource>(properties.Clone()));
        convoy->SetMember(slot, member);
    }
    return convoy;
}

void PrecacheConvoyTypes(CPropTree& properties) {
    for (int32_t n = 1; n <= 4; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "Type%d", n);
        if (const CPropTree* entry = PropRead::Table(properties, key)) {
            const int32_t type = PropRead::Int(*entry, "Type");
            if (type > 0 && ValidClass(type)) GetVehicleClass(type, true);
        }
    }
}

// A squadron; it makes its planes from "Type" and "WingCount" in its first phase.
SEntity* CreateSquadron(int32_t, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree& properties,
                        int32_t) {
    if (!GetSceneLoader()->World()) return nullptr;
    auto* squadron = new MPlaneSquadron();
    WorldParams::PlaceEntity(squadron, properties, parent, frame);
    squadron->SetName(name);
    WorldParams::ApplyInitialCommand(squadron, properties);
    return squadron;
}

// A cloud of the "CloudClass" entry its "cloudclass" property names (the entity's own name when
// it has none), placed; the loader gives it its properties for its second phase.
SEntity* CreateCloud(int32_t, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree& properties,
                     int32_t) {
    if (!GetSceneLoader()->World()) return nullptr;
    cString className = PropRead::Text(properties, "cloudclass");
    if (className.Length() == 0) className = cString(name ? name : "");
    SEntity* entity = GetCloudClass(className)->CreateEntity();
    if (!entity) return nullptr;
    WorldParams::PlaceEntity(entity, properties, parent, frame);
    entity->SetName(name);
    return entity;
}

// The generator's class and the class its catapult launches are used by the generator's party.
void PrecacheLaunchClasses(CPropTree& properties) {
    const int32_t type = PropRead::Int(properties, "Type");
    const int32_t party = PropRead::Int(properties, "Party");
    if (ValidClass(type)) {
        GetVehicleClass(type, true);
        MarkVehicleClassUsed(type, party);
    }
    const int32_t launched = WorldParams::LaunchedClass(properties, type);
    if (launched >= 0) WorldParams::MarkClassUsed(launched, party);
}

void PrecacheStockList(CPropTree& properties, const char* format, int32_t count) {
    const int32_t party = PropRead::Int(properties, "Party");
    char key[32];
    for (int32_t n = 1; n <= count; ++n) {
        std::snprintf(key, sizeof key, format, n);
        if (const CPropTree* stock = PropRead::Table(properties, key)) {
            const int32_t type = PropRead::Int(*stock, "Type");
            if (type != 0) WorldParams::MarkClassUsed(type, party);
        }
    }
}

void PrecachePlaneStockOp(CPropTree& properties) {
    PrecacheLaunchClasses(properties);
    PrecacheStockList(properties, "PlaneStock %d", 12);
}

void PrecacheShipyardStockOp(CPropTree& properties) {
    PrecacheLaunchClasses(properties);
    PrecacheStockList(properties, "Stock %d", 20);
}

void PrecacheSquadronClass(CPropTree& properties) {
    WorldParams::MarkClassUsed(PropRead::Int(properties, "Type"), PropRead::Int(properties, "Party"));
}

void PrecacheCloudType(CPropTree&) {}

} // namespace

void cSceneUnits::RegisterEntityTypes(MSceneLoader& loader) {
    loader.RegisterEntityType("DestroyerGen", 7, CreateGeneratedUnit, PrecacheLaunchClasses);
    loader.RegisterEntityType("SubmarineGen", 8, CreateGeneratedUnit, PrecacheLaunchClasses);
    loader.RegisterEntityType("MotherShipGen", 9, CreateGeneratedUnit, PrecachePlaneStockOp);
    loader.RegisterEntityType("AirField", 69, CreateGeneratedUnit, PrecachePlaneStockOp);
    loader.RegisterEntityType("Shipyard", 70, CreateGeneratedUnit, PrecacheShipyardStockOp);
    loader.RegisterEntityType("TBoatGen", 14, CreateGeneratedUnit, PrecacheLaunchClasses);
    loader.RegisterEntityType("LandingShipGen", 12, CreateGeneratedUnit, PrecacheLaunchClasses);
    loader.RegisterEntityType("PlaneSquadronGen", 24, CreateSquadron, PrecacheSquadronClass);
    loader.RegisterEntityType("Cloud", 61, CreateCloud, PrecacheCloudType);
    // In place of the world's stand-in of the same name, which makes nothing.
    loader.RegisterEntityType("WaterMine", 52, CreateWaterMine, nullptr);
    loader.RegisterEntityType("Stationary", 54, CreateStationary, nullptr);
    loader.RegisterEntityType("Wreck", 59, CreateWreck, nullptr);
    loader.RegisterEntityType("Buoy", 60, CreateBuoy, nullptr);
    loader.RegisterEntityType("AnimObject", 62, CreateAnimObject, nullptr);
    loader.RegisterEntityType("LandConvoy", 26, CreateLandConvoy, PrecacheConvoyTypes);
    loader.RegisterEntityType("LandFort", 27, CreateLandFort, nullptr);
    loader.RegisterEntityType("CommandBuilding", 28, CreateGeneratedUnit, nullptr);
}

MVehicleClass* cSceneUnits::LoadVehicleClass(int32_t id) {
    return GetVehicleClass(id, true);
}

void cSceneUnits::MarkClassUsedBy(int32_t id, int32_t side) {
    MarkVehicleClassUsed(id, side);
}

void cSceneUnits::RequestClassPreload(int32_t id) {
    RequestVehicleClassPreload(id);
}

void cSceneUnits::CollectClassPreload(int32_t id) {
    CollectVehicleClassPreload(id);
}

void cSceneUnits::ExpandClassPreloadRequests() {
    ExpandVehicleClassPreloadRequests();
}

const std::vector<int32_t>& cSceneUnits::ClassPreloadRequests() const {
    return GetVehicleClassPreloadRequests();
}

UnitOrderType* cSceneUnits::FindOrderPrototype(const char* name) {
    return ::FindOrderPrototype(name);
}
