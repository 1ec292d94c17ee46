#pragma once
// The idle crew of a ship: soldiers and vehicles standing still at the "Idle" positions of its
// class (gun crews, deck hands, parked vehicles). What stands at each position is chosen once from
// the ship's id; the figures exist only while the camera is near, fade in and out, and a position
// whose figure was destroyed, or that stood on a part of the ship that broke away, stays empty.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "units/traffic/TrafficItem.h"

#include <cstdint>
#include <vector>

class MShip;
class MSceneObject;
class MSceneObjectClass;
class TrafficManager;

class ShipIdleGroup : public TrafficItem {
public:
    static constexpr float kFadeRate = 0.5f;
    // The opacity a group with vehicles keeps while the camera is far: it stays active, and the
    // vehicles go one by one as their own positions leave the range.
    static constexpr float kFarOpacity = 0.0001f;

    ShipIdleGroup(TrafficItem* parent, MShip* ship, TrafficManager* manager);
    // Removes the figures and leaves the manager's list of the ship.
    ~ShipIdleGroup() override;

    // UpdateFigures while active, else Despawn.
    void Update(float dt) override;
    // The position of the lost figure stays empty for good.
    void OnMemberDestroyed(MSceneObject* member) override;
    // Fades with the camera's distance to the ship; active while the ship's box is in view.
    bool IsActive();
    // Every live position within range gets its figure, every other one loses it.
    void UpdateFigures();
    // The figure of the position, made when there is none (nothing for a position without class).
    void EnsureFigure(int32_t position);
    void Despawn();
    // The positions whose point (through the ship's matrix) lies inside the box lose their figure
    // for good.
    void KillInBox(const cVector3& boxMin, const cVector3& boxMax);

    MShip* Ship() const { return ship; }
    int32_t Count() const { return count; }
    bool AllSoldiers() const { return allSoldiers; }
    bool IsSoldier(int32_t i) const { return isSoldier[static_cast<size_t>(i)]; }
    MSceneObjectClass* ClassAt(int32_t i) const { return classes[static_cast<size_t>(i)]; }
    const cString& AnimAt(int32_t i) const { return animNames[static_cast<size_t>(i)]; }
    MSceneObject* Figure(int32_t i) const { return figures[static_cast<size_t>(i)]; }
    bool Dead(int32_t i) const { return dead[static_cast<size_t>(i)]; }

private:
    cVector3 PositionInWorld(int32_t i) const;
    void DropFigure(int32_t i);

    MShip* ship;
    TrafficManager* manager;
    int32_t count = 0;
    std::vector<bool> isSoldier;
    bool allSoldiers = true;
    // The class of each position (a soldier class or a vehicle's scenery class); null for none.
    std::vector<MSceneObjectClass*> classes;
    std::vector<cString> animNames;
    std::vector<MSceneObject*> figures;
    std::vector<bool> dead;
    bool spawned = false;
    float frameTime = 0.0f;
};
