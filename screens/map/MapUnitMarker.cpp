#include "screens/map/MapUnitMarker.h"

#include "gui/core/GuiElement.h"
#include "gui/elements/GuiIcon.h"
#include "render/Material.h"
#include "render/Texture.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "screens/map/MapGeometry.h"
#include "screens/map/MapModelInstance.h"
#include "screens/map/MapModelTables.h"
#include "screens/map/UnitIconIndex.h"
#include "units/bases/Airfield.h"
#include "units/Formation.h"
#include "units/air/PlaneSquadron.h"
#include "units/ReconLevels.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"
#include "units/buildings/CommandBuilding.h"
#include "units/buildings/SpawnPointStock.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/Gun.h"
#include "units/naval/Submarine.h"
#include "world/PowerupManager.h"
#include "world/entity/Entity.h"

#include <set>

namespace {

void DeleteAll(std::vector<cGuiElement*>& list) {
    for (cGuiElement* element : list)
        delete element;
    list.clear();
}

} // namespace

MapUnitMarker::MapUnitMarker(SEntity* unit, const MapModelTables* tables, cScene* scene, float* shadowFade,
                             int32_t localParty)
    : unit(unit), tables(tables) {
    sideIndex = SideIndex(unit->party, GetReconLevel(localParty, unit));
    if (tables) {
        const MapModelTables::sChoice choice = tables->ChooseModel(*unit);
        sideRow = choice.row;
        torpedoLook = choice.torpedoLook;
        if (choice.model) {
            CreateMapModelNode(choice.model, scene, mainInstance, mainRoot, mainObject, mainMaterial, nullptr);
            if (mainMaterial && shadowFade) mainMaterial->SetConstantFloat("cShadowFade", shadowFade);
            if (choice.lowModel) {
                CreateMapModelNode(choice.lowModel, scene, lowInstance, lowRoot, lowObject, lowMaterial, nullptr);
                if (lowMaterial && shadowFade) lowMaterial->SetConstantFloat("cShadowFade", shadowFade);
            }
            // A mesh of more than one subset carries the bow wave in its "alphablend" one.
            if (mainObject && mainObject->GetMesh() && mainObject->GetMesh()->GetSubsetCount() > 1) {
                alphaMaterial = FindSubsetMaterialByShaderName(mainObject, "alphablend");
                if (alphaMaterial) alphaMaterial->SetConstantFloat("cAlpha", &alpha);
            }
            RefreshSideTexture();
        }
        // Placed at a thousandth of its size until the map's first update moves it.
        const cMatrix4 world = unit->GetWorldMatrix();
        cMatrix4 small = world;
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 3; ++column)
                small.m[row][column] *= 0.001f;
        for (c3dNode* root : {mainRoot, lowRoot})
            if (root) root->SetWorldMatrix(small);
    }
    if (IsFormationFollower(unit)) formationLeader = lastLeader = GetFormationLeader(unit);
}

MapUnitMarker::~MapUnitMarker() {
    ClearElements(false);
    for (cGuiElement*& ripple : ripples)
        DeleteOwned(ripple);
    DeleteOwned(highlightIcon);
    DeleteOwned(playerLabel);
    DeleteOwned(talkingIcon);
    DeletePingFlash();
    leaderArrow.reset();
    ReleaseMapModelNode(mainInstance, mainRoot);
    ReleaseMapModelNode(lowInstance, lowRoot);
}

void MapUnitMarker::RefreshSideTexture() {
    if (!mainRoot || !tables) return;
    cTexture* texture = tables->SideTexture(sideRow, sideIndex);
    for (cMaterial* material : {mainMaterial, lowMaterial})
        if (material) material->SetTexture(0, texture);
}

void MapUnitMarker::SetModelColour(const float rgba[4]) {
    SetMapMaterialColour(mainMaterial, rgba);
    SetMapMaterialColour(lowMaterial, rgba);
}

void MapUnitMarker::DeleteOwned(cGuiElement*& element) {
    delete element;
    element = nullptr;
}

