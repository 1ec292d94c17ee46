#pragma once
// A flak shell (type code 50): it flies like a bullet but carries a proximity fuse. Once armed
// (after its class's MinRange of flight) it looks for the nearest enemy plane or small craft near
// its path, predicts where it will meet it and bursts there, shifted along its path by the fuse
// error its gun's flak bot chose; it also bursts at the end of its flight time. The burst strikes
// everything within the class's blast range but the unit that fired it.
#include "units/BulletEntity.h"
#include "world/entity/ClearingEntityLink.h"

#include <memory>

class MFlakGenParam;

class MFlakBulletEntity : public MBulletEntity {
public:
    static constexpr int32_t kTypeCode = 50;
    // Candidates are looked for no farther than this (squared: 300 m) from the step's middle.
    static constexpr float kSearchCap2 = 90000.0f;

    const char* GetClassName() const override { return "FlakBullet"; }
    bool IsType(int32_t code) const override {
        return code == EntityType::kNull || code == EntityType::kBullet || code == kTypeCode;
    }
    // A new flak shell as MBulletEntity::Create makes a bullet, its fuse error the class's blast
    // range times the parameter's (0 without one).
    static MFlakBulletEntity* Create(MBulletClass& bulletClass, WorldOperator* world, const cWaterEnvironment* water,
                                     int32_t party, const cVector3& position, const cVector3& direction, bool tracer,
                                     bool nearPlayer, const MFlakGenParam* genParam);
    // Seconds of flight before the fuse arms: MinRange / V0 (never for a class without a speed).
    static float ArmTime(const MBulletClass* bulletClass);
    // The squared search radius for a step of length w: (w / 2 + 2 BlastRange)^2, at most 300 m.
    static float SearchRadius2(float w, float blastRange);

    void Advance(float dt) override;
    // Bursts at the shell's position: the class's blast sparing the owner, then the shell goes.
    void Blast();
    // One step's fuse: looks for a target once armed, then counts the distance down; true when the
    // shell burst. Candidates are the units of the owner's enemies that a fuse takes.
    bool StepFuse(const cVector3& previous, const cVector3& position);
    void Save(cPropertySink& sink) const override;
    void ReadSaveRecord(const cScriptValue& record);

    float minDist2 = 3.4028235e38f;
    bool shouldBlast = false;
    float blastDist = 0.0f;
    float distErr = 0.0f;
    // The unit the fuse locked on, null once it is deleted. Not saved: a restored locked shell still
    // counts down but no longer predicts.
    SEntity* FuseTarget() const { return fuseTarget ? fuseTarget->Target() : nullptr; }
    std::unique_ptr<cClearingEntityLink> fuseTarget;
    // Where the last burst went off (tests read it).
    cVector3 burstPoint;
    bool burst = false;
};
