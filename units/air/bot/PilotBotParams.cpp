#include "units/air/bot/PilotBotParams.h"

#include "script/ScriptValue.h"

#include <bit>
#include <cmath>
#include <cstddef>

namespace {

float F(const cScriptValue& table, const char* key) {
    return table.Field(key).ToFloat();
}
float F(const cScriptValue& table, const char* key, float defaultValue) {
    return table.Field(key).ToFloatOr(defaultValue);
}
// Element n (from 1) of the list under the key.
float E(const cScriptValue& table, const char* key, int32_t n) {
    return table.Field(key).Index(n).ToFloat();
}
template <size_t N> std::array<float, N> List(const cScriptValue& table, const char* key) {
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = E(table, key, static_cast<int32_t>(i + 1));
    return out;
}

// A rocket block: the sub-table's AttackDist goes into the slots from the first one given.
PilotRocketUse ReadRocketUse(const cScriptValue& table, int32_t firstSlot, int32_t slots) {
    PilotRocketUse use;
    use.rocketChance = F(table, "RocketChance");
    if (slots == 1) {
        use.attackDist[static_cast<size_t>(firstSlot)] = F(table, "AttackDist");
    } else {
        for (int32_t i = 0; i < slots; ++i)
            use.attackDist[static_cast<size_t>(firstSlot + i)] = E(table, "AttackDist", i + 1);
    }
    use.attackTime = F(table, "AttackTime");
    // A count that is no number (or far too large) would overflow the truncation: none.
    const float rockets = F(table, "NumRockets");
    use.numRockets = std::isfinite(rockets) && std::fabs(rockets) < 1e9f ? static_cast<int32_t>(rockets) : 0;
    use.rocketDelay = F(table, "RocketDelay");
    use.attackAngle = F(table, "AttackAngle");
    use.homingAngle = F(table, "HomingAngle");
    return use;
}

} // namespace

