#pragma once
// The class of the command building: a land-fort class with the building's repair times (its own
// and its installations'), the time it cannot be hurt after going neutral, the damage a lost
// capture post deals it, its camera view and its sub-type, which picks its map icon.
#include "units/classes/LandFortClass.h"

#include <cstdint>

class MCommandBuildingClass : public MLandFortClass {
public:
    enum class SubType : int32_t { CB0, RadarStation, CB3, CB2, Plain };

    MCommandBuildingClass();

    // The land fort's keys, then the building's own in their order.
    void LoadClass(const cScriptValue& entry) override;
    // A command building with this class.
    std::unique_ptr<SEntity> CreateInstance(uint16_t netId) override;
    // A command building of this class for the scene's "CommandBuilding" template.
    SEntity* CreateUnit() override;

    // The map icon of the sub-type.
    int32_t MapIcon() const;
    // The repair time of an installation: its airfield's, its shipyard's or the plain one.
    float InstallationRepairTime(const SEntity& installation) const;

    float repairTime = 200.0f;
    float inferiorRepairTime = 200.0f;
    float airFieldRepairTime = 200.0f;
    float shipYardRepairTime = 200.0f;
    // "MultiInvincibleTime" when a session existed as the class loaded, else "SingleInvincibleTime".
    float invincibleTime = 0.0f;
    float capturePostDamage = 1000.0f;
    float cameraDistance = 150.0f;
    // Radians.
    float minCameraAngle = 0.0f;
    float maxCameraAngle = 0.0f;
    SubType subType = SubType::Plain;
};