void MapUnitMarker::DeleteList(std::vector<cGuiElement*>& list) {
    DeleteAll(list);
}

int32_t MapUnitMarker::FailureFrame(int32_t k, bool set, bool submarine) {
    const int32_t frame = submarine && k == 3 ? 4 : k;
    return set ? frame : frame + 5;
}

void MapUnitMarker::ClearElements(bool keepFirstPart) {
    for (std::vector<cGuiElement*>* list :
         {&popupPowerUps, &markerPowerUps, &captureIcons, &contentIcons, &healthBars, &failureIcons, &popupFailures})
        DeleteAll(*list);
    for (size_t part = 1; part < popupParts.size(); ++part)
        DeleteOwned(popupParts[part]);
    if (keepFirstPart) return;
    DeleteOwned(popupParts[0]);
    popupState = 0;
}

void MapUnitMarker::StartRemoval(float now) {
    popupState = 5;
    endTime = now;
    startTime = now;
    startSize[0] = currentSize[0];
    startSize[1] = currentSize[1];
    targetSize[0] = 0.0f;
    targetSize[1] = 0.0f;
    ClearElements(false);
}

bool MapUnitMarker::AnimatePopupSize(bool closing, float now) {
    float progress = 1.0f;
    bool done = true;
    if (endTime <= now) {
        currentSize[0] = targetSize[0];
        currentSize[1] = targetSize[1];
    } else {
        progress = (now - startTime) / (endTime - startTime);
        for (int32_t i = 0; i < 2; ++i) {
            const float v = startSize[i] + (targetSize[i] - startSize[i]) * progress;
            // Even pixels: the frame's border texture is laid out in pairs.
            currentSize[i] = static_cast<float>(static_cast<int32_t>(v) / 2 * 2);
        }
        done = false;
    }
    if (cGuiElement* frame = popupParts[0]) {
        const float w = (currentSize[0] + 52.0f) / map_geometry::kGuiWidth;
        const float h = (currentSize[1] + 52.0f) / map_geometry::kGuiHeight;
        if (frame->GetWidth() != w || frame->GetHeight() != h) frame->SetSize(w, h);
        frame->SetVisible(onScreen);
        frame->SetAlpha(closing ? 1.0f - progress : progress);
    }
    return done;
}

int32_t MapUnitMarker::ChooseCorner(float centreX, float centreZ) const {
    return map_geometry::ChooseCorner(worldX, worldZ, centreX, centreZ);
}

int32_t MapUnitMarker::SideIndex(int32_t party, int32_t reconLevel) {
    if (reconLevel == ReconLevel::kUnknown) return 2;
    return party == 0 || party == 1 ? party : 2;
}

bool MapUnitMarker::HasPingFlash() const {
    for (const cGuiElement* element : pingFlash)
        if (element) return true;
    return false;
}

void MapUnitMarker::DeletePingFlash() {
    for (cGuiElement*& element : pingFlash)
        DeleteOwned(element);
}

MapUnitMarker::sDamageFlags MapUnitMarker::GetDamageFlags() const {
    sDamageFlags flags;
    auto* ship = dynamic_cast<MShip*>(unit);
    if (!ship) return flags;
    flags.flooding = ship->damageControl.GetLeak() > 0.9f;
    flags.burning = ship->damageControl.GetFire() > 0.9f;
    for (int32_t i = 0;; ++i) {
        const SEntity* child = unit->GetChildAt(i);
        if (!child) break;
        if (const auto* gun = dynamic_cast<const MGun*>(child); gun && gun->IsDestroyed()) flags.deviceFailure = true;
    }
    if (const auto* sub = dynamic_cast<const MSubmarine*>(ship)) flags.special = sub->GetDepthLevel() == 2;
    return flags;
}

float GetMarkerHealth(SEntity* unit) {
    if (!unit) return 0.0f;
    if (unit->IsType(EntityType::kPlaneSquadron)) {
        const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit);
        SEntity* leader = squadron ? squadron->Plane(0) : nullptr;
        return leader ? leader->GetHpFraction() : 0.0f;
    }
    if (const auto* airfield = dynamic_cast<const MAirfield*>(unit)) return airfield->HangarHealth();
    return unit->GetHpFraction();
}

