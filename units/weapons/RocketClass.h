#pragma once
// The class of a rocket: the "Bullets" entry whose class name is "MRocket". It adds a motor (top
// speed, acceleration), an ignition delay and an anti-air fuse to a bomb, and makes the rockets.
#include "units/BulletClass.h"

#include <memory>

class MRocket;
class cScriptValue;
struct cVector3;

class MRocketClass : public MBulletClass {
public:
    MRocketClass(int32_t tableIndex, const cString& name) : MBulletClass(tableIndex, name, 18) {}

    // The keys of every bomb-type projectile ("V0", the "Blast" table, "TravelEfx", ...), then
    // the rocket's own.
    void Load(const cScriptValue& table) override;
    // The rocket's own keys: "VMax", "Acceleration", "IgnitionDelay" and "AntiAir"; absent values
    // read as 0 (false).
    void LoadClass(const cScriptValue& table);
    const char* GetClassName() const override { return "MRocket"; }
    // An anti-air rocket is aimed at planes, any other at ships and ground; with the rocket types
    // merged (the world's switch) every rocket may be aimed at both.
    bool CanHitAir() const override;
    bool CanHitGround() const override;
    // How far the rocket falls before its motor fires: delay x delay x 9.81 (the pilots aim with it).
    float GetDropHeight() const { return ignitionDelay * ignitionDelay * 9.81f; }
    // A new rocket of this class for the party, at the position, flying along the direction (a unit
    // vector) at "V0"; it is not yet in a scene.
    std::unique_ptr<MRocket> CreateEntity(int32_t party, const cVector3& position, const cVector3& direction);
    // The projectile kinds the class answers to: bullet (41), bomb (42) and rocket (51).
    static bool IsProjectileType(int32_t code) { return code == 41 || code == 42 || code == 51; }

    float vMax = 0.0f;
    float acceleration = 0.0f;
    float ignitionDelay = 0.0f;
    bool antiAir = false;
    // Above 0 the rocket is guided onto its target; at most 0 it flies as dropped. The bomb
    // platforms and the plane's rocket queries compare it.
    float guidance = 0.0f;
};
