#pragma once
// A torpedo (type code 43). It leaves its tube or its plane like any dropped ordnance and falls
// until it meets the water; an entry too fast or from too high breaks it up. In the water it runs
// at its swim depth: a spring pulls it to that depth (and the waves a little towards the surface),
// it turns towards its commanded heading at its class's turn rate, its motor drives it against the
// water's drag to the class's travel speed, and a homing class picks the nearest submarine its
// party knows of once a second and steers for it. It trails bubbles from the model's "bubor"
// point and ends on a hit or when its flight time is over.
#include "units/weapons/BombEntity.h"

#include <array>
#include <cstdint>

class MBulletGenParam;
class MNetEntMsg;
class MTorpedo;
class MTorpedoCreateMsg;
class c3dNode;
class cScriptValue;
class cWaterEnvironment;

class MTorpedoEntity : public MBombEntity {
public:
    // Running height below the surface until the class or a script sets it.
    static constexpr float kDefaultSwimDepth = -2.5f;
    // The propeller turns 1500 degrees a second.
    static constexpr float kPropellerRate = 26.17994f;
    // The heading that is none: the torpedo takes the one it has when it enters the water.
    static constexpr float kNoHeading = 10000.0f;
    // The run's constants: the motor's share of the travel speed and the drag along the axis (the
    // two make the travel speed the top speed), the drag across it, the depth spring and the
    // waves' pull.
    static constexpr float kAccelShare = 0.5999994f;
    static constexpr float kDragFront = 0.5999994f;
    static constexpr float kDragSide = 3.0000007f;
    static constexpr float kDepthSmoothRate = 15.0f;
    static constexpr float kWaveRate = 15.0f;
    // The vertical speed in the water stays within this.
    static constexpr float kMaxVerticalSpeed = 5.0f;
    // How fast the nose levels out in the water (per second).
    static constexpr float kLevelRate = 3.0f;
    static constexpr float kRetargetPeriod = 1.0f;
    static constexpr int32_t kSubmarineType = 8;

    explicit MTorpedoEntity(int32_t wantedId = 0);
    ~MTorpedoEntity() override;

    const char* GetClassName() const override { return "Torpedo"; }
    static MTorpedoEntity* FromEntity(SEntity* entity) { return dynamic_cast<MTorpedoEntity*>(entity); }

    // A new torpedo of the class for the party in the game's world (null when there is none) at
    // the position, along the direction (a unit vector) at the class's V0. The tube's parameter
    // gives its heading, swim depth and target; without one it has no heading and no target.
    static MTorpedoEntity* Create(MTorpedo& torpedoClass, int32_t netId, int32_t party, const cVector3& position,
                                  const cVector3& direction, const MBulletGenParam* genParam);
    // The run values take their defaults (the motor from the class's travel speed); the spawn
    // point is the present position, and the bubbles' start point the class's. Part of the second
    // phase, which then reads a saved "_torpedo".
    void InitModel();
    const MTorpedo* TorpedoClass() const;

    // --- The run ---
    // The torpedo meets the water. Within the class's limits (speed at most MaxWaterHitVel, sink
    // at most the speed of a fall from MaxFall) it goes under (with withSplash the class's splash
    // at the surface); beyond them, when the class has a water-hit effect, the effect plays on the
    // surface and the torpedo breaks up (a client's runs on: its host decides). A torpedo without
    // a heading takes the one it has.
    void OnWaterEntry(bool withSplash);
    void OnWaterHit() override { OnWaterEntry(true); }
    // One world step in the water: the nose levels out, Steer, then the drags and the motor
    // change the velocity (along the axis and across it), and the torpedo moves on by it from
    // where the last step left it.
    void MoveInWater(float dt);
    // Homing, depth keeping and heading keeping for dt.
    void Steer(float dt);
    // The homing target's choice: the nearest submarine of the owner's party's recon list that is
    // not of the owner's own party; null for none.
    SEntity* ChooseHomingTarget() const;
    // The bubble trail follows the torpedo while it is in the water.
    void UpdateBubbles(float dt);
    // The target handed over by the tube.
    void SetOrderedTarget(SEntity* entity);
    SEntity* OrderedTarget() const { return GetTarget(); }
    SEntity* HomingTarget() const;
    // The heading of the forward axis (radians from +z towards +x).
    float ForwardHeading() const;
    // The water height below the torpedo.
    float WaterHeight() const;
    // The tests' water (null: the game's).
    void SetWater(const cWaterEnvironment* environment) { water = environment; }

