#pragma once
// Minimal: the entity model, the hull number, the scripted animation, the player-control state, the
// turbo factor, the formation and the visibility flag (its model does not leave the scene yet); the
// rest of the unit entity is not there yet.
//
// The unit entity built from a vehicle class: every ship, plane, base and ground unit.
#include "world/entity/GameEntity.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MEntityModel;
class MFormation;
class MVehicleClass;

class MVehicle : public SGameEntity {
public:
    // Takes a game id as every game entity does (the low range holds the network's ids).
    explicit MVehicle(bool lowRange = true, int32_t wantedId = 0);
    ~MVehicle() override;

    // Every unit answers the vehicle type besides its own.
    bool IsType(int32_t code) const override { return code == EntityType::kVehicle || SGameEntity::IsType(code); }

    // Stores a changed number and, on a ship or land fort with a model, shows it on the model's
    // hull-number decals; the number already stored changes nothing.
    void SetHullNumber(int32_t number);
    int32_t HullNumber() const { return hullNumber; }

    MEntityModel* EntityModel() const { return entityModel.get(); }
    void SetEntityModel(std::unique_ptr<MEntityModel> model);

    // Starts the script's looping animation of the name, as if it had started offset seconds ago.
    void StartScriptAnim(const cString& animation, float offset);
    void StopScriptAnim() { scriptAnimActive = false; }
    bool ScriptAnimActive() const { return scriptAnimActive; }
    const cString& ScriptAnimName() const { return scriptAnimName; }
    // The world time at which the animation counts as started.
    float ScriptAnimStart() const { return scriptAnimStart; }

    // Shows or hides the unit.
    void SetVisible(bool on) { visible = on; }
    bool IsVisible() const { return visible; }

    // Set once a player has commanded the unit: the AI leaves it alone.
    bool playerCommand = false;
    // The slot of the player that owns the unit; 8 or more for none.
    int32_t ownerSlot = 8;
    // The cheat speed factor.
    float turboFactor = 1.0f;
    // The formation the unit belongs to, or null.
    MFormation* formation = nullptr;
    // Minimal: "follow" of another live vehicle is accepted and nothing else; the order rules of
    // the unit kinds (the queue test, the formation groups) are not there yet.
    // Whether the unit would take the named order on the target.
    bool AcceptsOrder(const char* orderName, const SEntity* target) const;

    // Takes a reference to the class the unit was built from, releasing the one held; null for a
    // unit made without one.
    void SetVehicleClass(MVehicleClass* newClass);
    MVehicleClass* VehicleClass() const { return vehicleClass; }

    // --- Weapon mounts ---
    // Refiles the child mounts (type 32) that are alive: those that may fire now go into the list
    // of their class function and the list of all.
    void RebuildWeaponLists();
    // Takes the mount out of every weapon list.
    void RemoveWeapon(SEntity* mount);
    // While set the unit's mounts may not fire.
    bool weaponsDisabled = false;
    // While above 0 the artillery, and the torpedo tubes, wait.
    float artilleryPause = 0.0f;
    float torpedoPause = 0.0f;
    std::array<std::vector<SEntity*>, 12> weaponsByFunction;
    std::vector<SEntity*> weapons;

private:
    // Counted.
    MVehicleClass* vehicleClass = nullptr;
    bool visible = true;
    bool scriptAnimActive = false;
    cString scriptAnimName;
    float scriptAnimStart = 0.0f;
    std::unique_ptr<MEntityModel> entityModel;
    int32_t hullNumber = 0;
};
