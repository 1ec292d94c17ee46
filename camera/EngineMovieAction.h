#pragma once
// The timed actions of a cut-scene animation and the table of their 32 kinds. The kind table says
// which of the optional fields an action of a kind carries (the reader and the writer go by it);
// each kind but the empty placeholder 4 has its own class, whose Execute is what the action does
// to the entity of its animation when the cut-scene clock passes its time.
#include "camera/EngineMoviePoint.h"
#include "core/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class EngineMovie;
class SEntity;

struct EngineMovieActionKind {
    const char* Name;
    const char* ReferPathLabel;
    bool ReferPathUsed;
    const char* Num1Label;
    bool Num1Used;
    const char* Num2Label;
    bool Num2Used;
    const char* Num3Label;
    bool Num3Used;
    const char* EnumLabel;
    const char* EnumChoices;
    bool EnumUsed;
    const char* OffsetLabel;
    bool OffsetUsed;

    static constexpr int32_t kCount = 32;
    // The empty placeholder: no action of it is ever made.
    static constexpr int32_t kPlaceholder = 4;

    // The program-wide table, filled by the first cut-scene made (FillTable) and kept to the end.
    static const std::vector<EngineMovieActionKind>& Table();
    // Appends the 32 kinds when the table is empty; false when it was filled already.
    static bool FillTable();
    // The kind whose name equals name without regard to case (all 32 are compared, so the empty
    // name of kind 4 matches an empty text), or -1.
    static int32_t Find(const char* name);
};

// The kinds by number.
enum EngineMovieActionKindId : int32_t {
    kActSetTarget = 0,
    kActSetParent = 1,
    kActEngineFailure = 2,
    kActForceRelease = 3,
    kActUnParent = 5,
    kActForceDepthCharge = 6,
    kActSetGunFire = 7,
    kActTogglePeriscope = 8,
    kActForceArtilleryAngle = 9,
    kActForceArtilleryTarget = 10,
    kActForceTorpedo = 11,
    kActSetGunFireEnabled = 12,
    kActSetGunFireDisabled = 13,
    kActSetGunFireTargetOnly = 14,
    kActTurnGun = 15,
    kActSetDepth = 16,
    kActForceAAFlak = 17,
    kActFov = 18,
    kActBlackOut = 19,
    kActParticleEffect = 20,
    kActDontMove = 21,
    kActFovNow = 22,
    kActSetGear = 23,
    kActCameraShake = 24,
    kActBinocular = 25,
    kActTakeOffHack = 26,
    kActWingTipEffect = 27,
    kActMoveToPoint = 28,
    kActWideBlackBars = 29,
    kActUseCatapult = 30,
    kActHideEntity = 31,
};

class EngineMovieAction : public EngineMovieTimedElement {
public:
    EngineMovieAction(int32_t kind, float time) : EngineMovieTimedElement(time), Kind(kind) {}
    virtual ~EngineMovieAction() = default;
    EngineMovieAction(const EngineMovieAction&) = delete;
    EngineMovieAction& operator=(const EngineMovieAction&) = delete;

    // What the kind does to the entity of its animation, within the cut-scene that plays it.
    virtual void Execute(EngineMovie& movie, SEntity& entity) = 0;
    virtual void Stop(EngineMovie& movie) {}

    const EngineMovieActionKind& KindInfo() const { return EngineMovieActionKind::Table()[static_cast<size_t>(Kind)]; }
    // Enum equals word without regard to case (an empty Enum equals no word).
    bool EnumIs(const char* word) const;
    cVector3 Offset() const { return {OffsetX, OffsetY, OffsetZ}; }

    // The action of kind (0 to 31 but 4) with its time, or null for a kind that has no class.
    static std::unique_ptr<EngineMovieAction> Create(int32_t kind, float time);

    int32_t Kind;
    // The entity ReferPath names; resolved with the animation's entity.
    SEntity* Target = nullptr;
    cString ReferPath;
    float Num1 = 0.0f;
    float Num2 = 0.0f;
    float Num3 = 0.0f;
    cString Enum;
    float OffsetX = 0.0f;
    float OffsetZ = 0.0f;
    float OffsetY = 0.0f;
};

// aParticleEffect runs its effect ahead by StartTime seconds in steps of this length; the run-ahead
// is capped (an endless StartTime would never end) and a StartTime that is not a number runs none.
constexpr float kMovieEffectStep = 0.2f;
constexpr float kMovieEffectMaxRunAhead = 60.0f;
