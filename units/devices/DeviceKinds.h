#pragma once
// The seven kinds of weapon-mount class, chosen by the "Type" text of a "DeviceClass" entry. Each
// answers its own type id and those of its bases: 34 for every turning gun (and the depth-charge
// launcher), 36 for the single turning gun and the depth-charge launcher, 37 for both bomb
// platforms. The bomb platforms and the catapult preset their function before Load.
// The bomb-platform kinds make the platform entities of units/weapons/BombPlatformEntity.h.
#include "units/devices/DeviceClass.h"

class MRFSGun : public MDeviceClass {
public:
    static constexpr int32_t kTypeId = 33;
    const char* GetClassName() const override { return "MRFSGun"; }
    bool IsKindOf(int32_t typeId) const override { return typeId == kTypeId || MDeviceClass::IsKindOf(typeId); }
    int32_t GetTypeId() const override { return kTypeId; }
    std::unique_ptr<SEntity> CreateEntity(int32_t platformIndex, int32_t wantedId = 0) override;
};

class MRTGun : public MDeviceClass {
public:
    static constexpr int32_t kTypeId = 35;
    const char* GetClassName() const override { return "MRTGun"; }
    bool IsKindOf(int32_t typeId) const override {
        return typeId == kTypeId || typeId == 34 || MDeviceClass::IsKindOf(typeId);
    }
    int32_t GetTypeId() const override { return kTypeId; }
    std::unique_ptr<SEntity> CreateEntity(int32_t platformIndex, int32_t wantedId = 0) override;
};

class MSTGun : public MDeviceClass {
public:
    static constexpr int32_t kTypeId = 36;
    const char* GetClassName() const override { return "MSTGun"; }
    bool IsKindOf(int32_t typeId) const override {
        return typeId == kTypeId || typeId == 34 || MDeviceClass::IsKindOf(typeId);
    }
    int32_t GetTypeId() const override { return kTypeId; }
    std::unique_ptr<SEntity> CreateEntity(int32_t platformIndex, int32_t wantedId = 0) override;
};

class MBombPlatform : public MDeviceClass {
public:
    static constexpr int32_t kTypeId = 37;
    static constexpr float kDefaultRepeatTime = 0.6f;
    // The mount slots of a multiple platform.
    static constexpr int32_t kMaxPlatforms = 40;
    MBombPlatform() { function = DeviceFunction::kBombPlatform; }
    const char* GetClassName() const override { return "MBombPlatform"; }
    bool IsKindOf(int32_t typeId) const override { return typeId == kTypeId || MDeviceClass::IsKindOf(typeId); }
    int32_t GetTypeId() const override { return kTypeId; }
    std::unique_ptr<SEntity> CreateEntity(int32_t platformIndex, int32_t wantedId = 0) override;
    // The device keys, then "LaunchSpeed", "RepeatTime", "HideAmmo" (only when present) and the
    // mount points of "Platforms" (Platforms[1], [2] ... up to the first missing one, each its
    // "platform" index; at most 40, more are dropped with a log line).
    void LoadClass(const cScriptValue& entry) override;

    // Added to a released bomb's velocity along the platform's up axis (m/s).
    float launchSpeed = 0.0f;
    // Between two drops of one request (s).
    float repeatTime = kDefaultRepeatTime;
    bool hideAmmo = false;
    std::vector<int32_t> platforms;
};

class MMultipleBombPlatform : public MBombPlatform {
public:
    static constexpr int32_t kTypeId = 38;
    const char* GetClassName() const override { return "MMultipleBombPlatform"; }
    bool IsKindOf(int32_t typeId) const override { return typeId == kTypeId || MBombPlatform::IsKindOf(typeId); }
    int32_t GetTypeId() const override { return kTypeId; }
    std::unique_ptr<SEntity> CreateEntity(int32_t platformIndex, int32_t wantedId = 0) override;
};

class MDepthChargeLauncher : public MDeviceClass {
public:
    static constexpr int32_t kTypeId = 39;
    const char* GetClassName() const override { return "MDepthChargeLauncher"; }
    bool IsKindOf(int32_t typeId) const override {
        return typeId == kTypeId || typeId == 34 || typeId == 36 || MDeviceClass::IsKindOf(typeId);
    }
    int32_t GetTypeId() const override { return kTypeId; }
    std::unique_ptr<SEntity> CreateEntity(int32_t platformIndex, int32_t wantedId = 0) override;
};

class MCatapult : public MDeviceClass {
public:
    static constexpr int32_t kTypeId = 40;
    MCatapult() { function = DeviceFunction::kCatapult; }
    const char* GetClassName() const override { return "MCatapult"; }
    bool IsKindOf(int32_t typeId) const override { return typeId == kTypeId || MDeviceClass::IsKindOf(typeId); }
    int32_t GetTypeId() const override { return kTypeId; }
    // The device keys, then "VertRotAngle", "PlaneStartPosZ" and "PlaneStartPosY".
    void LoadClass(const cScriptValue& table) override;
    std::unique_ptr<SEntity> CreateEntity(int32_t platformIndex, int32_t wantedId = 0) override;

    // How far the rail rises for a launch (radians).
    float vertRotAngle = 0.0f;
    // The carriage's rest position along the rail, and the plane's height above the catapult (m).
    float planeStartPosZ = 0.0f;
    float planeStartPosY = 2.0f;
};

// The kind of a "Type" text compared without case, newly made (count 1); null for an unknown text.
MDeviceClass* MakeDeviceClassOfType(const char* type);
