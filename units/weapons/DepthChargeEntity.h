#pragma once
// A depth charge in flight (type code 44): a bomb that, once under the water, sinks with a drag
// that gives it a terminal sinking speed and bursts either beside a submarine or at its dive
// depth. Its blast is an area blast of its class's "Blast", credited to the charge and sparing the
// unit that threw it. Falling through the air it deals a quarter of its direct damage; a charge
// that strikes the water too fast breaks at the surface. Only the host (and single play) decides a
// detonation; a client's charge sinks alike (the creation message carries its drag and depth) and
// goes when the host removes it.
#include "units/weapons/BombEntity.h"

#include <vector>

class MDepthCharge;
class cWaterEnvironment;

class MDepthChargeEntity : public MBombEntity {
public:
    static constexpr int32_t kTypeCode = 44;
    // A charge falling through the air deals this share of its direct damage.
    static constexpr float kAirHitDamageMul = 0.25f;

    explicit MDepthChargeEntity(int32_t wantedId = 0) : MBombEntity(wantedId, kTypeCode) {}

    const char* GetClassName() const override { return "DepthCharge"; }
    static MDepthChargeEntity* FromEntity(SEntity* entity) { return dynamic_cast<MDepthChargeEntity*>(entity); }
    // The charge's class; null without one.
    const MDepthCharge* ChargeClass() const;

    // The bomb's save, then "_depthCharge" (dragvert, dragside, divedepth).
    void Save(cPropertySink& sink) const override;
    // Reads a "_depthCharge" section; values that are absent, not numbers or not finite keep theirs.
    void ReadChargeRecord(const cScriptValue& section);

    // MT_DEPTHCHARGE_CREATE: the bomb's fields, then dragvert and divedepth.
    std::unique_ptr<MBombCreateMsg> MakeCreateMessage() const override;
    void FillCreateMessage(MBombCreateMsg& out) const override;
    // A client's charge takes the host's drag and depth (finite values only).
    void ApplyCreateMessage(const MBombCreateMsg& message) override;

    // Into the water: full direct damage from now on; a charge that strikes it too fast breaks
    // (removed on the host, with the class's water burst where it crossed), any other splashes.
    void OnEnterWater() override;
    // Removed by harm below its dive depth: the class's ExplAirEfx where it went.
    void OnRemoved() override;
    // The world's list of depth charges (44), beside the bomb's.
    void JoinWorldList() override;
    void LeaveWorldList() override;

    // The under-water velocity step against the given submarines; on the host (not client) a
    // charge below 5 m bursts by the first submarine within reach, else at its dive depth. True
    // when it burst.
    bool SinkStep(float t, const std::vector<SEntity*>& submarines, bool client);
    // The burst: the area blast at the charge, the charge kept at its depth on its last step's
    // path, and its removal by harm.
    void Detonate();

    float dragvert = 0.0f;
    // Kept and saved beside dragvert; nothing steps by it.
    float dragside = 0.0f;
    float divedepth = 0.0f;

protected:
    // The second phase: air damage share, the spread of the throw, the drag and the dive depth
    // (on a client from the creation message), then a saved "_depthCharge".
    void ActivateKind() override;
    // Under water the charge moves by its velocity from the last stored position.
    void MoveUnderWater(float t) override;
    void StepUnderWater(float t) override;

private:
    // Set by a creation message: the host's drag and depth stand.
    bool fromMessage = false;
    bool inChargeList = false;
};

// Where the segment from a to b meets the surface (the water's bisection); with both points under
// the water the search keeps moving its deep end and ends within 1 m of a. Flat sea level without
// an environment.
cVector3 ProjectileSurfaceCrossing(const cWaterEnvironment* water, const cVector3& a, const cVector3& b);
