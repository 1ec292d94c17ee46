#include "screens/map/MapModelTables.h"

#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/ResourceManager.h"
#include "screens/map/MapTypeCodes.h"
#include "units/air/PlaneSquadron.h"
#include "units/Vehicle.h"
#include "units/buildings/CommandBuildingClass.h"
#include "units/classes/LandFortClass.h"
#include "units/devices/Gun.h"
#include "units/weapons/BombPlatformEntity.h"
#include "units/weapons/Paratrooper.h"
#include "world/entity/Entity.h"

#include <string>

namespace {

constexpr int32_t kBomber = 16;
constexpr int32_t kAirField = 69;
// The torpedo tubes' gun function.
constexpr int32_t kTorpedoFunction = 7;

const char* const kUnits = "models/gui/map/units/";

struct sModelRow {
    int32_t typeCode;
    const char* model;
    const char* lowModel;
};
constexpr sModelRow kModels[] = {
    {7, "destroyermap", "destroyermap_low"},
    {8, "submarinemap", nullptr},
    {9, "carriermap", "carriermap_low"},
    {10, "cruisermap", nullptr},
    {11, "biglandingmap", nullptr},
    {12, "landingmap", nullptr},
    {13, "battleshipmap", nullptr},
    {14, "ptboatmap", nullptr},
    {16, "bombermap", nullptr},
    {17, "fightermap", "fightermap_low"},
    {18, "divebombermap", "fightermap_low"},
    {19, "fightermap", "fightermap_low"},
    {21, "reconmap", nullptr},
    {22, "reconmap", nullptr},
    {23, "Ohkamap", nullptr},
    {map_type_codes::kTorpedo, "torpedomap", nullptr},
    {map_type_codes::kMine, "waterminemap", nullptr},
    {kAirField, "airfieldmap", nullptr},
    {EntityType::kShipyard, "shipyardmap", nullptr},
};
constexpr const char* kFortModels[6] = {nullptr, "coastalgunmap", "aagunmap", "fortressmap", "bunkermap", "radarmap"};
constexpr const char* kCommandBuildingModels[5] = {"commanbuildingmap", "commanbuildingmap2", "commanbuildingmap3",
                                                   "commanbuildingmap3", nullptr};

cModelResource* LoadModel(const std::string& path) {
    cResourceManager* resources = GetResourceManager();
    return resources ? resources->LoadResource(cString(path.c_str())) : nullptr;
}

cModelResource* LoadUnitModel(const char* name) {
    return name ? LoadModel(std::string(kUnits) + name + ".MMOD") : nullptr;
}

cTexture* LoadTexture(const std::string& path) {
    cRenderer* renderer = cRenderer::Instance();
    return renderer ? renderer->GetTexture(cString(path.c_str())) : nullptr;
}

// The first child of the entity that answers the type number.
bool HasChildOfType(const SEntity& unit, int32_t code, SEntity** found = nullptr) {
    for (int32_t i = 0;; ++i) {
        SEntity* child = unit.GetChildAt(i);
        if (!child) return false;
        if (child->IsType(code)) {
            if (found) *found = child;
            return true;
        }
    }
}

// A bomb platform among the children that drops paratroopers.
bool CarriesParatroopers(const SEntity& plane) {
    for (int32_t i = 0;; ++i) {
        SEntity* child = plane.GetChildAt(i);
        if (!child) return false;
        const auto* platform = dynamic_cast<const MBombPlatformEntity*>(child);
        if (platform && platform->HasAmmoOfKind(Paratrooper::kTypeCode, false)) return true;
    }
}

int32_t TorpedoAmmunition(const SEntity& unit) {
    const auto* vehicle = dynamic_cast<const MVehicle*>(&unit);
    if (!vehicle) return 0;
    int32_t total = 0;
    for (const MGun* gun : vehicle->gunLists[kTorpedoFunction])
        for (const MGunFireModeState& mode : gun->fireModeStates)
            total += mode.ammo;
    return total;
}

const MVehicleClass* ClassOf(const SEntity& unit) {
    const auto* vehicle = dynamic_cast<const MVehicle*>(&unit);
    return vehicle ? vehicle->VehicleClass() : nullptr;
}

} // namespace

void MapModelTables::Load() {
    Release();
    for (const sModelRow& row : kModels) {
        models[static_cast<size_t>(row.typeCode)].Attach(LoadUnitModel(row.model));
        lowModels[static_cast<size_t>(row.typeCode)].Attach(LoadUnitModel(row.lowModel));
    }
    for (size_t kind = 0; kind < fortModels.size(); ++kind)
        fortModels[kind].Attach(LoadUnitModel(kFortModels[kind]));
    for (size_t kind = 0; kind < commandBuildingModels.size(); ++kind)
        commandBuildingModels[kind].Attach(LoadUnitModel(kCommandBuildingModels[kind]));
    paratroopModel.Attach(LoadUnitModel("paramap"));
    leaderArrowModel.Attach(LoadModel("models/gui/map/icons/map_arrow_leader.MMOD"));
    primaryObjectiveModel.Attach(LoadModel("models/gui/map/icons/map_obj_primary.MMOD"));
    secondaryObjectiveModel.Attach(LoadModel("models/gui/map/icons/map_obj_secondary.MMOD"));
    static constexpr const char* kRowNames[kRows] = {"shipmap", "planemap", "buildingsmap", "bulletmap"};
    static constexpr const char* kSideNames[kSides] = {"us", "jap", "neutral"};
    for (size_t row = 0; row < kRows; ++row)
        for (size_t side = 0; side < kSides; ++side)
            sideTextures[row][side].Attach(
                LoadTexture(std::string(kUnits) + kRowNames[row] + "_" + kSideNames[side] + ".dds"));
    for (size_t frame = 0; frame < bowWaveFrames.size(); ++frame)
        bowWaveFrames[frame].Attach(
            LoadTexture(std::string(kUnits) + "mapparticle_bowwave_0" + std::to_string(frame) + ".dds"));
}

