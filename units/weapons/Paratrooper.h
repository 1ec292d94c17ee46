#pragma once
// A paratrooper in the air and on the ground (type code 49): a bomb-type projectile that a plane's
// mount drops. It falls under its class's drag, opens its chute at a height drawn between the
// soldier tuning's opening heights, steers towards its landing point (pulled onto land once) and
// lands. On land, with its chute closed and another party's command building within that
// building's inferior range, it turns into a soldier figure facing the building, counts for the
// building's capture and wears a hostile building down, until its capture time is over or the
// building is its party's. In the sea or on too steep a slope it goes once its chute has closed.
// The host (and single play) removes it; a client's paratrooper waits for the host's removal.
#include "core/math/Vector3.h"
#include "units/weapons/BombEntity.h"
#include "world/update/StepTicker.h"

#include <array>
#include <cstdint>

class MCommandBuilding;
class MParatrooper;
class SEntityHandleRecord;

class Paratrooper : public MBombEntity {
public:
    static constexpr int32_t kTypeCode = 49;
    // The owner slot that names no player.
    static constexpr int32_t kNoPlayer = 8;
    // The animation groups of the model, in the order the chute goes through them.
    enum Anim : int32_t { kFall = 0, kOpen = 1, kClose = 2 };
    // Steering is off for this long after the drop and reaches full strength a second later.
    static constexpr float kSteerDelay = 2.0f;
    // A steering acceleration closes a third of the way to the landing point per second squared.
    static constexpr float kSteerTime = 3.0f;
    // The landing point is pulled onto land from this far, and this deep plus 3 m per id step.
    static constexpr float kPullReach = 800.0f;
    static constexpr float kPullMargin = 80.0f;

    explicit Paratrooper(int32_t wantedId = 0);
    ~Paratrooper() override;

    const char* GetClassName() const override { return "Paratrooper"; }
    static Paratrooper* FromEntity(SEntity* entity) { return dynamic_cast<Paratrooper*>(entity); }
    const MParatrooper* TrooperClass() const;

    // --- The world step ---
    // First pass: Step (the bomb's move inside it scales the time by the class's).
    void Move(float dt) override { Step(dt); }
    // Third pass: FlightUpdate (the bomb's flight time and impacts do not apply).
    void Advance(float dt) override;
    // Landed: waits for the chute, then leaves a steep slope, looks for a building or stands its
    // time. In the air: the bomb's move, then the sea or the ground below.
    void Step(float dt);
    // Upright, the chute's animation, the building's damage, then Glide with the class's time.
    void FlightUpdate(float dt);
    // Drag, gravity, the one pull of the landing point onto land, and the steering.
    void Glide(float dt);
    // The chute's animation by the elapsed time; the close's end shuts the chute and counts the
    // time closed.
    void UpdateAnimation(float elapsed);
    void UpdateFrame(float frameTime) override { UpdateAnimation(frameTime); }
    // The world matrix's up row (0, 1, 0), made orthonormal keeping it.
    void KeepUpright();

    // --- Landing point and soldier ---
    // Stores the point (y the ground height under it); on a session host tells the observers and
    // takes its carrier's owner slot. A point that is not finite is refused.
    void SetLandingPoint(const cVector3& point);
    const cVector3& LandingPoint() const { return landingPoint; }
    // The late callback after a building was found: registers with it, hides the chute and sets
    // the soldier figure up facing the building.
    void SpawnSoldier();
    SEntity* SoldierFigure() const;
    MCommandBuilding* TargetBuilding() const;

    // --- What the command building's capture reads ---
    float CapturePower() const;
    // The unit that dropped it, or null.
    SEntity* Carrier() const { return part.Owner(); }

    // --- Network and life ---
    // MT_PARATROOPER_LANDINGPOS sets the landing point; the rest the bomb's.
    bool HandleMessage(const MNetEntMsg& message) override;
    // MT_PARATROOPER_CREATE: the bomb's fields and the landing point.
    std::unique_ptr<MBombCreateMsg> MakeCreateMessage() const override;
    void FillCreateMessage(MBombCreateMsg& out) const override;
    void ApplyCreateMessage(const MBombCreateMsg& message) override;
    // The figure goes, the building forgets it, then the bomb's removal.
    void OnRemoved() override;
    // The bomb's lists and the world's paratroopers (49).
    void JoinWorldList() override;
    void LeaveWorldList() override;

    // The margin the landing point is pulled onto land by: 80 + 3 x (id mod 23).
    static float PullMargin(int32_t id) { return kPullMargin + 3.0f * static_cast<float>(id % 23); }
    // p + (f - a) / (b - a) x (q - p), clamped between p and q; p when a equals b.
    static float MapRange(float f, float a, float p, float b, float q);
    // One horizontal velocity component after steering towards the target.
    static float SteerComponent(float v, float offset, float verticalSpeed, float openFraction, float timeActive,
                                float dt);

    float openAltitude = 0.0f;
    float openFraction = 0.0f;
    bool landed = false;
    bool tooSteep = false;
    bool inWater = false;
    float timeClosed = 0.0f;
    bool landingPointAdjusted = false;
    bool soldierPending = false;
    float timeActive = 0.0f;
    int32_t anim = kFall;
    float animTime = 0.0f;
    int32_t ownerPlayer = kNoPlayer;

protected:
    // Names it and looks the chute's groups up in the model's animation table.
    void ActivateKind() override;

private:
    class LateStep : public cStepTicker {
    public:
        explicit LateStep(Paratrooper& trooper) : trooper(trooper) {}
        void Tick(float) override { trooper.SpawnSoldier(); }

    private:
        Paratrooper& trooper;
    };

    bool IsClient() const;
    void SetPosition(const cVector3& position);
    void ShowAnim(int32_t which, float time);
    // The building forgets the paratrooper (once).
    void LeaveBuilding();
    void RemoveFigure();

    cVector3 landingPoint{};
    // The building it found on landing, by id (it may go first); set once.
    uint16_t targetBuildingId = 0;
    bool buildingFound = false;
    bool inBuildingList = false;
    bool inTrooperList = false;
    // The soldier figure, held weakly: the world may delete it first at the scene's end.
    SEntityHandleRecord* figure = nullptr;
    std::array<int32_t, 3> groups{-1, -1, -1};
    std::array<float, 3> lengths{};
    LateStep lateStep{*this};
};
