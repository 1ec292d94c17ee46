#pragma once
// A ship that carries troops to another party's command building: it reserves one of the
// building's landing points, runs aground there, opens its bow ramp, anchors and lands its troops.
// While it lies open it adds its class's landed capture power for its party at the building and
// wears the building down. The host decides the landing target, the opening, the damage and the
// removal; every machine turns the ramp and lands the troops itself.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "units/naval/Ship.h"

#include <cstdint>
#include <vector>

class c3dNode;
class LandingPoint;
class MCommandBuilding;
class MLandingShipClass;
class MLandingShipCreateMsg;
class cScriptValue;

class MLandingShip : public MShip {
public:
    static constexpr int32_t kTypeCode = 12;
    // StartLanding's answers.
    static constexpr int32_t kStarted = 1;
    static constexpr int32_t kNoFreeLandingPoint = -4;
    static constexpr int32_t kNoBuilding = -5;
    static constexpr int32_t kOnlyOwnBuildings = -6;
    static constexpr int32_t kNoneInRange = -7;
    static constexpr int32_t kAlreadyLanding = -8;
    // The landing commander slot that names nobody.
    static constexpr int32_t kNoCommander = 8;

    struct RampPart {
        c3dNode* node = nullptr;
        cMatrix4 baseMatrix;
        float angle = 0.0f;
        float openAngle = -1.5707964f;
    };

    explicit MLandingShip(bool lowRange = true, int32_t wantedId = 0);
    ~MLandingShip() override;

    const MLandingShipClass* LandingClass() const;
    int32_t GetCategory() const override { return 6; }

    // --- Initialisation and save data ---
    // The ship's activation, then the ramp parts and the soldier-box points of the model.
    void Activate() override;
    // Finds the ramp parts "rampa1", "rampa2", ... (up to the first missing number) under the
    // root and the two "soldierbox" points; resets the landing state.
    void InitLandingParts(c3dNode* root);
    // The ship's load, then "_landingship" from a save and the landing target from the scene or
    // the creation message.
    void Load() override;
    void Save(cPropertySink& visitor) const override;
    // Reads "_landingship" as Save wrote it: values that are absent or no numbers keep theirs, the
    // ramp angle is clamped to 0..1, the close timer to its start, and an anchor that is not finite
    // becomes the ship's present place.
    void ReadSaveRecord(const cScriptValue& saved);
    // MT_LANDINGSHIP_CREATE in place of the ship's creation message.
    void AnnounceUnitTo(PlayerRecord* player) override;
    void FillCreateMessage(MLandingShipCreateMsg& message) const;
    // A ship made from MT_LANDINGSHIP_CREATE keeps its landing target for its load.
    void ApplyLandingCreate(const MLandingShipCreateMsg& message);

    // --- The landing sequence ---
    // Reserves the nearest free landing point of the nearest building of another party in
    // landing range and posts MT_LANDINGSHIP_STARTLANDING: kStarted, or why not (-4 .. -8).
    int32_t StartLanding();
    // Free, allowed to land, and a building of another party in range has a free landing point.
    bool CanStartLanding();
    // The landing point (type 29) and building (type 28) of the ids: the landing target, the
    // delay and, but on a session client, the order "land" at the point. Ids naming anything else
    // start nothing.
    void SetLandingTarget(SEntity* point, SEntity* building);
    void OpenAndAnchor();
    void FinishLanding();
    // A free ship that could land but sails an order without a target tells the warning manager,
    // which warns the local player's ship that it lies in landing range.
    void WarnIfIdle();
    // The troops of its landing point withdraw, then the ship dies as any ship.
    void OnDeath() override;
    // The ship's step, then the anchor and the landing step.
    void Step(float dt) override;
    // One landing step at the simulated time now with the ground contact of the last physics step.
    void StepLanding(float dt, float now, bool touchedGround);
    // The removal once the building is the ship's party, and the damage to the building while open.
    void UpdateLanded(float dt);
    // Messages 165 and 166; the rest the ship's.
    bool HandleMessage(const MNetEntMsg& message) override;
    // A rocket class, or a ship whose operational weapons of groups 2, 3, 4 and 6 are at least 8
    // and more than half of them mounts of a class named "Rocket..." (CountsAsRocketShip).
    bool IsRocketShip() const;
    static bool CountsAsRocketShip(int32_t weapons, int32_t rockets) { return weapons >= 8 && rockets * 2 > weapons; }
    float GetLandingDelay() const { return landingDelay; }
    const cVector3& GetSoldierBoxPoint(bool first) const { return first ? soldierBoxPoint1 : soldierBoxPoint2; }
    LandingPoint* GetLandingPoint() const;
    MCommandBuilding* GetCommandBuilding() const;
    // The landing place the ship heads for and its building, as the navigator chose them again
    // (null: none).
    void AssignLandingPoint(LandingPoint* point, MCommandBuilding* building);
    // The capture power this ship adds at its building: the class's landed power while open.
    bool IsOpen() const { return nyitva; }

    bool nyitva = false;
    bool horgony = false;
    bool partraszallas = false;
    bool gyorsPartraszallas = false;
    bool partraszalltunk = false;
    float rampOpenTime = 2.0f;
    std::vector<RampPart> rampParts;
    float rampaElfordulas = 0.0f;
    float lastTalaj = -1e10f;
    float nyitzarTimer = 0.0f;
    float nyitzarTimerStart = 2.0f;
    cVector3 horgonyPont{};
    cMatrix4 horgonyMatrix;
    int32_t spawnPhase = 0;
    int32_t landingCommanderPlayer = 0;
    float landingDelay = 0.0f;
    cVector3 soldierBoxPoint1{};
    cVector3 soldierBoxPoint2{};
    // Set when the landing step removed the ship.
    bool removedAfterLanding = false;

private:
    void TurnRamp();
    void StartTroopLanding();

    uint16_t landingPointId = 0;
    uint16_t commandBuildingId = 0;
    // From MT_LANDINGSHIP_CREATE, for the load.
    uint16_t createPointId = 0;
    uint16_t createBuildingId = 0;
};