int32_t MapUnitMarker::BuildPowerUpIcons(cGuiElement* templ, bool forMarker, float now, int32_t localSide) {
    std::vector<cGuiElement*>& list = forMarker ? markerPowerUps : popupPowerUps;
    float& refreshed = powerUpRefresh[forMarker ? 1 : 0];
    if (templ) {
        // Rebuilt at most once a second: the manager's lists change seldom and the icons flicker.
        if (now <= refreshed + 1.0f && refreshed > 0.0f) return static_cast<int32_t>(list.size());
        refreshed = now;
    }
    DeleteAll(list);
    MPowerupManager* manager = MPowerupManager::Instance();
    if (!manager || !manager->enabled) return 0;
    powerUpScratch.permanents.clear();
    powerUpScratch.held.clear();
    manager->CollectDisplayList(powerUpScratch, true, false);
    applying.clear();
    auto add = [&](MOwnedPowerup* owned) {
        if (owned && owned->AffectsEntity(unit, *manager) &&
            std::find(applying.begin(), applying.end(), owned) == applying.end())
            applying.push_back(owned);
    };
    for (MOwnedPowerup* owned : powerUpScratch.permanents)
        add(owned);
    for (const MPowerupDisplayList::Entry& entry : powerUpScratch.held)
        if (entry.durationEnd > now) add(entry.owned);
    if (!templ) return static_cast<int32_t>(applying.size());
    const int32_t side = unit->party > 1 ? localSide : unit->party;
    for (MOwnedPowerup* owned : applying) {
        cGuiElement* icon = templ->Clone(templ->GetParent());
        if (!icon) continue;
        icon->SetVisible(false);
        if (auto* picture = ClassCast<cGuiIcon>(icon); picture && owned->powerupClass) {
            static constexpr float kWholeRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            const MPowerupClassSide& classSide = owned->powerupClass->sides[static_cast<size_t>(side == 1 ? 1 : 0)];
            if (classSide.mapIconPicture.Length() > 0)
                picture->SetStateTextureName(0, classSide.mapIconPicture, kWholeRect);
            picture->ShowState(0, cGuiIcon::kWhole, 1.0f);
        }
        list.push_back(icon);
    }
    return static_cast<int32_t>(list.size());
}

int32_t MapUnitMarker::EnsureCaptureIcon(cGuiElement* templ) {
    if (!templ || !unit->IsType(EntityType::kCommandBuilding)) return 0;
    if (captureIcons.empty())
        if (cGuiElement* icon = templ->Clone(templ->GetParent())) {
            icon->SetVisible(false);
            if (auto* picture = ClassCast<cGuiIcon>(icon)) picture->ShowState(1, cGuiIcon::kWhole, 1.0f);
            captureIcons.push_back(icon);
        }
    return 1;
}

int32_t MapUnitMarker::BuildContentIcons(cGuiElement* templ, int32_t localParty) {
    auto* building = unit->IsType(EntityType::kCommandBuilding) ? dynamic_cast<MCommandBuilding*>(unit) : nullptr;
    if (!building) return 0;
    // Two spawn points offering one kind show it once.
    std::set<int32_t> frames;
    for (SpawnPoint* point : building->SpawnPoints()) {
        if (!point) continue;
        for (const SpawnPoint::sStock& stock : MSpawnPointStock::GetAvailableStock(*point, localParty == 1, true))
            frames.insert(GetUnitIconIndex(nullptr, GetVehicleClass(stock.type, false)));
    }
    if (!templ) return static_cast<int32_t>(frames.size());
    for (const int32_t frame : frames) {
        cGuiElement* icon = templ->Clone(templ->GetParent());
        if (!icon) continue;
        icon->SetVisible(false);
        if (auto* picture = ClassCast<cGuiIcon>(icon)) picture->ShowState(frame, cGuiIcon::kWhole, 1.0f);
        contentIcons.push_back(icon);
    }
    return static_cast<int32_t>(frames.size());
}
