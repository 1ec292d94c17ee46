#pragma once
// Minimal: the entity model and the hull number; the rest of the unit entity is not there yet.
//
// The unit entity built from a vehicle class: every ship, plane, base and ground unit.
#include "world/entity/Entity.h"

#include <cstdint>
#include <memory>

class MEntityModel;

class MVehicle : public SEntity {
public:
    MVehicle();
    ~MVehicle() override;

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

private:
    bool scriptAnimActive = false;
    cString scriptAnimName;
    float scriptAnimStart = 0.0f;
    std::unique_ptr<MEntityModel> entityModel;
    int32_t hullNumber = 0;
};
