#pragma once
// The approach state that every plane AI command shares: the squadron leader flies towards a
// target entity at a safe altitude (at least minAlt, and diffAlt above the target, raised with the
// distance beyond refDist and never above the squadron's travel altitude), at the
// squadron's travel speed, slowing for wingmen that have not closed up. Without a target it
// levels the plane and asks its pilot to plan again.
#include "units/air/bot/BotState.h"

#include "core/math/Vector3.h"

#include <memory>

class MPlaneSquadron;
struct OrderTarget;
class PilotBotCmd;
class SEntity;
class cClearingEntityLink;
class cPropertySink;
class cPropertyVisitor;

// The speed a leader flies while its wingmen catch up: between slow (all of them far) and desired
// (all in their slots, or the leader still far from the target).
float LeaderWaitSpeed(const MPlaneSquadron* squadron, float desired, float slow, float distance);
// The gain of the approach's climb: strong while the plane is low and near, weak when high and far.
float ApproachClimbGain(float planeHeight, float distance);

class PilotMoveToState : public BotState {
public:
    PilotMoveToState(PilotBotCmd& command, SEntity* target, float minAlt, float diffAlt, float refDist);
    ~PilotMoveToState() override;

    void Update(float dt) override;
    // The speed towards the target: the squadron's travel speed, slowed for the wingmen.
    virtual void ApplySpeed(float distance);

    void SetTarget(SEntity* entity);
    SEntity* Target() const;
    void SetAltitudes(float newMinAlt, float newDiffAlt, float newRefDist) {
        minAlt = newMinAlt;
        diffAlt = newDiffAlt;
        refDist = newRefDist;
    }
    float MinAlt() const { return minAlt; }
    float DiffAlt() const { return diffAlt; }
    float RefDist() const { return refDist; }

    // The group "_state_moveTo": "target", "minAlt", "diffAlt", "refDist".
    void Save(cPropertySink& writer) const;
    // Reads the same group when the reader has it; missing values keep the present ones.
    void Load(cPropertyVisitor& reader);

protected:
    PilotBotCmd& command;

private:
    std::unique_ptr<cClearingEntityLink> targetLink;
    float minAlt;
    float diffAlt;
    float refDist;
};

// The approach of a plane that has no one to wait for: at the class's top speed (slowed for
// wingmen all the same).
class SoloMoveToState : public PilotMoveToState {
public:
    using PilotMoveToState::PilotMoveToState;
    void ApplySpeed(float distance) override;
};

// What a move flies to: an entity (with where it was when the holder was made) or a fixed point.
class MoveTarget {
public:
    virtual ~MoveTarget() = default;
    virtual SEntity* GetEntity() const { return nullptr; }
    // An entity when the order target names one, else its point (the world's zero point without).
    static std::unique_ptr<MoveTarget> Create(OrderTarget& target);
    cVector3 position;
};

class MoveTargetEntity : public MoveTarget {
public:
    explicit MoveTargetEntity(SEntity* target);
    SEntity* GetEntity() const override { return entity; }

private:
    SEntity* entity;
};

class MoveTargetPoint : public MoveTarget {
public:
    explicit MoveTargetPoint(const cVector3& point) { position = point; }
};
