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

private:
    std::unique_ptr<MEntityModel> entityModel;
    int32_t hullNumber = 0;
};