    // --- The step ---
    // The bomb's advance; a strike is logged with what it struck.
    void Advance(float dt) override;
    // Places the bubbles and turns the propeller.
    void UpdateFrame(float frameTime) override;

    // The bomb's state, then the world's torpedo list (43), which the ships' navigators and weapon
    // queries walk from their step jobs. Joining here, in the serial initialisation that every new
    // entity passes through, never while those jobs run: the tube fires from one of them.
    void Load() override;
    bool InTorpedoList() const { return inTorpedoList; }
    // The bomb's lists, and the torpedo list when joined (removals and deletion run serially).
    void LeaveWorldList() override;

    // The bomb's tables, then "_torpedo".
    void Save(cPropertySink& visitor) const override;
    // Reads a "_torpedo" table as Save wrote it; absent values keep theirs.
    void ReadTorpedoRecord(const cScriptValue& record);

    // The torpedo's creation message (MT_TORPEDO_CREATE).
    std::unique_ptr<MBombCreateMsg> MakeCreateMessage() const override;
    // The bomb's fields and, in a torpedo's message, the run: heading, swim depth and the target's
    // net id (0 without one).
    void FillCreateMessage(MBombCreateMsg& out) const override;
    // The bomb's state and, from a torpedo's message, the run of the creating machine's torpedo.
    void ApplyCreateMessage(const MBombCreateMsg& message) override;
    void ApplyTorpedoMessage(const MTorpedoCreateMsg& message);
    // The entity of the stored target net id; none for 0.
    SEntity* GetTarget() const;
    void SetTargetNetId(uint16_t id) { targetNetId = id; }
    uint16_t TargetNetId() const { return targetNetId; }

    // The surface an impact shows: 2 deep (below twice the running depth), else the projectile's.
    int32_t ImpactSurface() const override;
    // The trail node's opacity follows whether the trail is shown.
    void ShowTrail(bool on);
    // Turns the propeller node about its axis.
    void TurnPropeller(float dt);
    void SetNodes(c3dNode* trail, c3dNode* propeller) {
        trailNode = trail;
        propellerNode = propeller;
    }
    // The torpedo class's hit box: the point lies inside the cube of half-size v about the origin.
    static bool InsideCube(const cVector3& point, float v);

    float heading = kNoHeading;
    float accel = 0.0f;
    float dragfront = kDragFront;
    float dragside = kDragSide;
    float swimdepth = kDefaultSwimDepth;
    float depthsmoothrate = kDepthSmoothRate;
    float waverate = kWaveRate;
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    bool trailShown = false;
    // Drawn in [-1, 0] when the torpedo is made: the first retarget waits for it, so torpedoes
    // fired together do not all retarget in the same step.
    float randomFactor = 0.0f;
    float propellerAngle = 0.0f;
    float timeSinceLaunch = 0.0f;
    cVector3 spawnPosition;
    float retargetPeriod = kRetargetPeriod;
    float retargetTimer = 0.0f;
    // How many times the homing target was chosen (the tests count the period by it).
    int32_t retargets = 0;
    cVector3 bubblePoint;
    float bubbleTime = 0.0f;
    // The share of its effects' strength while it is not yet in the water.
    float effectScale = 1.0f;

protected:
    // The run (MoveInWater) from the stored position.
    void MoveUnderWater(float t) override { MoveInWater(t); }
    // InitModel, then a saved "_torpedo".
    void ActivateKind() override;

private:
    bool inTorpedoList = false;
    uint16_t targetNetId = 0;
    uint16_t homingNetId = 0;
    const cWaterEnvironment* water = nullptr;
    c3dNode* trailNode = nullptr;
    c3dNode* propellerNode = nullptr;
};
