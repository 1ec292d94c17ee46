#pragma once
// Minimal: the bomb descriptor it builds on does not exist yet, so this class reads the two bomb
// keys it uses ("V0", "BlastRange") itself; the flight effect and the class's time factor are not
// read.
//
// The class of a rocket: the "Bullets" entry whose class name is "MRocket". It adds a motor (top
// speed, acceleration), an ignition delay and an anti-air fuse to a bomb, and makes the rockets.
#include "units/BulletClass.h"

#include <memory>

class MRocket;
class cScriptValue;
struct cVector3;

class MRocketClass : public MBulletClass {
public:
    using MBulletClass::MBulletClass;

    // Reads "V0", "BlastRange", "VMax", "Acceleration", "IgnitionDelay" and "AntiAir"; absent
    // values read as 0 (false).
    void LoadClass(const cScriptValue& table);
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
    // The fuse's burst radius.
    float blastRange = 0.0f;
};
