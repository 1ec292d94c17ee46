#pragma once
// Minimal: a land airfield as the unit that carries an air-base part: it fills the part from its
// scene properties, its "_airBase" save table or its creation message, hands it its messages and
// steps it late in each world step. Hangars, the runway box, cameras and the airfield's own
// failures are not there yet.
#include "units/AirBase.h"
#include "units/Vehicle.h"
#include "world/update/PriorityList.h"

class MAirfieldCreateMsg;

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
    // MT_AIRFIELD_CREATE: the air base's record and the runway's size (no hangars to name yet).
    void AnnounceUnitTo(PlayerRecord* player) override;
    void FillCreateMessage(MAirfieldCreateMsg& message) const;
    // The record goes to the air base at once, the runway's size to Load; a size that is not a
    // finite number of 0 or more is ignored, and so are the hangars the message names.
    void ApplyCreateMessage(const MAirfieldCreateMsg& message);

private:
    class UpdateNode : public cPriorityList {
    public:
        explicit UpdateNode(MAirfield& field) : cPriorityList(&field, 0), field(field) {}
        void AdvanceLate(float dt) override { field.StepAirBase(dt); }

    private:
        MAirfield& field;
    };

    mutable MAirBase airBase{this};
    // The runway's size from the creation message; below 0 for none.
    float createdWidth = -1.0f;
    float createdLength = -1.0f;
    bool inAirfieldList = false;
    UpdateNode updateNode{*this};
};
