#pragma once
// The hand on a ship's (or submarine's) torpedo launcher: five times a second it decides whether
// to launch. It solves where the target ship will be when a torpedo at its water speed reaches it,
// shifts that point along the target's course by the owner's torpedo deviation (successive
// torpedoes fan out), turns the tube to the nearest angle it may fire at, and launches when the
// tube is within 1 degree of it, no ship of its own party would cross the track, the track is open
// water and the owner does not hold its torpedoes.
#include "core/math/Vector3.h"
#include "units/Bot.h"

class MGun;
class MVehicle;
class cPropertySink;
class cPropertyVisitor;
struct TorpedoBotParams;

class MTorpedoBot : public MBot {
public:
    static constexpr float kThinkPeriod = 0.2f;
    // The size of a target that gives none.
    static constexpr float kDefaultSize = 100.0f;
    // The tube fires within this of its angle (1 degree), at angles within kMaxTubeTurn of the aim.
    static constexpr float kTubeSettle = 0.0174533f;
    static constexpr float kMaxTubeTurn = 0.785398f;
    // Own ships within this (squared) of the tube are checked against the track.
    static constexpr float kOwnShipRadius2 = 4000000.0f;
    // The track and a ship's axis are tested over this length each way.
    static constexpr float kTrackLength = 1000.0f;
    // A ship this near the crossing, plus the share of the crossing's distance, is in the way.
    static constexpr float kClearanceBase = 200.0f;
    static constexpr float kClearanceShare = 0.3f;
    // The depth key of the AI map's layer for torpedo tracks.
    static constexpr int32_t kTrackDepth = 5;

    explicit MTorpedoBot(const MBotClass* botClass) : MBot(botClass) {}
    void AttachToGun(MGun* host);

    void Update(float dt) override;
    bool CanTarget(SEntity* entity) override;
    void ClearTarget() override;
    void SetTargetEntity(SEntity* entity) override;
    void SetIsFireTarget(bool value) override;
    float GetAccuracy() const override;
    float GetBulletThrowMul() const override;
    const char* GetDebugName() const override { return "MTorpedoBot"; }
    const TorpedoBotParams& Params() const;

    void UpdateFireDistance();
    float GetFireDistance(float size, bool fireTarget) const;

    // The time t >= 0 at which a torpedo of speed s from G meets a target at T moving at v: the
    // root of a t^2 - b t + c = 0 with a = |v|^2 - s^2, b = v.(G - T), c = |G - T|^2. (The linear
    // coefficient is -b, not -2b: the launch tables were tuned with it.) False without one.
    static bool SolveInterceptTime(const cVector3& G, const cVector3& T, float s, const cVector3& v, float& t);
    static bool SolveTorpedoIntercept(const cVector3& G, const cVector3& T, float s, const cVector3& v,
                                      cVector3& point);
    // Whether an own ship at S heading along f (x, z) and moving at velocity will be too near the
    // track from G along u (a horizontal unit vector) when a torpedo of speed s gets there.
    static bool ShipBlocksTrack(const cVector3& G, const cVector3& u, float s, const cVector3& S, const cVector3& f,
                                const cVector3& velocity);

    void Save(cPropertySink& writer) const override;
    void Load(cPropertyVisitor& reader) override;

    MGun* gun = nullptr;
    float thinkTimeLeft = 0.0f;
    float targetAngle = 0.0f;
    MVehicle* submarineHost = nullptr;
    float fireDistance = 10000.0f;
    bool isFireTarget = false;
    // The heading of the last launch request (tests read it).
    float lastLaunchHeading = 0.0f;

private:
    void Decide();
    bool OwnShipInTheWay(MVehicle* owner, const cVector3& G, const cVector3& u, float s) const;
};
