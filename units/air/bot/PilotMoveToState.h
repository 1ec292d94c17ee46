#pragma once
// Minimal: the gun aim is not there yet.
//
// The approach state that every plane AI command shares: the squadron leader flies towards a
// target entity at a safe altitude (at least minAlt, and diffAlt above the target, raised with the
// distance beyond refDist and never above the squadron's travel altitude), at the
// squadron's travel speed, slowing for wingmen that have not closed up. Without a target it
// levels the plane and asks its pilot to plan again.
#include "units/air/bot/BotState.h"

#include <memory>

class MPlaneSquadron;
class PilotBotCmd;
class SEntity;
class cClearingEntityLink;
class cPropertySink;
class cPropertyVisitor;

// The speed a leader flies while its wingmen catch up: between slow (all of them far) and desired
// (all in their slots, or the leader still far from the target).
float LeaderWaitSpeed(const MPlaneSquadron* squadron, float desired, float slow, float distance);

class PilotMoveToState : public BotState {
public:
    PilotMoveToState(PilotBotCmd& command, SEntity* target, float minAlt, float diffAlt, float refDist);
    ~PilotMoveToState() override;

    void Update(float dt) override;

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

private:
    PilotBotCmd& command;
    std::unique_ptr<cClearingEntityLink> targetLink;
    float minAlt;
    float diffAlt;
    float refDist;
};