void MapModelTables::Release() {
    for (auto* table : {&models, &lowModels})
        for (cRefPtr<cModelResource>& model : *table)
            model.Reset();
    for (cRefPtr<cModelResource>& model : fortModels)
        model.Reset();
    for (cRefPtr<cModelResource>& model : commandBuildingModels)
        model.Reset();
    for (cRefPtr<cModelResource>* model :
         {&paratroopModel, &leaderArrowModel, &primaryObjectiveModel, &secondaryObjectiveModel})
        model->Reset();
    for (auto& row : sideTextures)
        for (cRefPtr<cTexture>& texture : row)
            texture.Reset();
    for (cRefPtr<cTexture>& texture : bowWaveFrames)
        texture.Reset();
}

cModelResource* MapModelTables::Model(int32_t typeCode) const {
    return typeCode >= 0 && typeCode < kTypeCount ? models[static_cast<size_t>(typeCode)].Get() : nullptr;
}

cModelResource* MapModelTables::LowModel(int32_t typeCode) const {
    return typeCode >= 0 && typeCode < kTypeCount ? lowModels[static_cast<size_t>(typeCode)].Get() : nullptr;
}

cTexture* MapModelTables::SideTexture(int32_t row, int32_t side) const {
    if (row < 0 || row >= kRows || side < 0 || side >= kSides) return nullptr;
    return sideTextures[static_cast<size_t>(row)][static_cast<size_t>(side)].Get();
}

cTexture* MapModelTables::BowWaveFrame(int32_t frame) const {
    return frame >= 0 && frame < 3 ? bowWaveFrames[static_cast<size_t>(frame)].Get() : nullptr;
}

MapModelTables::sChoice MapModelTables::ChooseModel(SEntity& unit) const {
    sChoice choice;
    int32_t c = unit.TypeCode();
    SEntity* plane = &unit;
    if (unit.IsType(EntityType::kShip)) {
        choice.row = kShipRow;
    } else if (c == EntityType::kPlaneSquadron) {
        const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(&unit);
        plane = squadron ? squadron->Plane(0) : nullptr;
        if (plane) c = plane->TypeCode();
        choice.row = kPlaneRow;
    } else if (unit.IsType(EntityType::kPlane)) {
        choice.row = kPlaneRow;
    } else if (c == EntityType::kLandFort || c == EntityType::kCommandBuilding || c == kAirField ||
               c == EntityType::kShipyard) {
        choice.row = kBuildingRow;
    } else if (c == map_type_codes::kTorpedo || c == map_type_codes::kMine) {
        choice.row = kBulletRow;
    }
    choice.typeCode = c;
    choice.model = Model(c);
    if (c == EntityType::kLandFort) {
        const auto* fort = dynamic_cast<const MLandFortClass*>(ClassOf(unit));
        const int32_t kind = fort ? fort->mapIcon : 0;
        choice.model = kind >= 0 && kind < 6 ? fortModels[static_cast<size_t>(kind)].Get() : nullptr;
    } else if (c == kBomber && plane && CarriesParatroopers(*plane)) {
        choice.model = paratroopModel.Get();
    } else if (c == EntityType::kCommandBuilding) {
        const auto* building = dynamic_cast<const MCommandBuildingClass*>(ClassOf(unit));
        const int32_t kind = building ? static_cast<int32_t>(building->subType) : 4;
        choice.model = kind >= 0 && kind < 5 ? commandBuildingModels[static_cast<size_t>(kind)].Get() : nullptr;
    } else if (unit.IsType(EntityType::kSubmarine)) {
        // A submarine that can neither fire torpedoes nor drop anything is drawn as a torpedo (the
        // midget and human-torpedo kinds); the submarine classes carry no value that says otherwise.
        const int32_t classValue = 0;
        if (!(classValue > 0) && TorpedoAmmunition(unit) <= 0 &&
            !HasChildOfType(unit, MBombPlatformEntity::kTypeCode)) {
            choice.torpedoLook = true;
            choice.typeCode = map_type_codes::kTorpedo;
            choice.model = Model(map_type_codes::kTorpedo);
            choice.row = kBulletRow;
        }
    }
    choice.lowModel = LowModel(choice.typeCode);
    return choice;
}
