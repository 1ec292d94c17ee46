#include "units/traffic/ShipIdleGroup.h"

#include "core/math/BoundingBox.h"
#include "units/SceneObject.h"
#include "units/naval/Ship.h"
#include "units/VehicleModelClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/debris/SeededRandom.h"
#include "units/debris/Soldier.h"
#include "units/debris/SoldierClass.h"
#include "units/traffic/TrafficManager.h"
#include "units/traffic/TrafficParams.h"
#include "units/traffic/TrafficView.h"

#include <algorithm>

ShipIdleGroup::ShipIdleGroup(TrafficItem* parent, MShip* ship, TrafficManager* manager)
    : TrafficItem(parent), ship(ship), manager(manager) {
    kind = kShipIdle;
    const MShipClass* cls = ship ? ship->ShipClass() : nullptr;
    count = cls ? static_cast<int32_t>(std::min(cls->idleCrew.size(), cls->deckIdleFrames.size())) : 0;
    isSoldier.assign(static_cast<size_t>(count), false);
    classes.assign(static_cast<size_t>(count), nullptr);
    animNames.assign(static_cast<size_t>(count), cString());
    figures.assign(static_cast<size_t>(count), nullptr);
    dead.assign(static_cast<size_t>(count), false);
    const int32_t id = ship ? static_cast<int32_t>(ship->Id()) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const TrafficParams& entry = cls->idleCrew[static_cast<size_t>(i)];
        std::vector<MSceneObjectClass*> candidates;
        std::vector<bool> candidateSoldier;
        WeightList weights;
        for (const auto& [key, weight] : entry.templates) {
            MSceneObjectClass* candidate = nullptr;
            bool soldier = false;
            if (!TrafficEnumName(kLandVehicleEnum, key)) {
                soldier = true;
                if (const char* typeName = TrafficEnumName(kSoldierTypeEnum, key))
                    candidate = MSoldierClass::Get(cString(typeName));
            } else if (MVehicleClass* vehicle = GetVehicleClass(key, true)) {
                candidate = vehicle->GetVehicleModelClass();
            }
            candidates.push_back(candidate);
            candidateSoldier.push_back(soldier);
            weights.push_back(weight);
        }
        NormalizeWeights(weights);
        std::vector<cString> names;
        WeightList animWeights;
        for (const auto& [animation, weight] : entry.anims) {
            names.push_back(animation);
            animWeights.push_back(weight);
        }
        NormalizeWeights(animWeights);
        // A position without templates stays empty, one without anims plays none.
        if (!candidates.empty()) {
            const auto t = static_cast<size_t>(PickWeightedBySeeds({id, 0}, weights));
            isSoldier[static_cast<size_t>(i)] = candidateSoldier[t];
            classes[static_cast<size_t>(i)] = candidates[t];
        }
        allSoldiers = allSoldiers && isSoldier[static_cast<size_t>(i)];
        if (!names.empty())
            animNames[static_cast<size_t>(i)] = names[static_cast<size_t>(PickWeightedBySeeds({id, 1}, animWeights))];
    }
}

ShipIdleGroup::~ShipIdleGroup() {
    Despawn();
    if (manager) manager->RemoveShipGroup(ship, this);
}

void ShipIdleGroup::Update(float dt) {
    frameTime = dt;
    if (IsActive())
        UpdateFigures();
    else
        Despawn();
}

bool ShipIdleGroup::IsActive() {
    const cTrafficView& view = manager->View();
    if (!ship || !view.HasCamera()) return false;
    const float range = view.ActivationRange();
    if ((ship->GetWorldPosition() - view.CameraPosition()).LengthSquared() > range * range) {
        opacity = std::max(opacity - frameTime * kFadeRate, 0.0f);
        if (opacity <= 0.0f) {
            if (allSoldiers) return false;
            opacity = kFarOpacity;
        }
    } else {
        opacity = std::min(opacity + frameTime * kFadeRate, 1.0f);
    }
    const MShipClass* cls = ship->ShipClass();
    const cVector3 half = cls ? cVector3{cls->width * 0.5f, cls->height * 0.5f, cls->length * 0.5f} : cVector3{};
    return view.IsBoxVisible(BoxAround(ship->GetWorldPosition(), half));
}

cVector3 ShipIdleGroup::PositionInWorld(int32_t i) const {
    const cVector3 local = ship->ShipClass()->deckIdleFrames[static_cast<size_t>(i)].Translation();
    cVector3 out;
    TransformPoint(out, local, ship->GetWorldMatrix());
    return out;
}

void ShipIdleGroup::DropFigure(int32_t i) {
    MSceneObject*& figure = figures[static_cast<size_t>(i)];
    if (!figure) return;
    RemoveTrafficEntity(figure);
    figure = nullptr;
}

void ShipIdleGroup::UpdateFigures() {
    spawned = true;
    const cTrafficView& view = manager->View();
    const float range = view.ActivationRange();
    const cVector3 eye = view.CameraPosition();
    for (int32_t i = 0; i < count; ++i) {
        if (dead[static_cast<size_t>(i)]) continue;
        if ((PositionInWorld(i) - eye).LengthSquared() < range * range)
            EnsureFigure(i);
        else
            DropFigure(i);
    }
}

void ShipIdleGroup::EnsureFigure(int32_t i) {
    MSceneObject*& figure = figures[static_cast<size_t>(i)];
    if (!figure) {
        MSceneObjectClass* cls = classes[static_cast<size_t>(i)];
        if (!cls) return;
        SEntity* made = cls->CreateEntity();
        auto* entity = dynamic_cast<MSceneObject*>(made);
        if (!entity) {
            delete made;
            return;
        }
        entity->AddToScene(ship, ship->world, ship->ShipClass()->deckIdleFrames[static_cast<size_t>(i)]);
        entity->SetOwner(this);
        entity->Activate();
        const cString& animation = animNames[static_cast<size_t>(i)];
        if (isSoldier[static_cast<size_t>(i)] && animation.Length() > 0)
            if (auto* soldier = dynamic_cast<MSoldier*>(entity)) soldier->PlayAnim(animation, true, false);
        entity->Show();
        figure = entity;
    }
    figure->UpdateModel();
}

void ShipIdleGroup::Despawn() {
    if (!spawned) return;
    spawned = false;
    for (int32_t i = 0; i < count; ++i)
        DropFigure(i);
}

void ShipIdleGroup::OnMemberDestroyed(MSceneObject* member) {
    // A null loss would otherwise mark the first empty position dead.
    if (!member) return;
    lastLossTime = TrafficNow();
    member->SetOwner(nullptr);
    for (int32_t i = 0; i < count; ++i)
        if (figures[static_cast<size_t>(i)] == member) {
            figures[static_cast<size_t>(i)] = nullptr;
            dead[static_cast<size_t>(i)] = true;
            return;
        }
}

void ShipIdleGroup::KillInBox(const cVector3& boxMin, const cVector3& boxMax) {
    if (!ship) return;
    ship->UpdateWorldMatrix();
    for (int32_t i = 0; i < count; ++i) {
        if (dead[static_cast<size_t>(i)]) continue;
        const cVector3 p = PositionInWorld(i);
        const bool inside = p.x >= boxMin.x && p.x <= boxMax.x && p.y >= boxMin.y && p.y <= boxMax.y &&
                            p.z >= boxMin.z && p.z <= boxMax.z;
        if (!inside) continue;
        dead[static_cast<size_t>(i)] = true;
        DropFigure(i);
    }
}
