#pragma once
// The target drogue a target decoy opens into (type code 53): a unit of the opposing side that
// falls under its parachute, slowing down as the parachute opens, and is gone at the first hit
// (with an explosion, and "HitOnTheFly" set in its script table for the mission) or when it reaches
// the sea. It is always visible to every side.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "world/update/PriorityList.h"

#include <cstdint>

class cEffectDef;
class cScriptValue;

// The vehicle class of the drogue ("DummyTargetVehicle" in the class table). Its class name text
// is "MDummyTarget", the same as the target decoy's projectile kind; the code keeps the two apart.
class MDummyTargetVehicleClass : public MVehicleClass {
public:
    MDummyTargetVehicleClass();
    ~MDummyTargetVehicleClass() override;
    // The vehicle keys, then "ExplosionEfx" (an effect id), "OpenTime" and "SlowingFactor".
    void LoadClass(const cScriptValue& entry) override;
    SEntity* CreateUnit() override;

    cRefPtr<cEffectDef> explosionEffect;
    // Seconds the parachute takes to open fully.
    float openTime = 0.0f;
    // The drag of the open parachute: the speed lost per second at full opening.
    float slowingFactor = 0.0f;
};

class MDummyTargetVehicle : public MVehicle {
public:
    static constexpr int32_t kTypeCode = 53;
    static constexpr float kGravity = 9.81f;
    // Below this height the drogue fades out.
    static constexpr float kFadeHeight = 5.0f;

    explicit MDummyTargetVehicle(bool lowRange = true, int32_t wantedId = 0);

    bool IsType(int32_t code) const override { return code == kTypeCode || MVehicle::IsType(code); }
    const char* GetGuiName() const override;
    void GetVelocity(cVector3& out) override { out = velocity; }
    float GetSpeed() override;
    cPriorityList* GetUpdateCallback() override { return &updateNode; }
    void JoinWorldList() override;
    void LeaveWorldList() override;
    // The vehicle's load, then "Vel3D" of the creation properties, every side's recon forced to
    // known, and a restored drogue's "_dummyTargetVehicle".
    void Load() override;
    // The vehicle's save, then "_dummyTargetVehicle".
    void Save(cPropertySink& sink) const override;
    // Any hit: "HitOnTheFly" in the script table, the class's explosion, and the drogue is gone.
    // It takes no damage and hands the hit on (false).
    bool HandleHit(HitRecord& hit) override;

    // The vehicle's activation; a built model shows the parachute closed.
    void Activate() override;
    // One world step of the fall (see the .cpp).
    void Step(float dt);
    // Poses the model's first animation (the parachute opening) at openState of its length.
    void PoseOpening();
    // Reads "_dummyTargetVehicle" of a restored drogue.
    void ReadSaveRecord(const cScriptValue& record);
    const MDummyTargetVehicleClass* TargetClass() const;

    // 0 closed .. 1 open.
    float openState = 0.0f;
    cVector3 velocity;

private:
    class UpdateNode : public cPriorityList {
    public:
        explicit UpdateNode(MDummyTargetVehicle& target) : cPriorityList(&target, 0), target(target) {}
        void Advance(float dt) override { target.Step(dt); }

    private:
        MDummyTargetVehicle& target;
    };

    bool inTargetList = false;
    UpdateNode updateNode{*this};
};
