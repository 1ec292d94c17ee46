#pragma once
// Minimal: a land airfield as the unit that carries an air-base part: it fills the part from its
// scene properties or its "_airBase" save table, hands it its messages and steps it late in each
// world step. Hangars, runway, cameras, failures and the creation message are not there yet.
#include "units/AirBase.h"
#include "units/Vehicle.h"
#include "world/update/PriorityList.h"

class MAirfield : public MVehicle, public MAirBaseCarrier {
public:
    explicit MAirfield(bool lowRange = true, int32_t wantedId = 0);
    ~MAirfield() override;

    MAirBase& AirBasePart() override { return airBase; }
    // The unit lists, then the airfields' own list (69), where scripts find airfields by name.
    void JoinWorldList() override;
    void LeaveWorldList() override;
    bool HandleMessage(const MNetEntMsg& message) override;
    void Load() override;
    void Save(cPropertySink& visitor) const override;
    cPriorityList* GetUpdateCallback() override { return &updateNode; }
    // The world step's share of the base.
    void StepAirBase(float dt) { airBase.Update(dt); }

private:
    class UpdateNode : public cPriorityList {
    public:
        explicit UpdateNode(MAirfield& field) : cPriorityList(&field, 0), field(field) {}
        void AdvanceLate(float dt) override { field.StepAirBase(dt); }

    private:
        MAirfield& field;
    };

    mutable MAirBase airBase{this};
    bool inAirfieldList = false;
    UpdateNode updateNode{*this};
};
