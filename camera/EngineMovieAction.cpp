#include "camera/EngineMovieAction.h"

#include "camera/EngineMovie.h"
#include "camera/EngineMovieCameraAnimation.h"
#include "camera/EngineMovieHost.h"
#include "world/entity/Entity.h"

#include <cmath>
#include <numbers>
#include <strings.h>

namespace {

std::vector<EngineMovieActionKind>& KindTable() {
    static std::vector<EngineMovieActionKind> table;
    return table;
}

// One row: name, ReferPath, Num1, Num2, Num3, Enum label and choices, Offset (null: not used).
EngineMovieActionKind Row(const char* name, const char* refer, const char* num1, const char* num2, const char* num3,
                          const char* enumLabel, const char* choices, const char* offset) {
    auto text = [](const char* s) { return s ? s : ""; };
    return EngineMovieActionKind{
        name,          text(refer),          refer != nullptr, text(num1),       num1 != nullptr,
        text(num2),    num2 != nullptr,      text(num3),       num3 != nullptr,  text(enumLabel),
        text(choices), enumLabel != nullptr, text(offset),     offset != nullptr};
}

cEngineMovieHost* HostOf(EngineMovie& movie) {
    return movie.Host();
}

// --- One class per kind ---

class SetTargetAction : public EngineMovieAction {
public:
    explicit SetTargetAction(float time) : EngineMovieAction(kActSetTarget, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (!Target) return;
        if (cEngineMovieHost* host = HostOf(movie))
            host->PostCommand(entity, entity.IsType(EntityType::kShip) ? "attackmove" : "settarget", Target);
    }
};

class SetParentAction : public EngineMovieAction {
public:
    explicit SetParentAction(float time) : EngineMovieAction(kActSetParent, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        EngineMovieAnimation* own = movie.FindAnimation(&entity);
        EngineMovieAnimation* parent = Target ? movie.FindAnimation(Target) : nullptr;
        if (!own || !parent || own == parent) return;
        own->BeginAttach(Num1, *parent, Offset(), movie.Time());
    }
};

class EngineFailureAction : public EngineMovieAction {
public:
    explicit EngineFailureAction(float time) : EngineMovieAction(kActEngineFailure, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (!entity.IsType(EntityType::kPlane)) return;
        if (cEngineMovieHost* host = HostOf(movie)) host->NamedEvent(entity, "explosion_delayed");
    }
};

class ForceReleaseAction : public EngineMovieAction {
public:
    explicit ForceReleaseAction(float time) : EngineMovieAction(kActForceRelease, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (!entity.IsType(EntityType::kPlane)) return;
        if (cEngineMovieHost* host = HostOf(movie)) host->ForceRelease(entity);
    }
};

class UnParentAction : public EngineMovieAction {
public:
    explicit UnParentAction(float time) : EngineMovieAction(kActUnParent, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (EngineMovieAnimation* own = movie.FindAnimation(&entity)) own->BeginDetach(Num1, movie.Time());
    }
};

// Depth charges, torpedoes and flak: the host fires the matching devices.
class FireDevicesAction : public EngineMovieAction {
public:
    FireDevicesAction(int32_t kind, float time) : EngineMovieAction(kind, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        // Torpedoes fire from every device whatever the platform number.
        const int32_t platform = Kind == kActForceTorpedo ? 0 : static_cast<int32_t>(Num1);
        if (cEngineMovieHost* host = HostOf(movie)) host->FireDevices(entity, Kind, platform);
    }
};

class SetGunFireAction : public EngineMovieAction {
public:
    explicit SetGunFireAction(float time) : EngineMovieAction(kActSetGunFire, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (!entity.IsType(EntityType::kPlaneSquadron) && !entity.IsType(EntityType::kPlane)) return;
        if (cEngineMovieHost* host = HostOf(movie)) host->SetGunFireMode(entity, EnumIs("OpenFire") ? 1 : -1);
    }
};

class TogglePeriscopeAction : public EngineMovieAction {
public:
    explicit TogglePeriscopeAction(float time) : EngineMovieAction(kActTogglePeriscope, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (!entity.IsType(EntityType::kSubmarine)) return;
        if (cEngineMovieHost* host = HostOf(movie)) host->SetPeriscopeRaised(entity, EnumIs("Out"));
    }
};

// Kinds that fire without an effect of their own (the camera reads the field-of-view ones).
class InertAction : public EngineMovieAction {
public:
    InertAction(int32_t kind, float time) : EngineMovieAction(kind, time) {}
    void Execute(EngineMovie&, SEntity&) override {}
};

class ForceArtilleryTargetAction : public EngineMovieAction {
public:
    explicit ForceArtilleryTargetAction(float time) : EngineMovieAction(kActForceArtilleryTarget, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (cEngineMovieHost* host = HostOf(movie)) host->SetFireTarget(entity, Target);
    }
};

// Enables (clears) or disables (sets) bits of a unit's fire-disabled mask.
class GunFireMaskAction : public EngineMovieAction {
public:
    GunFireMaskAction(int32_t kind, float time) : EngineMovieAction(kind, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (!entity.IsType(EntityType::kVehicle)) return;
        cEngineMovieHost* host = HostOf(movie);
        uint32_t* mask = host ? host->WeaponHoldMask(entity) : nullptr;
        if (!mask) return;
        const bool disable = Kind == kActSetGunFireDisabled;
        if (EnumIs("All")) {
            *mask = disable ? 0xFFu : 0u;
            return;
        }
        static constexpr struct {
            const char* word;
            uint32_t bit;
        } kBits[] = {{"AA_Flak", 1}, {"Artillery", 2}, {"Torpedo", 4}, {"DC", 8}};
        for (const auto& entry : kBits)
            if (EnumIs(entry.word)) {
                *mask = disable ? *mask | entry.bit : *mask & ~entry.bit;
                return;
            }
    }
};

class TargetOnlyAction : public EngineMovieAction {
public:
    explicit TargetOnlyAction(float time) : EngineMovieAction(kActSetGunFireTargetOnly, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (!entity.IsType(EntityType::kVehicle)) return;
        if (cEngineMovieHost* host = HostOf(movie)) host->SetTargetOnly(entity, EnumIs("TargetOnly"));
    }
};

class TurnGunAction : public EngineMovieAction {
public:
    explicit TurnGunAction(float time) : EngineMovieAction(kActTurnGun, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (cEngineMovieHost* host = HostOf(movie)) host->TurnGuns(entity, static_cast<int32_t>(Num1), Num2, Num3);
    }
};

class SetDepthAction : public EngineMovieAction {
public:
    explicit SetDepthAction(float time) : EngineMovieAction(kActSetDepth, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (!entity.IsType(EntityType::kSubmarine)) return;
        static constexpr const char* kLevels[] = {"Surface", "Periscope", "Underwater", "Maxdepth"};
        for (int32_t level = 0; level < 4; ++level)
            if (EnumIs(kLevels[level])) {
                if (cEngineMovieHost* host = HostOf(movie)) host->SetDepthLevel(entity, level);
                return;
            }
    }
};

class BlackOutAction : public EngineMovieAction {
public:
    explicit BlackOutAction(float time) : EngineMovieAction(kActBlackOut, time) {}
    void Execute(EngineMovie& movie, SEntity&) override {
        if (cEngineMovieHost* host = HostOf(movie)) host->Blackout(Num1, Num2);
    }
};

class ParticleEffectAction : public EngineMovieAction {
public:
    explicit ParticleEffectAction(float time) : EngineMovieAction(kActParticleEffect, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        cEngineMovieHost* host = HostOf(movie);
        if (!host) return;
        Stop(movie);
        effect = host->StartEffect(entity, Enum.CStr());
        if (!effect) return;
        // The effect is run ahead by StartTime, in steps of 0.2 s.
        const float ahead = std::isnan(Num1) ? 0.0f : std::fmin(Num1, kMovieEffectMaxRunAhead);
        if (!(ahead > 0.0f)) return;
        const int32_t steps = static_cast<int32_t>(std::ceil(ahead / kMovieEffectStep));
        for (int32_t i = 0; i < steps; ++i)
            host->UpdateEffect(effect, std::fmin(kMovieEffectStep, ahead - static_cast<float>(i) * kMovieEffectStep));
    }
    void Stop(EngineMovie& movie) override {
        if (effect)
            if (cEngineMovieHost* host = HostOf(movie)) host->StopEffect(effect);
        effect = nullptr;
    }

private:
    void* effect = nullptr;
};

class DontMoveAction : public EngineMovieAction {
public:
    explicit DontMoveAction(float time) : EngineMovieAction(kActDontMove, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override { movie.FlagsOf(entity).stay = EnumIs("Stay"); }
};

class SetGearAction : public EngineMovieAction {
public:
    explicit SetGearAction(float time) : EngineMovieAction(kActSetGear, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (!entity.IsType(EntityType::kPlane)) return;
        static constexpr const char* kModes[] = {"Auto", "Down", "Up"};
        for (int32_t mode = 0; mode < 3; ++mode)
            if (EnumIs(kModes[mode])) {
                if (cEngineMovieHost* host = HostOf(movie)) host->SetGearMode(entity, mode);
                return;
            }
    }
};

class CameraShakeAction : public EngineMovieAction {
public:
    explicit CameraShakeAction(float time) : EngineMovieAction(kActCameraShake, time) {}
    void Execute(EngineMovie& movie, SEntity&) override {
        EngineMovieAnimation* found = movie.FindCameraAnimation();
        // A path that names the camera in another case makes a plain animation, which has no shakes.
        if (!found || !found->IsCamera()) return;
        auto& camera = static_cast<EngineMovieCameraAnimation&>(*found);
        const float frequency = Num1 < 0.0f ? 0.0f : Num1;
        const bool both = EnumIs("CameraAndLookAt");
        if (both || EnumIs("CameraPos")) camera.AddShake(ActivateTime, OffsetX, OffsetY, OffsetZ, frequency, true);
        if (both || EnumIs("LookAtPos")) camera.AddShake(ActivateTime, OffsetX, OffsetY, OffsetZ, frequency, false);
    }
};

class BinocularAction : public EngineMovieAction {
public:
    explicit BinocularAction(float time) : EngineMovieAction(kActBinocular, time) {}
    void Execute(EngineMovie& movie, SEntity&) override {
        static constexpr const char* kChoices[] = {"Binocular", "Periscope", "OFF"};
        for (int32_t choice = 0; choice < 3; ++choice)
            if (EnumIs(kChoices[choice])) {
                if (cEngineMovieHost* host = HostOf(movie)) host->SetBinocular(choice);
                return;
            }
    }
};

class TakeOffHackAction : public EngineMovieAction {
public:
    explicit TakeOffHackAction(float time) : EngineMovieAction(kActTakeOffHack, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override { movie.FlagsOf(entity).takeOffAngle = Num1; }
};

class WingTipEffectAction : public EngineMovieAction {
public:
    explicit WingTipEffectAction(float time) : EngineMovieAction(kActWingTipEffect, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (!entity.IsType(EntityType::kPlane)) return;
        if (cEngineMovieHost* host = HostOf(movie)) host->SetWingTipTrail(entity, EnumIs("On"));
    }
};

class MoveToPointAction : public EngineMovieAction {
public:
    explicit MoveToPointAction(float time) : EngineMovieAction(kActMoveToPoint, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (entity.IsType(EntityType::kShip)) movie.FlagsOf(entity).moveToPoint = EnumIs("Enable");
    }
};

class WideBlackBarsAction : public EngineMovieAction {
public:
    explicit WideBlackBarsAction(float time) : EngineMovieAction(kActWideBlackBars, time) {}
    void Execute(EngineMovie& movie, SEntity&) override {
        if (cEngineMovieHost* host = HostOf(movie)) host->SetWideBlackBars(EnumIs("Enable"));
    }
};

class UseCatapultAction : public EngineMovieAction {
public:
    explicit UseCatapultAction(float time) : EngineMovieAction(kActUseCatapult, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (cEngineMovieHost* host = HostOf(movie)) host->PostLaunch(entity, Num1 / 180.0f * std::numbers::pi_v<float>);
    }
};

class HideEntityAction : public EngineMovieAction {
public:
    explicit HideEntityAction(float time) : EngineMovieAction(kActHideEntity, time) {}
    void Execute(EngineMovie& movie, SEntity& entity) override {
        if (entity.IsType(EntityType::kVehicle)) movie.FlagsOf(entity).hidden = EnumIs("Hide");
    }
};

// The kinds that share one effect each get a class of their own.
template <int32_t K, class Base> class KindAction : public Base {
public:
    explicit KindAction(float time) : Base(K, time) {}
};
using ForceDepthChargeAction = KindAction<kActForceDepthCharge, FireDevicesAction>;
using ForceTorpedoAction = KindAction<kActForceTorpedo, FireDevicesAction>;
using ForceAAFlakAction = KindAction<kActForceAAFlak, FireDevicesAction>;
using ForceArtilleryAngleAction = KindAction<kActForceArtilleryAngle, InertAction>;
using FovAction = KindAction<kActFov, InertAction>;
using FovNowAction = KindAction<kActFovNow, InertAction>;
using SetGunFireEnabledAction = KindAction<kActSetGunFireEnabled, GunFireMaskAction>;
using SetGunFireDisabledAction = KindAction<kActSetGunFireDisabled, GunFireMaskAction>;

} // namespace

const std::vector<EngineMovieActionKind>& EngineMovieActionKind::Table() {
    FillTable();
    return KindTable();
}

bool EngineMovieActionKind::FillTable() {
    std::vector<EngineMovieActionKind>& table = KindTable();
    if (!table.empty()) return false;
    const char* n = nullptr;
    const char* kWeapons = "All|AA_Flak|Artillery|Torpedo|DC";
    table = {
        Row("sSetTarget", "Target:", n, n, n, n, n, n),
        Row("cSetParent", "Parent:", "ConvTime:", n, n, n, n, "Offset:"),
        Row("pEngineFailure", n, n, n, n, "Type:", "Destroy|Blown|Kill", n),
        Row("pForceRelease", n, n, n, n, n, n, n),
        Row("", n, n, n, n, n, n, n),
        Row("cUnParent", n, "ConvTime:", n, n, n, n, n),
        Row("sForceDepthCharge", n, "PlatfrmID:", n, n, n, n, n),
        Row("pSetGunFire", n, n, n, n, "On/Off:", "OpenFire|HoldFire", n),
        Row("uTogglePeriscope", n, n, n, n, "In/out:", "Out|In", n),
        Row("sForceArtilleryAngle", n, "V.angle:", "H.angle:", n, n, n, n),
        Row("sForceArtilleryTarget", "Target:", n, n, n, n, n, n),
        Row("uForceTorpedo", n, "PlatfrmID:", n, n, n, n, n),
        Row("aSetGunFireEnabled", n, n, n, n, "Weapon:", kWeapons, n),
        Row("aSetGunFireDisabled", n, n, n, n, "Weapon:", kWeapons, n),
        Row("aSetGunFireTargetOnly", n, n, n, n, "On/Off:", "TargetOnly|AllEnemy", n),
        Row("aTurnGun", n, "GunID:", "H.Angle", "V.Angle", n, n, n),
        Row("uSetDepth", n, n, n, n, "Depth:", "Surface|Periscope|Underwater|Maxdepth", n),
        Row("sForceAAFlak", n, "PlatfrmID:", n, n, n, n, n),
        Row("cFOV", n, "FOV:", n, n, n, n, n),
        Row("cBlackOut", n, "Alpha:", "Time:", n, n, n, n),
        Row("aParticleEffect", n, "StartTime:", n, n, "Name:", "JetEngineBig|RealGiantSmoke|GiantSmoke", "Offset:"),
        Row("aDont_Move", n, n, n, n, "Stay/Go:", "Stay|Move", n),
        Row("cFOV_Now", n, "FOV:", n, n, n, n, n),
        Row("pSetGear", n, n, n, n, "Gear:", "Auto|Down|Up", n),
        Row("cCameraShake", n, "Frequency:", n, n, "ShakeIt:", "CameraPos|LookAtPos|CameraAndLookAt", "Max:"),
        Row("cBinocular", n, n, n, n, "Action:", "Binocular|Periscope|OFF", n),
        Row("pTakeOffHack", n, "Angle:", n, n, n, n, n),
        Row("pWingTipEffect", n, n, n, n, "Effect:", "On|Off", n),
        Row("sMoveToPoint", n, n, n, n, "MoveTP:", "Enable|Disable", n),
        Row("cWideBlackBars", n, n, n, n, "Bar:", "Enable|Disable", n),
        Row("sUseCatapult", n, "Dir:", n, n, n, n, n),
        Row("aHideEntity", n, n, n, n, "H/S:", "Hide|Show", n),
    };
    return true;
}

int32_t EngineMovieActionKind::Find(const char* name) {
    const std::vector<EngineMovieActionKind>& table = Table();
    for (size_t i = 0; i < table.size(); ++i)
        if (strcasecmp(table[i].Name, name ? name : "") == 0) return static_cast<int32_t>(i);
    return -1;
}

bool EngineMovieAction::EnumIs(const char* word) const {
    return Enum.Length() > 0 && strcasecmp(Enum.CStr(), word) == 0;
}

std::unique_ptr<EngineMovieAction> EngineMovieAction::Create(int32_t kind, float time) {
    switch (kind) {
    case kActSetTarget:
        return std::make_unique<SetTargetAction>(time);
    case kActSetParent:
        return std::make_unique<SetParentAction>(time);
    case kActEngineFailure:
        return std::make_unique<EngineFailureAction>(time);
    case kActForceRelease:
        return std::make_unique<ForceReleaseAction>(time);
    case kActUnParent:
        return std::make_unique<UnParentAction>(time);
    case kActForceDepthCharge:
        return std::make_unique<ForceDepthChargeAction>(time);
    case kActForceTorpedo:
        return std::make_unique<ForceTorpedoAction>(time);
    case kActForceAAFlak:
        return std::make_unique<ForceAAFlakAction>(time);
    case kActSetGunFire:
        return std::make_unique<SetGunFireAction>(time);
    case kActTogglePeriscope:
        return std::make_unique<TogglePeriscopeAction>(time);
    case kActForceArtilleryAngle:
        return std::make_unique<ForceArtilleryAngleAction>(time);
    case kActFov:
        return std::make_unique<FovAction>(time);
    case kActFovNow:
        return std::make_unique<FovNowAction>(time);
    case kActForceArtilleryTarget:
        return std::make_unique<ForceArtilleryTargetAction>(time);
    case kActSetGunFireEnabled:
        return std::make_unique<SetGunFireEnabledAction>(time);
    case kActSetGunFireDisabled:
        return std::make_unique<SetGunFireDisabledAction>(time);
    case kActSetGunFireTargetOnly:
        return std::make_unique<TargetOnlyAction>(time);
    case kActTurnGun:
        return std::make_unique<TurnGunAction>(time);
    case kActSetDepth:
        return std::make_unique<SetDepthAction>(time);
    case kActBlackOut:
        return std::make_unique<BlackOutAction>(time);
    case kActParticleEffect:
        return std::make_unique<ParticleEffectAction>(time);
    case kActDontMove:
        return std::make_unique<DontMoveAction>(time);
    case kActSetGear:
        return std::make_unique<SetGearAction>(time);
    case kActCameraShake:
        return std::make_unique<CameraShakeAction>(time);
    case kActBinocular:
        return std::make_unique<BinocularAction>(time);
    case kActTakeOffHack:
        return std::make_unique<TakeOffHackAction>(time);
    case kActWingTipEffect:
        return std::make_unique<WingTipEffectAction>(time);
    case kActMoveToPoint:
        return std::make_unique<MoveToPointAction>(time);
    case kActWideBlackBars:
        return std::make_unique<WideBlackBarsAction>(time);
    case kActUseCatapult:
        return std::make_unique<UseCatapultAction>(time);
    case kActHideEntity:
        return std::make_unique<HideEntityAction>(time);
    default:
        return nullptr;
    }
}
