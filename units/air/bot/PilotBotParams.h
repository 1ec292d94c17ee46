#pragma once
// How well a computer pilot flies, aims, bombs and fires at one skill level: the record of one
// level table of Robots.PilotBot. A key that is missing reads 0, except the three with a default
// (TorpReleaseDropCloserMul 0.6, DiveBombNewReleaseMul 0.6, AimBulletThrowMul 1). A key written
// as Key[n] is element n of a list of numbers under that key. Times are seconds, distances metres.
#include <array>
#include <cstdint>

class cScriptValue;

// How the rocket part uses rockets against one kind of target.
struct PilotRocketUse {
    // The attack distance per target class: small plane, large plane, three ship sizes, land fort.
    // Each block fills only its own class's slots.
    static constexpr int32_t kTargetClasses = 6;
    float rocketChance = 0.0f;
    std::array<float, kTargetClasses> attackDist{};
    float attackTime = 0.0f;
    int32_t numRockets = 0;
    float rocketDelay = 0.0f;
    float attackAngle = 0.0f;
    float homingAngle = 0.0f;
};

struct PilotBotParams {
    // Torpedo attack.
    float torpReleaseAlt = 0.0f;
    float torpReleaseDistNear = 0.0f;
    float torpReleaseDistFar = 0.0f;
    float torpReleaseDropCloserMul = 0.6f;
    std::array<float, 2> torpFlikFlakTime{};
    float torpCalcTargetPosError = 0.0f;
    float torpTargetHError = 0.0f;
    float torpTargetVError = 0.0f;
    float torpTargetPointSelectPrec = 0.0f;
    float torpThrowMul = 0.0f;
    // Dive bombing.
    float diveBombCalcTargetPosError = 0.0f;
    float diveBombTargetHError = 0.0f;
    float diveBombTargetVError = 0.0f;
    std::array<float, 2> diveBombReleaseAlt{};
    float diveBombNewReleaseMul = 0.6f;
    float diveBombMaxPowerCtrl = 0.0f;
    float diveBombMinPowerCtrl = 0.0f;
    float diveBombMaxBrakeCtrl = 0.0f;
    float diveBombMinBrakeCtrl = 0.0f;
    float diveBombAimPitchRatio = 0.0f;
    float diveBombTargetPointSelectPrec = 0.0f;
    float diveBombAimPrecDist = 0.0f;
    float diveBombAimPrecMul = 0.0f;
    float diveBombAimPrecPullPlus = 0.0f;
    float diveBombAimPrecPullMinus = 0.0f;
    float diveBombThrowMul = 0.0f;
    float diveBombSectionDamageChance = 0.0f;
    float diveBombEngineRoomWeight = 0.0f;
    float diveBombMagazineWeight = 0.0f;
    float diveBombFueltankWeight = 0.0f;
    // Kamikaze.
    float kamikazeSectionDamageChance = 0.0f;
    float kamikazeEngineRoomWeight = 0.0f;
    float kamikazeMagazineWeight = 0.0f;
    float kamikazeFueltankWeight = 0.0f;
    float kamikazeTargetPrecision = 0.0f;
    float kamikazeTargetHError = 0.0f;
    float kamikazeTargetVError = 0.0f;
    float kamikazeTargetProjTimeError = 0.0f;
    std::array<float, 2> kamikazeManeuverPrecisionMul{};
    float kamikazeManeuverPrecisionTimer = 0.0f;
    // Level bombing.
    float levelBombTargetHError = 0.0f;
    float levelBombTargetVError = 0.0f;
    float levelBombCalcTargetPosError = 0.0f;
    float levelBombTargetPointSelectPrec = 0.0f;
    float levelBombThrowMul = 0.0f;
    // Depth charges.
    float depthChargeTargetHError = 0.0f;
    float depthChargeTargetVError = 0.0f;
    float depthChargeCalcTargetPosError = 0.0f;
    float depthChargeCancelTargetDist = 0.0f;
    float depthChargeTargetPointSelectPrec = 0.0f;
    float depthChargeThrowMul = 0.0f;
    // Strafing.
    float strafeTooCloseDistance = 0.0f;
    float strafeGoAwayDistance = 0.0f;
    float strafeAttackAngle = 0.0f;
    float strafeTargetPointSelectPrec = 0.0f;
    float strafeSectionDamageChance = 0.0f;
    float strafeEngineRoomWeight = 0.0f;
    float strafeMagazineWeight = 0.0f;
    float strafeFueltankWeight = 0.0f;
    // Rocket strike.
    float strikeTooClose = 0.0f;
    float strikeGoAwayDistance = 0.0f;
    float strikeAttackAngle = 0.0f;
    float strikeTargetPrec = 0.0f;
    float strikeHomingAngle = 0.0f;
    float strikeRepeatTime = 0.0f;
    float strikeFireAngle = 0.0f;
    std::array<float, 3> strikeFireDist{};
    float strikeThrowMul = 0.0f;
    float strikeSectionDamageChance = 0.0f;
    float strikeEngineRoomWeight = 0.0f;
    float strikeMagazineWeight = 0.0f;
    float strikeFueltankWeight = 0.0f;
    // Rocket use: small plane, large plane, ship, land fort.
    std::array<float, 2> rocketCheckTime{};
    std::array<PilotRocketUse, 4> rocketUse{};
    // Dogfight.
    float dogfightFollowDist = 0.0f;
    float dogfightBoringTime = 0.0f;
    float dogfightAvoidTime = 0.0f;
    float dogfightTurnAfterChance = 0.0f;
    float dogfightManeuverChangeTime = 0.0f;
    // Gun aiming: the aim error's radius and inner radius (radians), how fast it wanders, the
    // radius round the gun axis not fired at, the shooting range, the burst and pause lengths
    // (each between its two values) and the gun dispersion multiplier.
    std::array<float, 2> aimDistortAngle{};
    float aimDistortChangeSpeed = 0.0f;
    float aimDontShootArea = 0.0f;
    float aimShootDistance = 0.0f;
    std::array<float, 2> aimShootTime{};
    std::array<float, 2> aimShootDelayTime{};
    float aimBulletThrowMul = 1.0f;

    static PilotBotParams Read(const cScriptValue& table);
    // Every value finite.
    bool IsValid() const;
};