PilotBotParams PilotBotParams::Read(const cScriptValue& t) {
    PilotBotParams p;
    p.torpReleaseAlt = F(t, "TorpReleaseAlt");
    p.torpReleaseDistNear = F(t, "TorpReleaseDistNear");
    p.torpReleaseDistFar = F(t, "TorpReleaseDistFar");
    p.torpReleaseDropCloserMul = F(t, "TorpReleaseDropCloserMul", 0.6f);
    p.torpFlikFlakTime = List<2>(t, "TorpFlikFlakTime");
    p.torpCalcTargetPosError = F(t, "TorpCalcTargetPosError");
    p.torpTargetHError = F(t, "TorpTargetHError");
    p.torpTargetVError = F(t, "TorpTargetVError");
    p.torpTargetPointSelectPrec = F(t, "TorpTargetPointSelectPrec");
    p.torpThrowMul = F(t, "TorpThrowMul");

    p.diveBombCalcTargetPosError = F(t, "DiveBombCalcTargetPosError");
    p.diveBombTargetHError = F(t, "DiveBombTargetHError");
    p.diveBombTargetVError = F(t, "DiveBombTargetVError");
    p.diveBombReleaseAlt = List<2>(t, "DiveBombReleaseAlt");
    p.diveBombNewReleaseMul = F(t, "DiveBombNewReleaseMul", 0.6f);
    p.diveBombMaxPowerCtrl = F(t, "DiveBombMaxPowerCtrl");
    p.diveBombMinPowerCtrl = F(t, "DiveBombMinPowerCtrl");
    p.diveBombMaxBrakeCtrl = F(t, "DiveBombMaxBrakeCtrl");
    p.diveBombMinBrakeCtrl = F(t, "DiveBombMinBrakeCtrl");
    p.diveBombAimPitchRatio = F(t, "DiveBombAimPitchRatio");
    p.diveBombTargetPointSelectPrec = F(t, "DiveBombTargetPointSelectPrec");
    p.diveBombAimPrecDist = F(t, "DiveBombAimPrecDist");
    p.diveBombAimPrecMul = F(t, "DiveBombAimPrecMul");
    p.diveBombAimPrecPullPlus = F(t, "DiveBombAimPrecPullPlus");
    p.diveBombAimPrecPullMinus = F(t, "DiveBombAimPrecPullMinus");
    p.diveBombThrowMul = F(t, "DiveBombThrowMul");
    p.diveBombSectionDamageChance = F(t, "DiveBombSectionDamageChance");
    p.diveBombEngineRoomWeight = F(t, "DiveBombEngineRoomWeight");
    p.diveBombMagazineWeight = F(t, "DiveBombMagazineWeight");
    p.diveBombFueltankWeight = F(t, "DiveBombFueltankWeight");

    p.kamikazeSectionDamageChance = F(t, "KamikazeSectionDamageChance");
    p.kamikazeEngineRoomWeight = F(t, "KamikazeEngineRoomWeight");
    p.kamikazeMagazineWeight = F(t, "KamikazeMagazineWeight");
    p.kamikazeFueltankWeight = F(t, "KamikazeFueltankWeight");
    p.kamikazeTargetPrecision = F(t, "KamikazeTargetPrecision");
    p.kamikazeTargetHError = F(t, "KamikazeTargetHError");
    p.kamikazeTargetVError = F(t, "KamikazeTargetVError");
    p.kamikazeTargetProjTimeError = F(t, "KamikazeTargetProjTimeError");
    p.kamikazeManeuverPrecisionMul = List<2>(t, "KamikazeManeuverPrecisionMul");
    p.kamikazeManeuverPrecisionTimer = F(t, "KamikazeManeuverPrecisionTimer");

    p.levelBombTargetHError = F(t, "LevelBombTargetHError");
    p.levelBombTargetVError = F(t, "LevelBombTargetVError");
    p.levelBombCalcTargetPosError = F(t, "LevelBombCalcTargetPosError");
    p.levelBombTargetPointSelectPrec = F(t, "LevelBombTargetPointSelectPrec");
    p.levelBombThrowMul = F(t, "LevelBombThrowMul");

    p.depthChargeTargetHError = F(t, "DepthChargeTargetHError");
    p.depthChargeTargetVError = F(t, "DepthChargeTargetVError");
    p.depthChargeCalcTargetPosError = F(t, "DepthChargeCalcTargetPosError");
    p.depthChargeCancelTargetDist = F(t, "DepthChargeCancelTargetDist");
    p.depthChargeTargetPointSelectPrec = F(t, "DepthChargeTargetPointSelectPrec");
    p.depthChargeThrowMul = F(t, "DepthChargeThrowMul");

    p.strafeTooCloseDistance = F(t, "StrafeTooCloseDistance");
    p.strafeGoAwayDistance = F(t, "StrafeGoAwayDistance");
    p.strafeAttackAngle = F(t, "StrafeAttackAngle");
    p.strafeTargetPointSelectPrec = F(t, "StrafeTargetPointSelectPrec");
    p.strafeSectionDamageChance = F(t, "StrafeSectionDamageChance");
    p.strafeEngineRoomWeight = F(t, "StrafeEngineRoomWeight");
    p.strafeMagazineWeight = F(t, "StrafeMagazineWeight");
    p.strafeFueltankWeight = F(t, "StrafeFueltankWeight");

    p.strikeTooClose = F(t, "StrikeTooClose");
    p.strikeGoAwayDistance = F(t, "StrikeGoAwayDistance");
    p.strikeAttackAngle = F(t, "StrikeAttackAngle");
    p.strikeTargetPrec = F(t, "StrikeTargetPrec");
    p.strikeHomingAngle = F(t, "StrikeHomingAngle");
    p.strikeRepeatTime = F(t, "StrikeRepeatTime");
    p.strikeFireAngle = F(t, "StrikeFireAngle");
    p.strikeFireDist = List<3>(t, "StrikeFireDist");
    p.strikeThrowMul = F(t, "StrikeThrowMul");
    p.strikeSectionDamageChance = F(t, "StrikeSectionDamageChance");
    p.strikeEngineRoomWeight = F(t, "StrikeEngineRoomWeight");
    p.strikeMagazineWeight = F(t, "StrikeMagazineWeight");
    p.strikeFueltankWeight = F(t, "StrikeFueltankWeight");

    p.rocketCheckTime = List<2>(t, "RocketCheckTime");
    p.rocketUse[0] = ReadRocketUse(t.Field("Rocket_SmallPlane"), 0, 1);
    p.rocketUse[1] = ReadRocketUse(t.Field("Rocket_LargePlane"), 1, 1);
    p.rocketUse[2] = ReadRocketUse(t.Field("Rocket_Ship"), 2, 3);
    p.rocketUse[3] = ReadRocketUse(t.Field("Rocket_Landfort"), 5, 1);

    p.dogfightFollowDist = F(t, "DogfightFollowDist");
    p.dogfightBoringTime = F(t, "DogfightBoringTime");
    p.dogfightAvoidTime = F(t, "DogfightAvoidTime");
    p.dogfightTurnAfterChance = F(t, "DogfightTurnAfterChance");
    p.dogfightManeuverChangeTime = F(t, "DogfightManeuverChangeTime");

    p.aimDistortAngle = List<2>(t, "AimDistortAngle");
    p.aimDistortChangeSpeed = F(t, "AimDistortChangeSpeed");
    p.aimDontShootArea = F(t, "AimDontShootArea");
    p.aimShootDistance = F(t, "AimShootDistance");
    p.aimShootTime = List<2>(t, "AimShootTime");
    p.aimShootDelayTime = List<2>(t, "AimShootDelayTime");
    p.aimBulletThrowMul = F(t, "AimBulletThrowMul", 1.0f);
    return p;
}

bool PilotBotParams::IsValid() const {
    // Every member but the rocket counts is a float: a record that is not finite throughout is
    // refused whole, so no command ever divides by or steers for a NaN from the table.
    constexpr size_t kWords = sizeof(PilotBotParams) / sizeof(float);
    static_assert(sizeof(PilotBotParams) == kWords * sizeof(float), "32-bit members only");
    const auto words = std::bit_cast<std::array<float, kWords>>(*this);
    for (size_t i = 0; i < kWords; ++i) {
        const size_t offset = i * sizeof(float);
        bool isCount = false;
        for (size_t r = 0; r < rocketUse.size(); ++r)
            if (offset ==
                offsetof(PilotBotParams, rocketUse) + r * sizeof(PilotRocketUse) + offsetof(PilotRocketUse, numRockets))
                isCount = true;
        if (!isCount && !std::isfinite(words[i])) return false;
    }
    return true;
}
