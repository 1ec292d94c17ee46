// The 26 templates a scene file's entity blocks name, with the operations that create their
// entities and prepare the classes they need.
#include "script/GameScriptContext.h"
#include "camera/FreeCamera.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "units/ClassRegistries.h"
#include "units/CloudClass.h"
#include "units/PlaneSquadron.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/scene/Landscape.h"
#include "world/scene/PeriodicEffect.h"
#include "world/scene/PropRead.h"
#include "world/scene/SceneLoader.h"
#include "world/scene/SceneMarkers.h"
#include "world/scene/SimpleEffect.h"

#include <cstdio>
#include <string>

namespace {

bool ValidClass(int32_t id) {
    return id >= 0 && id < MSceneLoader::kClassIdCount;
}

// Puts a new entity into the loader's world; null (and the entity deleted) without a world.
template <class Entity> SEntity* CreateMarker(const char* name, SEntity* parent, const cMatrix4& frame) {
    WorldOperator* world = GetSceneLoader()->World();
    if (!world) return nullptr;
    auto* entity = new Entity();
    entity->AddToScene(parent, world, frame);
    entity->SetName(name);
    return entity;
}

template <class Entity>
SEntity* CreateMarkerOp(int32_t, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree&, int32_t) {
    return CreateMarker<Entity>(name, parent, frame);
}

template <class Entity>
SEntity* CreatePlacedOp(int32_t, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree& properties,
                        int32_t) {
    WorldOperator* world = GetSceneLoader()->World();
    if (!world) return nullptr;
    auto* entity = new Entity();
    WorldParams::PlaceEntity(entity, properties, parent, frame);
    entity->SetName(name);
    return entity;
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

SEntity* CreateByClassName(int32_t, const char*, SEntity*, const cMatrix4&, CPropTree&, int32_t) {
    return nullptr;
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

SEntity* CreateFreeCamPos(int32_t, const char*, SEntity*, const cMatrix4& frame, CPropTree&, int32_t) {
    FreeCamera::SetStartFrame(frame);
    return nullptr;
}

// The launched class of a generator: "LaunchClassID" when it is an integer of at least 0, else the
// catapult's class of its vehicle class; -1 when there is none.
int32_t LaunchedClass(const CPropTree& properties, int32_t type) {
    const CPropValue* launch = properties.Find("LaunchClassID");
    if (launch && launch->Type() == kPropInt && launch->GetInt() >= 0) return launch->GetInt();
    cScriptContext* context = GetGameScriptContext();
    if (!context || !context->State()) return -1;
    const std::string path = "VehicleClass." + std::to_string(type) + ".Catapult.LaunchedClass";
    cScriptValue value;
    bool found = false;
    context->Globals().FieldPath(value, path.c_str(), found);
    return found && value.IsNumber() ? value.ToInt() : -1;
}

void MarkUsed(int32_t id) {
    if (!ValidClass(id)) return;
    GetSceneLoader()->AddUsedClass(id);
}

void PrecacheLaunchClasses(CPropTree& properties) {
    const int32_t type = PropRead::Int(properties, "Type");
    if (ValidClass(type)) GetVehicleClass(type, true);
    const int32_t launched = LaunchedClass(properties, type);
    if (launched >= 0) MarkUsed(launched);
}

void PrecacheStockList(CPropTree& properties, const char* format, int32_t count) {
    char key[32];
    for (int32_t n = 1; n <= count; ++n) {
        std::snprintf(key, sizeof key, format, n);
        if (const CPropTree* stock = PropRead::Table(properties, key)) {
            const int32_t type = PropRead::Int(*stock, "Type");
            if (type != 0) MarkUsed(type);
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
    MarkUsed(PropRead::Int(properties, "Type"));
}

void PrecacheCloudType(CPropTree&) {}

void PrecacheConvoyTypes(CPropTree& properties) {
    for (int32_t n = 1; n <= 4; ++n) {
        char key[8];
        std::snprintf(key, sizeof key, "Type%d", n);
        if (const CPropTree* entry = PropRead::Table(properties, key)) {
            const int32_t type = PropRead::Int(*entry, "Type");
            if (type > 0 && ValidClass(type)) GetVehicleClass(type, true);
        }
    }
}

void PrecacheStocks(CPropTree& properties) {
    if (MSceneLoader::GameMode() == 4) return;
    int32_t n = 1;
    for (const char* listName : {"JapanList", "AlliedList"}) {
        const CPropTree* list = PropRead::Table(properties, listName);
        if (!list) continue;
        for (;; ++n) {
            char key[16];
            std::snprintf(key, sizeof key, "Stock %d", n);
            const CPropTree* stock = PropRead::Table(*list, key);
            if (!stock) break;
            if (PropRead::Int(*stock, "Count") == 0) continue;
            const int32_t type = PropRead::Int(*stock, "Type");
            MarkUsed(type);
            const int32_t launched = LaunchedClass(*stock, type);
            if (launched >= 0) MarkUsed(launched);
        }
    }
}

} // namespace

void WorldParams::RegisterEntityTypes() {
    MSceneLoader* loader = GetSceneLoader();
    loader->RegisterEntityType("DestroyerGen", 7, CreateGeneratedUnit, PrecacheLaunchClasses);
    loader->RegisterEntityType("SubmarineGen", 8, CreateGeneratedUnit, PrecacheLaunchClasses);
    loader->RegisterEntityType("MotherShipGen", 9, CreateGeneratedUnit, PrecachePlaneStockOp);
    loader->RegisterEntityType("AirField", 69, CreateGeneratedUnit, PrecachePlaneStockOp);
    loader->RegisterEntityType("Shipyard", 70, CreateGeneratedUnit, PrecacheShipyardStockOp);
    loader->RegisterEntityType("TBoatGen", 14, CreateGeneratedUnit, PrecacheLaunchClasses);
    loader->RegisterEntityType("LandingShipGen", 12, CreateGeneratedUnit, PrecacheLaunchClasses);
    loader->RegisterEntityType("PlaneSquadronGen", 24, CreateSquadron, PrecacheSquadronClass);
    loader->RegisterEntityType("NavPoint", 65, CreateMarkerOp<NavPoint>, nullptr);
    loader->RegisterEntityType("MovieCamPos", 66, CreateMarkerOp<MovieCamPos>, nullptr);
    loader->RegisterEntityType("MovieCamLookat", 67, CreateMarkerOp<MovieCamLookat>, nullptr);
    loader->RegisterEntityType("LandingPoint", 29, CreateMarkerOp<LandingPoint>, nullptr);
    loader->RegisterEntityType("Stationary", 54, CreateByClassName, nullptr);
    loader->RegisterEntityType("Wreck", 59, CreateByClassName, nullptr);
    loader->RegisterEntityType("Cloud", 61, CreateCloud, PrecacheCloudType);
    loader->RegisterEntityType("WaterMine", 52, CreateByClassName, nullptr);
    loader->RegisterEntityType("Landscape", 68, CreateMarkerOp<MLandscape>, nullptr);
    loader->RegisterEntityType("LandConvoy", 26, CreatePlacedOp<LandConvoy>, PrecacheConvoyTypes);
    loader->RegisterEntityType("LandFort", 27, CreateGeneratedUnit, nullptr);
    loader->RegisterEntityType("CommandBuilding", 28, CreateGeneratedUnit, nullptr);
    loader->RegisterEntityType("Path", 71, CreateMarkerOp<GamePath>, nullptr);
    loader->RegisterEntityType("CameraPath", 74, CreateMarkerOp<CameraPath>, nullptr);
    loader->RegisterEntityType("FreeCamPos", 93, CreateFreeCamPos, nullptr);
    loader->RegisterEntityType("SpawnPoint", 77, CreateMarkerOp<SpawnPoint>, PrecacheStocks);
    loader->RegisterEntityType("SimpleEffect", 91, CreatePlacedOp<SimpleEffect>, nullptr);
    loader->RegisterEntityType("PeriodicEffect", 92, CreatePlacedOp<PeriodicEffect>, nullptr);
}

void WorldParams::PlaceEntity(SEntity* entity, CPropTree&, SEntity* parent, const cMatrix4& frame) {
    // Scene entities are created on the main thread; creation from world-step jobs records the
    // placement with ApplyHierarchy instead.
    entity->AddToScene(parent, GetSceneLoader()->World(), frame);
}

void WorldParams::ApplyHierarchy(CPropTree& properties, SEntity* parent, const cMatrix4& frame) {
    properties.Remove("SetHierarchy");
    properties.Remove("HierarchyParent");
    properties.Remove("HierarchyMatrix");
    properties.SetBool("SetHierarchy", true);
    if (parent) properties.SetRef("HierarchyParent", parent->GetPathName().CStr(), parent, kRefAny);
    properties.SetMatrix("HierarchyMatrix", frame);
}

void WorldParams::ApplyInitialCommand(SEntity* entity, const CPropTree& properties) {
    const CPropTree* command = PropRead::Table(properties, "Command");
    if (!command || !PropRead::Has(*command, "Command")) return;
    const cString target =
        PropRead::Has(*command, "CommandTarget") ? PropRead::Text(*command, "CommandTarget") : cString();
    GetSceneLoader()->AddPendingCommand(entity, PropRead::Text(*command, "Command"), target);
}
