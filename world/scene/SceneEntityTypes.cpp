// The templates a scene file's entity blocks name that the world makes itself (markers, paths,
// effects, the landscape), with the operations that create their entities and prepare the classes
// they need; the templates of units come from the loader's unit source.
#include "camera/FreeCamera.h"
#include "core/thread/JobBatch.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/scene/Landscape.h"
#include "world/scene/PeriodicEffect.h"
#include "world/scene/PropRead.h"
#include "world/scene/SceneLoader.h"
#include "world/scene/SceneMarkers.h"
#include "world/scene/SceneUnitSource.h"
#include "world/scene/SimpleEffect.h"

#include <cstdio>
#include <string>
#include <utility>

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

SEntity* CreateByClassName(int32_t, const char*, SEntity*, const cMatrix4&, CPropTree&, int32_t) {
    return nullptr;
}

SEntity* CreateFreeCamPos(int32_t, const char*, SEntity*, const cMatrix4& frame, CPropTree&, int32_t) {
    FreeCamera::SetStartFrame(frame);
    return nullptr;
}

void PrecacheStocks(CPropTree& properties) {
    if (MSceneLoader::GameMode() == 4) return;
    // The Japanese stocks are side 1's, the allied ones (numbered after them) side 0's.
    int32_t n = 1;
    for (const auto& [listName, side] : {std::pair{"JapanList", 1}, std::pair{"AlliedList", 0}}) {
        const CPropTree* list = PropRead::Table(properties, listName);
        if (!list) continue;
        for (;; ++n) {
            char key[24];
            std::snprintf(key, sizeof key, "Stock %d", n);
            const CPropTree* stock = PropRead::Table(*list, key);
            if (!stock) break;
            if (PropRead::Int(*stock, "Count") == 0) continue;
            const int32_t type = PropRead::Int(*stock, "Type");
            WorldParams::MarkClassUsed(type, side);
            const int32_t launched = WorldParams::LaunchedClass(*stock, type);
            if (launched >= 0) WorldParams::MarkClassUsed(launched, side);
        }
    }
}

} // namespace

void WorldParams::RegisterEntityTypes() {
    MSceneLoader* loader = GetSceneLoader();
    loader->RegisterEntityType("NavPoint", 65, CreateMarkerOp<NavPoint>, nullptr);
    loader->RegisterEntityType("MovieCamPos", 66, CreateMarkerOp<MovieCamPos>, nullptr);
    loader->RegisterEntityType("MovieCamLookat", 67, CreateMarkerOp<MovieCamLookat>, nullptr);
    loader->RegisterEntityType("LandingPoint", 29, CreateMarkerOp<LandingPoint>, nullptr);
    loader->RegisterEntityType("Wreck", 59, CreateByClassName, nullptr);
    loader->RegisterEntityType("WaterMine", 52, CreateByClassName, nullptr);
    loader->RegisterEntityType("Landscape", 68, CreateMarkerOp<MLandscape>, nullptr);
    loader->RegisterEntityType("Path", 71, CreateMarkerOp<GamePath>, nullptr);
    loader->RegisterEntityType("CameraPath", 74, CreateMarkerOp<CameraPath>, nullptr);
    loader->RegisterEntityType("FreeCamPos", 93, CreateFreeCamPos, nullptr);
    loader->RegisterEntityType("SpawnPoint", 77, CreateMarkerOp<SpawnPoint>, PrecacheStocks);
    loader->RegisterEntityType("SimpleEffect", 91, CreatePlacedOp<SimpleEffect>, nullptr);
    loader->RegisterEntityType("PeriodicEffect", 92, CreatePlacedOp<PeriodicEffect>, nullptr);
    if (cSceneUnitSource* units = loader->UnitSource()) units->RegisterEntityTypes(*loader);
}

int32_t WorldParams::LaunchedClass(const CPropTree& properties, int32_t type) {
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

void WorldParams::MarkClassUsed(int32_t id, int32_t side) {
    if (!ValidClass(id)) return;
    MSceneLoader* loader = GetSceneLoader();
    if (cSceneUnitSource* units = loader->UnitSource()) units->MarkClassUsedBy(id, side);
    loader->AddUsedClass(id);
}

void WorldParams::PlaceEntity(SEntity* entity, CPropTree& properties, SEntity* parent, const cMatrix4& frame) {
    // An entity made by a job of the world step must not touch the world's lists: its placement
    // waits in its properties for its first initialisation on the main thread.
    const cJobBatch* batch = cJobBatch::Instance();
    if (batch && batch->IsBatchRunning()) {
        ApplyHierarchy(properties, parent, frame);
        return;
    }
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
