#pragma once
// The scene entity of one aircraft (type code 15 and the kinds in units/air/PlaneKinds.h): its
// control inputs and latched controls, its flight model (MPlaneDynamics) and state on the ground,
// deck, water or in the air, its failures, its rotor manager with engines and sounds, its part
// animations and control surfaces, and its pilot (whose awareness of the units round the plane,
// MPlaneAwareness, steps with it). A plane is made by its class (MPlaneClass::
// CreateInstance), reads its creation record when it enters the world, and is advanced once per
// world step by Step.
#include "units/Vehicle.h"
#include "units/air/PlaneControlEstimator.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneWorldWater.h"
#include "units/air/TargetPassCounter.h"
#include "world/update/PriorityList.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

struct MapBounds;
struct ProjectileScene;

class AirBaseRunway;
class RepairZoneArea;
class CPropTree;
class MBombEntity;
class MBombPlatformEntity;
class MBulletClass;
class MCockpitCamera;
class MDamageSmoke;
class PlaneWanderer;
class MPartAnims;
class MPilotBot;
class MPlaneClass;
struct sPlaneDeathModeChances;
class MRotorManager;
class MUnitHelperBot;
class MPlaneSyncMsg;
class MPlaneSyncAckMsg;
struct PlaneSyncPeer;
class PlaneSyncRecords;
class cEffect;
class MPlaneCreateMsg;
class MPlaneControlFactorMsg;
struct PlaneSyncValues;

// A pilot's control wishes, as the HUD or the pilot bot deliver them.
struct PlaneNetControlRecord {
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    float power = 1.0f;
    float airBrake = 0.0f;
    bool turboButton = false;
    bool turboInput = false;
    bool gunFire = false;
};

// An axis value as a network byte carries it: q = int(v x 127 + 128.5); 1 from 255 up, -1 at 1 and
// below, else (q - 128) / 127.
float QuantizePlaneControl(float value);

class MPlane : public MVehicle {
public:
    // The collision probes and contrail points a plane takes from its class.
    static constexpr size_t kMaxCollisionParts = 20;
    static constexpr size_t kContrailSlots = 4;
    static constexpr int32_t kKamikazeTypeCode = 23;

    explicit MPlane(bool lowRange = true, int32_t wantedId = 0);
    ~MPlane() override;

    // 0, 1, 2, 4, 5, 15 and the entity's own type code.
    bool IsType(int32_t code) const override;
    const char* GetClassName() const override { return "MPlane"; }

    // The plane of the entity, or null when it is none.
    static MPlane* FromEntity(SEntity* entity) {
        return entity && entity->IsType(EntityType::kPlane) ? dynamic_cast<MPlane*>(entity) : nullptr;
    }

    // Attaches the class (counted) and hands it to the flight model.
    void AttachClass(MPlaneClass* planeClass);
    MPlaneClass* Class() const { return planeClass; }
    // The unit category: the kinds answer their constant, a plain plane its field.
    virtual int32_t CategoryAnswer() const { return category; }
    void SetCategory(int32_t value) { category = value; }
    uint8_t SequenceNumber() const { return sequenceNumber; }
    // The number the next constructed plane takes: a squadron leader whose own number matches it
    // sends its full syncs more often.
    static uint8_t CurrentSequencePhase();

    // --- Initialisation ---
    // The vehicle's phase, then the plane's own set-up (flight model, parts, rotor manager).
    void Activate() override;
    // The vehicle's phase, then the creation record: the scene's properties.
    void Load() override;
    // The plane's set-up of the second phase; also run by tests that build a plane by hand.
    void InitPlane();
    // Reads the scene properties: "ShipYardLaunch", "Velocity" (km/h), "VelocitySI", "Vel3D",
    // "State", "SubType"; then makes the bots unless this machine is a client.
    void ReadCreationProperties(const CPropTree* properties);
    // In a session a plane of a player (owner slot 0-7) wears that player's emblem for its side:
    // the texture goes on the model's decal material. Nothing in single play or without a name.
    void ApplyNoseArt();

    // --- Controls ---
    void SetControlRecord(const PlaneNetControlRecord& record);
    // Turns a pending record into the control inputs (see the flight notes in Plane.cpp).
    void ApplyControlRecord();
    // The inputs become the controls the flight model reads this step.
    void LatchControls();
    void SetPlayerControllable(bool on);
    bool IsPlayerControllable() const { return playerControllable; }
    // A player may take the controls: the plane is controllable and no launch runs, its wings are
    // spread (or do not fold), it is lifting, flying, in the water or on a runway it has not
    // landed on, and it is not dead meat.
    bool IsReadyForPlayer() const;
    // 1 lowers the gear, 2 raises it; with force the gear jumps there without animation.
    void SetGears(int32_t command, bool force);
    // Feeds an observed placement to the control estimator (an externally driven plane).
    void ObserveTransform(const cVector3& position, const cVector3& forward, const cVector3& up, float time);
    // A cut-scene places the plane sample by sample: the placement is taken as any entity takes
    // it, and its axes (made orthonormal) with the sample's time go to the control estimator, so
    // the rudder, elevator, ailerons and propeller move with the motion.
    void SetLocalFrame(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy, float uz,
                       float time) override;

    // --- States ---
    // Single play and host change the state for every machine; a client changes only among the
    // flight states at once. Returns the old state when nothing is done, else 0.
    int32_t RequestState(int32_t newState, bool force);
    // False when the plane already is in the state.
    bool SetStateLocal(int32_t newState);
    void ApplyStateEffects(bool init);
    // The raw setter of creation and restore: clears the landing values and applies with init.
    void SetStateRaw(int32_t newState);
    int32_t State() const { return flight.planestate; }
    // The air base's request for the runway: 5 to roll along its path, else 4.
    void RequestRunwayState(bool onPath) {
        RequestState(onPath ? PlaneState::kRunwayOnPath : PlaneState::kRunway, false);
    }
    void ClearLanded() { flight.planelanded = false; }
    // The base's requests to lock the plane to its deck position (2) and to take it inside (1):
    // single play and the host post the change for every machine; a client waits for it.
    void RequestLock();
    void RequestInside();
    // Between the runway's two ground states, on the plane's own machine: onto the runway path
    // (from state 4 only; a kamikaze plane leaving its own party's base reports the launch to the
    // scoring, code 1) and off it again (from state 5 only).
    void StartRunwayPath();
    void EndRunwayPath();
    // Inside the hangar (states 0 and 1) the plane's tree sleeps and its model is hidden; in any
    // other state it is awake and fully shown. Nothing without a model.
    void UpdateActivation();
    // A squadron made in the air places its planes, then starts each: lifting planes wait with no
    // speed; a floatplane placed low floats on the water; every other plane flies at travel speed.
    void StartAirborne();
    bool IsDeployed() const;
    bool IsInMotionState() const { return flight.planestate >= 4 && flight.planestate <= 7; }
    bool IsOutOfBase() const { return IsInMotionState(); }

    // --- The world step ---
    // Pilot, controls, engines, flight model by state, transform step, attitude and parts: the
    // controls' part, then the motion's.
    void Step(float dt);
    // The pilot: reads the other units and fills the plane's own control record.
    void StepControls(float dt);
    // Controls, engines, flight model by state, transform step, attitude and parts: moves the
    // plane.
    void StepMotion(float dt);

    // --- Answers ---
    void GetVelocity(cVector3& out) override { out = dynamics->V; }
    float GetSpeed() override { return dynamics->speed; }
    float GetYaw() override { return heading; }
    bool AcceptsParentKill(SEntity* killedParent) override;
    // The lists every plane joins (2, 4, 5, 15), then its own kind's list.
    void JoinWorldList() override;
    void LeaveWorldList() override;
    c3dNode* ModelRoot() const { return modelRoot; }
    bool IsMoving() const { return dynamics->speed > 3.0f; }
    // 0 none, 1 near the stall, 2 stalling (flying planes only).
    int32_t GetStallWarning() const;
    float GetLandingCircleRadius() const;
    bool IsDead() const { return flight.dead; }

    // --- Failures, control factors and dying (PlaneFailures.cpp) ---
    // Posts the failure message of the name (any case) so that every machine strikes it; a plane
    // standing still, parked or in a hangar explodes at once. args: the script arguments after the
    // name ("enginefire" reads the engine index from the second). Always true.
    bool SetFailure(const char* name, const int32_t* engineArg = nullptr);
    // "powerlost" and "spinning" answer their flag; "enginefire" answers false; others false.
    bool GetFailure(const char* name, int32_t index, bool& out) const;
    // Planes clear no failure.
    bool ClearFailure(const char* name) { return false; }
    // "roll", "pitch" and "power" (engine index 0..NumEngines-1); false for anything else.
    bool SetFailureFactor(const char* name, int32_t index, float value);
    bool GetFailureFactor(const char* name, int32_t index, float& out) const;
    bool SetControlFactor(const char* name, int32_t index, float value) override {
        return SetFailureFactor(name, index, value);
    }
    bool GetControlFactor(const char* name, int32_t index, float& value) const override {
        return GetFailureFactor(name, index, value);
    }
    // The failure messages' reaction on every machine.
    void OnFailureMessage(const MNetEntMsg& message);
    // A damage report: the source entity (may be null), the hit side code (-1 none: 0 left, 1
    // right) and the damage, which the vehicle then takes.
    bool OnDamaged(SEntity* source, int32_t hitSide, float damage);
    // What a damage report tells the plane before the damage: out of formation, rammed when the
    // source is a vehicle, and the side code of the hit (-1 keeps the last).
    void NoteDamageReport(SEntity* source, int32_t hitSide);
    // The failure a plane dies by for the draw r in [0, 1): a rammed plane explodes; a hit on a
    // side may spin it; else the chances in their order, the rest a delayed explosion.
    static const char* ChooseDeathMode(const sPlaneDeathModeChances& chances, bool rammed, int32_t hitSide, float r);
    // Spent hit points choose the death mode from PlaneGlobals.DeathModeChances.
    void OnHPChanged() override;
    void OnKilled() override;
    // Out of the world: no longer in formation, and the pilot and the weapon director go with it,
    // so nothing steers or aims for a plane that is gone.
    void OnRemoved() override;
    void ResetDamage();
    // Advances the dead time, engine fire and delayed explosion; forces a doomed plane's controls.
    void DeadStep(float dt);
    // A broken-off model part falls away as a falling plane part.
    bool DetachPart(c3dNode* node);
    // The model's parts as a new plane shows them: the inner cockpit hidden, the outer one shown
    // and the broken-wing meshes invisible where they stand. Once per model.
    void PrepareModelParts();
    // A wing breaks off (right or left): its aileron and wing nodes are hidden with a burst at the
    // wing, the broken-wing meshes fall away and the model keeps only its damage parts.
    void BreakWing(bool right);
    // Hides every direct child of the model root that is not a damage part.
    void KeepDamageParts();
    // The inner cockpit "belsocockpit" of the model, none without one.
    c3dNode* GetCockpitNode() const override;
    // --- The cockpit view (PlaneModelParts.cpp) ---
    // Flown from inside: the inner cockpit goes to the renderer's cockpit view, which draws it in
    // a pass of its own, and the outer one is hidden. Nothing happens unless the model has both
    // cockpit nodes and the renderer its cockpit view.
    void EnterCockpitView() override;
    // Back outside: the inner cockpit hidden, the outer shown, the view given no model. The head
    // matrices return to identity either way.
    void LeaveCockpitView() override;
    // Each frame while the cockpit is shown and the plane is the player's: the head's rotation by
    // the look-around angles (yaw about y, then pitch about x) and its inverse.
    void UpdateCockpitView();
    bool IsCockpitShown() const { return cockpitShown; }
    // The look-around angles of the pilot's head, radians.
    float headYaw = 0.0f;
    float headPitch = 0.0f;
    cMatrix4 cockpitHeadMatrix;
    cMatrix4 cockpitHeadInverse;
    // The class's "ExplosionEfx" at the plane, let go to play out.
    void StartExplosionEffect();
    // The direct application of "spinning" (scripts' SetDeadMeat): unless the plane spins already,
    // it starts a spin to a side drawn with even odds. Other names change nothing.
    void ApplyFailure(const char* name);
    bool IsSpinning() const { return failures[0]; }
    // -1 spins to the left, 1 to the right, 0 while the plane does not spin.
    int32_t SpinDirection() const { return failures[0] ? (failures[1] ? 1 : -1) : 0; }
    bool IsDestroyed() const { return destroyed; }
    // The failure handler's mark: no failure yet, now dead meat; draws the engine-fire delay, leaves
    // the squadron and drops the bots.
    void BecomeDeadMeat();

    // --- Messages and state transitions (PlaneMessages.cpp) ---
    bool HandleMessage(const MNetEntMsg& message) override;
    cPriorityList* GetUpdateCallback() override { return &updateNode; }
    void EnterInside();
    // MT_PLANE_DISAPPEAR: inside, and its squadron takes it into the base.
    void OnDisappearMessage(SEntity* base);
    void EnterLocked();
    void EnterRunway(bool onPath);
    void RefreshRunwayState();
    void OnLanded();
    void EnterWater();
    void EnterFlight();
    void OnTakeoffMessage(bool push);
    void OnTouchdownMessage();
    void OnHitAsOrdnance(int32_t kind, const cVector3& a, const cVector3& b);
    void SetStateFromHost(int32_t state, bool landed);
    // --- Standing on a base ---
    // Puts the plane under the base entity where it stands: from here on its local matrix is its
    // place relative to the base and its velocity the one over the base, so a carrier under way
    // carries it along (the flight model still works in world axes, see Step).
    void AttachToBase(SEntity* base);
    // Takes the plane off its base into the world where it stands now, its velocity the one over
    // the base plus the base's own. Nothing without a parent.
    void DetachFromBase();
    // The local matrix that puts the plane at the world matrix under its parent (the world matrix
    // itself without one).
    void PlaceInWorld(const cMatrix4& world);
    // The velocity the plane shares with its parent (none without one).
    cVector3 ParentVelocity() const;
    void SetLaunchTimer(bool flag) { launchTimer = flag ? 5.0f : -1.0f; }
    // The squadron's record of the player's last order (id: the ordering player, time: the world
    // time of the order). A client hands it to the host (MT_PLANE_PCMDLASTTIME); elsewhere a plane
    // of a squadron keeps it unless it is the time it holds already, and a leader hands it on to
    // every other plane of its squadron. A plane without a squadron keeps nothing.
    void SetCommandTime(int32_t id, float time);
    float commandTime = 0.0f;
    int32_t commandId = -1;
    // A launch of the plane's weapons: a squadron leader that no player flies and that holds a
    // player's order reports the time from the order to the launch to the scoring (the ordering
    // player's command time) and forgets the order.
    void ReportCommandTime(float now);
    // Posts MT_PLANE_CHANGE_STATE {state, newState} to every machine.
    void PostChangeState(int32_t newState);

    // --- The shooting list (units/air/PlaneShootingList.h) ---
    // A member exactly while shootingListIn is set; a plane leaves it when it goes.
    void AddToShootingList();
    void RemoveFromShootingList();

    // --- Save (PlaneSave.cpp) ---
    // The vehicle's tables, then "_plane".
    void Save(cPropertySink& visitor) const override;
    // Reads a "_plane" table as Save wrote it (the plane's sub-objects exist).
    void ReadSaveRecord(const cScriptValue& record);
    int32_t originalEquipmentIndex = 0;
    // The plane is in the world's list of shooting units.
    bool shootingListIn = false;
    // The pilot's wish for the bay doors: 0 shut, 1 no preference, 2 open.
    int32_t aiBayDoorState = 1;
    bool bayDoorTrgState = false;

    // --- Creation on another machine (PlaneCreate.cpp) ---
    void FillCreateMessage(MPlaneCreateMsg& out);
    // Fills MT_PLANE_CREATE for a peer; true when MT_PLANE_CONTROLFACTOR must follow it (the roll,
    // pitch or power factor is not 1), which it then fills too.
    bool SendCreate(MPlaneCreateMsg& create, MPlaneControlFactorMsg& factors);
    // --- Replication (host) ---
    // MT_PLANE_CREATE (with the unit's common fields and name) to the player, and
    // MT_PLANE_CONTROLFACTOR when SendCreate fills it.
    void AnnounceUnitTo(PlayerRecord* player) override;
    // Only in the motion states 4 to 7: due by the plane table (0, 1), (400, 3), (800, 6),
    // (1200, 10), (1600, 15), (3000, 20), (beyond, 35), every step for a player that controls one
    // of its roles.
    void ComputeUnitSync(MNetObserver& observer) override;
    // MT_PLANE_SYNC through the observer's delta record (kept in its sync buffer).
    void SendUnitSync(MNetObserver& observer, int32_t segment) override;
    int32_t UnitSyncSlot() const override { return Id() % 12; }
    // The receiving machine's set-up of a plane its creation message made: equipment, squadron
    // place (0..4 only), the plane's own set-up, launch, velocity, category, state and key.
    void ApplyCreateMessage(const MPlaneCreateMsg& message);
    // The vehicle's key value handed over with the creation, -1 for none.
    int32_t vehicleKey = -1;

    // --- Network sync (PlaneSync.cpp) ---
    // The level class of a peer's sync level: 0 up to 1, 1 for 2..3, 2 for 4..5, 3 from 6.
    static uint32_t SyncLevelClass(int32_t level);
    // Fills the sync for the peer at the level (0 finest) in world step now; owned: the peer's
    // player owns this plane (states 4..7 only).
    void BuildSyncMessage(PlaneSyncPeer& peer, int32_t level, bool force, bool owned, int32_t now,
                          MPlaneSyncMsg& out) const;
    // Builds the sync for the peer unless nothing needs to travel (level 0 to the owning peer once
    // its countdowns ran out in steady flight). False when nothing is to be sent.
    bool SendSync(PlaneSyncPeer& peer, int32_t level, bool force, bool peerOwns, int32_t now, MPlaneSyncMsg& out);
    // The client's report of its own plane to the host: level 0, every value.
    void SendSyncToServer(PlaneSyncPeer& server, int32_t now, MPlaneSyncMsg& out);
    // The acknowledgement of the syncs applied since the last one; false when there were none.
    static bool SendSyncAcks(MPlaneSyncAckMsg& out);
    // The received message with its absent values from the connection's record (or, for a message
    // without motion, from this plane); the present ones are stored in the record.
    PlaneSyncValues FillSyncFromRecord(const MPlaneSyncMsg& message, PlaneSyncPeer& peer) const;
    // Applies a received MT_PLANE_SYNC that came over the connection whose record is peer.
    void OnSyncMessage(const MPlaneSyncMsg& message, PlaneSyncPeer& peer);
    void ApplySync(const PlaneSyncValues& values, uint16_t netId);
    // The world step of the message the sync belongs to; the current step of the game's clock.
    static int32_t CurrentSyncStep();
    // The world step's three operations for one step of dt (the sync's catch-up drives them).
    void RunWorldStep(float dt);
    bool firstSyncReceived = false;
    bool inSync = false;
    // The sync's jump fades out of sight: the weight falls by this much per second of steps.
    static constexpr float kCorrectionFadeRate = 1.0f;
    void FadeSyncCorrection(float dt);
    // Where the plane is seen: its simulated placement moved back by the faded part of the last
    // sync's jump.
    cMatrix4 SmoothedMatrix() const;
    // Marks the message for the peer: unchanged, falling, jump count (see MPlaneSyncMsg).
    void MarkSyncMessage(PlaneSyncPeer& peer, MPlaneSyncMsg& out) const;
    // The jump the visual smoothing fades out, and its weight (0..1).
    float correctionWeight = 0.0f;
    cVector3 correctionOffset;
    std::array<float, 3> correctionAngles{};
    PlaneNetControlRecord lastReceivedControls;
    static constexpr float kStepTime = 0.05f;
    // The most steps a late sync is brought forward by (one second).
    static constexpr int32_t kMaxCatchUpSteps = 20;

    // --- Runway, landing and water (PlaneLanding.cpp) ---
    void UpdateLandingSite(float dt);
    void FlightStep(float dt);
    void RunwayStep(float dt);
    void WaterStep(float dt);
    void OnWaterContact();
    bool CanTakeContactDamage() const;
    // The height of the first surface object (type 68) that answers one above -1000; -1000 for none.
    float GetSurfaceHeightAt(float x, float z) const;
    // The approach test of the landing-site search: the plane lies in the runway's approach cone.
    bool IsOnApproach(const AirBaseRunway& runway, const cVector3& position) const;
    // The squadron's current order is an attack (its gear stays up over a base).
    bool SquadronAttacks() const;
    // The plane belongs to a squadron that a player (not the computer) commands.
    bool IsOfPlayersSquadron() const;
    // The end of the set-up: the script table's "SquadronID".
    void FinishLoad();
    // The repair zone a floatplane floats in (none in the air).
    RepairZoneArea* repairZone = nullptr;
    // The power-up kind that speeds the turbo's recharge.
    static constexpr int32_t kTurboPowerup = 9;
    // Contact damage of a plane driven by a cut-scene (scripts' PlaneSetMovieCollision).
    bool movieCollision = false;
    // The late step: state step, crash checks and the pending crash.
    void LateStep(float dt);
    // A dead plane low over the sea: once a contact point is deeper than 1 m the flight model lets
    // it go (sunk), and what its racks carry below the surface is removed.
    void SinkCheck();
    static constexpr float kSinkCheckHeight = 15.0f;
    static constexpr float kSunkDepth = -1.0f;

    // --- Contacts (PlaneContacts.cpp) ---
    // The contact test of the step: each of the class's contact points swept from the step's start
    // to now (the wing points drawn in to 0.75 on the ground) is tested as the plane's kamikaze
    // charge would be (BodySegmentTest), the base the plane stands on excepted. 2 when a point was
    // under water (below -1 m) at both ends, else the first strike's kind (1 unit, 2 water, 3 ground,
    // 4 plane) with its point in contact, 0 for none. Nothing while the touchdown grace runs (it
    // counts down by dt) or the plane is driven from outside.
    int32_t TestContacts(ProjectileScene& scene, bool blast, float dt, cVector3& contact);
    // The late step's collision test (single play and the host): a plane that may take contact
    // damage and strikes something posts MT_PLANE_HIT to itself and the observers, which ends it,
    // and is marked "Collided" for the scripts. The contact's code, 0 for none or no test.
    int32_t CollisionStep(ProjectileScene& scene, float dt);
    // Before the flight model runs: the runway under the plane (the landing site's strip, tested
    // at the plane's place now) and its height above the surface it rolls on or flies over.
    void UpdateSurfaceContact();

    // --- Ordnance (PlaneOrdnance.cpp) ---
    // 0 for a height of 0 or less; else the fall time of a bomb leaving with 3 m/s downwards.
    float GetBombFallTime(float height) const;
    // How far the first rocket platform's rockets sink over their flight: 9.81 x guidance^2; 0
    // without rockets (or for a guidance that gives no finite reach).
    float GetRocketReach() const;
    void SetForcedDrop(int32_t n);
    // 1, or "BombControlLimit" as the first bomb platform's load reaches 0.8; times the class's
    // "TurboControlLimit" while turbo is latched.
    float GetControlLimit() const;
    static constexpr size_t kMaxPlatforms = 8;
    // A kamikaze plane always is; otherwise a platform carries dropped ordnance (kind 42).
    bool IsArmed(int32_t slot) const;
    bool HasOrdnanceKind(int32_t kind) const;
    bool HasRockets() const { return HasOrdnanceKind(51); }
    bool HasTorpedoes() const { return HasOrdnanceKind(43); }
    bool HasDepthCharges() const { return HasOrdnanceKind(44); }
    bool HasKamikazeOrdnance() const { return HasOrdnanceKind(47); }
    bool HasParatroopers() const { return HasOrdnanceKind(49); }
    // Dropped ordnance that is none of depth charge, paratroopers, torpedo, rocket or dummy
    // kamikaze.
    bool HasPlainBombs() const;
    // The armament number of the load: 2 torpedoes, 3 depth charges, 4 rockets, 5 paratroopers,
    // 6 piloted bombs, 1 plain bombs, tested in that order; 0 for none of them.
    int32_t ArmamentNumber() const;
    // Rockets whose guidance is above 0, respectively none.
    bool HasGuidedRockets() const;
    bool HasUnguidedRockets() const;
    bool HasPlatforms() const { return !PlatformEntities().empty(); }
    // The ordnance left on every platform, and on those that carry dropped ordnance.
    int32_t GetTotalAmmo() const;
    int32_t GetDropAmmo() const;
    // The ordnance left over the capacity of all platforms; the plain count when the capacities
    // come to at most 1; 0 without platforms.
    float GetAmmoFraction() const;
    // Where a load let go now comes down, roughly: ahead along the nose by the height over 2.8,
    // on the ground there (the sea level where no ground answers).
    cVector3 EstimateImpactPoint() const;
    // The first platform with rockets left whose guidance is none (unguided) or some (guided) and
    // that aims at planes or not as asked; the aim is not compared while the game lets every
    // rocket hit any target. Null for none.
    MBombPlatformEntity* FindRocket(bool unguided, bool airTarget) const;
    // The rockets left on the platforms FindRocket would take.
    int32_t CountRockets(bool unguided, bool airTarget) const;
    // Every rocket left on the platforms.
    int32_t GetRocketCount() const;
    // One more release for the bombing step; a bay that is closing or shut springs open at once.
    // The other machines of a session are told (MT_PLANE_BOMB_TRIGGER) and count the same release.
    void ForceRelease();
    // The release a peer's MT_PLANE_BOMB_TRIGGER asks for: the same as ForceRelease, told to no one.
    void ApplyForceRelease();
    // --- Bay doors ---
    // The doors stand fully open, the class has none, or the bay is not armed (no load waits behind
    // them).
    bool AreBayDoorsReady() const;
    // The pilot's wish: open follows the armed bay byte of the HUD flags; shut is always taken.
    void SetBayDoorTarget(bool open);
    // A player took the seat: the pilot has no say over the doors any more.
    void ResetBayDoorControl();
    // Whether a platform on the mount may drop now: a mount inside the bomb bay waits for the bay
    // doors to stand fully open; wing and belly racks (and a class without doors) never wait.
    bool BombBayAllowsDrop(int32_t mount) const;
    // Fires the platforms due in one release: one weapon, or every platform of a level bomber in
    // a stick "BombDelay" apart. False when none fired.
    bool DropAll();
    void ReloadAll();
    // The release sequence of the late step: counted triggers drop, then "bombing" ends.
    void BombingStep(float dt);
    // The rocket of a platform's release: one from its stock, made from its rocket class, leaves
    // from the plane's position along its nose with the plane's velocity and the class's launch
    // speed, steering for what the pilot aimed at, and joins the plane's world. Nothing without a
    // rocket class, a rocket left or a world.
    void ReleaseRocket(MBombPlatformEntity& platform);

    // --- Bomb-platform entities (PlaneEquipment.cpp) ---
    // The bomb-platform children, in child order and at most 8; those being removed are left out.
    std::vector<MBombPlatformEntity*> PlatformEntities() const;
    // Marks the equipment changed, removes the platforms and builds the devices of the class's
    // equipment of the number.
    void ChangeEquipment(int32_t index);
    // The first bomb hanging on a platform, or none.
    MBombEntity* GetFirstOrdnance() const;
    // The projectile class of the first platform, or none without platforms.
    MBulletClass* GetFirstDescriptor() const;
    // The smallest positive time until a platform is ready again; 0 when none waits.
    float GetNextReadyTime() const;
    // Some platform is reloading (script GetPlaneIsReloading).
    bool IsReloading() const;
    // The longest drop time left of the platforms, plus "BombDelay" for each platform after the
    // first.
    float GetReleaseDuration() const;
    // primaryWeaponKind when set, else the projectile class kind of the first ordnance mount; 0.
    int32_t GetPrimaryWeaponKind() const;
    // An ordnance mount whose class kind is the given one (9 bomb, 10 torpedo, 18 rocket) and that
    // may fire now.
    bool HasOrdnanceGun(int32_t classKind) const;
    bool HasBombGun() const { return HasOrdnanceGun(9); }
    bool HasTorpedoGun() const { return HasOrdnanceGun(10); }
    bool HasRocketGun() const { return HasOrdnanceGun(18); }
    // A platform drops paratroopers (class kind 15).
    bool HasParatrooperClass() const;
    // The smallest first (A) or second (B) drop limit of the platforms' torpedo classes; the
    // largest float without one.
    float GetTorpedoLimit(int32_t which) const;
    float GetTorpedoLimitA() const { return GetTorpedoLimit(0); }
    float GetTorpedoLimitB() const { return GetTorpedoLimit(1); }
    bool equipmentChanged = false;
    // Set by the script's ordnance choice; 0 lets the mounts decide.
    int32_t primaryWeaponKind = 0;
    bool bombing = false;
    float bombDelay = 0.0f;

    // --- Attitude and steering (PlaneAttitude.cpp) ---
    bool IsReleaseAttitudeOk() const;
    // The heading blended toward the back's direction in a steep dive.
    float GetEffectiveHeading(float pitchFrom, float pitchTo) const;
    // The steering strength the dynamics get for the direction (full up to 15 degrees off).
    float SteerStrength(const cVector3& direction, float strength) const;
    bool IsNearSurface() const;

    // --- HUD queries (PlaneHud.cpp) ---
    // Where a bomb dropped now lands: the fall from this height onto the ground under the landing
    // point; the height is blended with the last prediction when that is under 0.5 s old.
    cVector3 PredictBombImpact(float gameTime);
    // The dive rule: a steep enough dive releases at any bank, a shallow one within a bank that
    // narrows with the pitch; closed bay doors hold the release.
    bool CanDiveRelease(bool checkDoors) const;
    // The level rule: bank and pitch both within "LevelBombAngleMax".
    bool IsLevelReleaseAttitude(bool checkDoors) const;
    // A level bomber's rule is the level one, every other plane's the dive one.
    bool CanRelease(bool checkDoors) const;
    bool IsInParatrooperBand() const;
    // The cockpit view banks against the roll input, and the gunfire shake runs while the pilot's
    // own guns fire.
    void UpdateCockpitCamera(MCockpitCamera& camera) const;
    // The point the fixed guns (or rockets) point at: 10 km along the nose from the gun line, cut
    // at the first ground it meets, or at the sea when it ends below it.
    cVector3 PredictAimPoint() const;
    // The player's plane, each frame: a spray every 0.07 to 0.18 s under the camera while the plane
    // skims open water below 8 m (the timer runs only from 5 m/s, fully from 25 m/s).
    void UpdateLowFlightSpray(float dt);
    float sprayTimer = 0.0f;
    // The slowest muzzle speed of the bullets of the plane's fixed guns (any fire mode); the largest
    // float without any.
    float GetSlowestBulletSpeed() const;
    float impactSmoothTime = 0.0f;
    float impactSmoothHeight = 0.0f;

    // What the HUD reads of the plane each frame. The late step writes the copy of the world's
    // state-buffer index while the frame (and the plane's own door logic) reads the other, so a
    // step running on a worker never changes the copy being read.
    struct HudFlags {
        bool armed = false;
        // The bay doors are fully open, or the plane has no bay doors.
        bool bayDoorsOpen = false;
        bool formationFlight = false;
        // A player flies the plane from the pilot's seat.
        bool playerFlown = false;
        // The bomb-bay platform is armed: the bay doors open for it while this is set.
        bool bayArmed = true;
        float commandValue = 0.0f;
    };
    // Writes the current copy: armed, bay doors open, formation flight, player flown, bay armed,
    // command value.
    void UpdateHudFlags();
    // The copy the late step does not write now.
    const HudFlags& ReadHudFlags() const;
    // The first bomb-bay platform holds dropped ordnance; false without a bomb-bay platform.
    bool IsBayArmed() const;
    // -1 for a plane that is gone or dead, flies alone, leads its squadron or has no pilot; 0 when it
    // is not flying; else the readiness the pilot's current command reports.
    float GetCommandValue() const;
    // The plane's own name; else its squadron's, when the squadron was given one other than its
    // default; else the class's short name; empty when there is none.
    const char* GetName() const override;
    // The name of the first platform's ordnance (empty when it has none); false without platforms.
    bool GetFirstWeaponName(cString& out) const;

    // --- Effects (PlaneEffects.cpp) ---
    // Contrail intensity at the height: 0 at 598 m and below, rising to 1 at 898 m.
    static float ContrailIntensity(float height);
    static constexpr size_t kMaxControlSurfaces = 4;
    // Parses the model's part names into control surfaces (at most 4 of a kind).
    void ParseControlSurfaces(const std::vector<const char*>& partNames);
    struct ControlSurface {
        int32_t kind = 0;
        float maxAngle = 0.0f;
        float deflection = 0.0f;
    };
    std::array<std::vector<ControlSurface>, 4> controlSurfaces;
    // The frame update: hand-over flag, bay doors, gear, wing effects.
    void Update(float dt);
    void UpdateUnitFrame(float frameTime) override { Update(frameTime); }
    // Contrails from the class's contrail points and vapour from its wing tips.
    void UpdateWingEffects(float dt);
    void StopWingEffects();
    // Run below 30 m: under 14 m the class's dust and spray effects (its "wave" points) show where
    // their point skims the ground; from 14 m up to 20 m they stop.
    void UpdateLowAltitudeEffects();
    // Stops the dust and spray and lets the water burst play out.
    void StopLowAltitudeEffects();
    // Once per plane, as a falling plane meets the water: the kamikaze bullet class's water burst
    // at the plane, moving with it; it follows the plane while it plays and the plane is above -5 m.
    void StartWaterImpactEffect();
    // The class of the plane's own warhead (the plane class's kamikaze bullet class), found when
    // the plane is set up so that the steps never build a class; null when the table has none.
    const MBulletClass* kamikazeBullet = nullptr;
    // Counted while held; null before it starts and once it is let go.
    cEffect* waterImpactEffect = nullptr;
    bool waterImpactStarted = false;
    struct LowAltitudeEffect {
        int32_t effectId = 0;
        cVector3 point;
        cEffect* effect = nullptr;
    };
    std::vector<LowAltitudeEffect> lowAltitudeEffects;
    // 200 km/h: below it a hard pull shows no wing-tip vapour.
    static constexpr float kWingTipVapourSpeed = 55.555557f;
    bool WantsWingTipVapour() const;
    // Set by the cut-scenes' "pWingTipEffect": an externally driven plane shows its vapour.
    bool wingTipEffectForced = false;
    std::array<cEffect*, kContrailSlots> contrailEffects{};
    std::vector<cEffect*> wingTipEffects;
    MDamageSmoke* DamageSmoke() const { return damageSmoke.get(); }
    PlaneWanderer& Wanderer() { return *wanderer; }

    // --- Dying and landing fields ---
    float explosionDelay = 9999.0f;
    float engineFireDelay = -1.0f;
    bool struckByVehicle = false;
    int32_t lastHitSide = -1;
    float deathTime = 0.0f;
    // 1 strikes "powerlost", 2 "explosion" at the late step.
    uint8_t pendingCrash = 0;
    // It ran into a unit.
    bool groundHit = false;
    // A kamikaze that struck a unit did its work: its squadron's end is no loss to report.
    bool SuppressesLossWarning() const { return groundHit && IsType(kKamikazeTypeCode); }
    bool splashed = false;
    float runwayDeathTimer = 10.0f;
    bool formationFlight = false;
    // The flight model has taken the plane out of the water simulation.
    bool sunk = false;
    // Explosions that removed the plane.
    int32_t explosionEffects = 0;
    bool replayingSync = false;
    bool applyingSync = false;
    float touchdownGraceTime = 0.0f;
    // Releases the squadron asks of the plane. Written from other planes' steps (a squadron mate's
    // release runs on the worker pool beside this plane's own step), hence atomic.
    std::atomic<int32_t> forcedDrop{0};
    // Set while a player takes over the plane's pilot seat: the pilot holds the plane steady for
    // the hand-over until it is cleared. A role-owner message for the pilot seat sets it when the
    // seat is taken and clears it when the seat is released.
    bool seatTransfer = false;
    // Set, with the plane hidden, when its pilot parks it for good at its base; the late step turns
    // it into MT_PLANE_DISAPPEAR and clears it.
    bool parkedHidden = false;
    static constexpr uint32_t kPilotSeatRole = 2;
    void OnPilotSeatMessage(const MNetEntMsg& message);
    // MT_UNITEXITED: the plane left through the border zone of the party value. Its script table
    // learns the party ("ExitZoneParty") and its squadron, if any, takes it out of the game.
    void OnUnitExited(int32_t value);
    // Outside the playfield, and free to go (no squadron, or one that may leave): the exit timer
    // runs, the leader's squadron repeats the exit-zone warning, and at the end of the timer, or
    // beyond the exit distance, the plane leaves through the border zone it is in. Inside, the
    // timer is wound up again. Skipped while the plane flies in formation.
    void UpdateBorderZone(float dt);
    // The playfield's rectangle (everything when the scene gives none).
    static MapBounds PlayfieldBounds();
    // The party of the border zone a plane at the point leaves through.
    int32_t ExitParty(const cVector3& at) const;
    int32_t numBombsTriggered = 0;
    // The runway the plane lands on (units/bases/AirBaseRunway.h), null for none.
    AirBaseRunway* baseEntity = nullptr;
    // Moves the plane to another runway: it leaves the old base's traffic list (that base drops
    // the planes of other runways at its next step) and joins the new one's.
    void SetBaseEntity(AirBaseRunway* runway);
    bool baseInRange = false;
    bool onRunway = false;
    float runwayDistance = 1000.0f;
    bool reachedAltitude = false;
    // The speed multiplier of the carried ordnance (the flight model reads it).
    float ordnanceSpeedMul = 1.0f;
    // The last code the plane reported to the scoring (ReportToScoring).
    int32_t lastScoringCode = -1;
    // Tells the scoring of the plane's landing (0, or 4 without a player), a kamikaze's return to
    // its carrier (1) or a recon plane settling on the water (3), for the plane's owner slot.
    void ReportToScoring(int32_t code);

    // The squadron the plane flies in (MPlaneSquadron::SetPlane keeps it), or null.
    SEntity* Squadron() const;
    // A plane stands for its squadron; one without a squadron for itself.
    SEntity* GetTopUnit() override;
    void SetSquadronId(int32_t id) { squadronId = id; }
    int32_t SquadronId() const { return squadronId; }

    MPlaneDynamics& Dynamics() { return *dynamics; }
    const MPlaneDynamics& Dynamics() const { return *dynamics; }
    MRotorManager& Rotors() { return *rotorManager; }
    MPartAnims* PartAnims() const { return partAnims.get(); }
    // The deck elevator takes the plane down only once its wings and gear have stopped moving.
    bool IsReadyForElevator() const;
    MPilotBot* PilotBot() const { return pilotBot.get(); }
    // The segment of one of the plane's projectiles struck the entity (null: nothing): true when
    // the hit is dropped because it strikes the pilot's attack target during a pass.
    bool DropsTargetPassHit(SEntity* struck);
    TargetPassCounter targetPasses;
    // The pilot's commands hear of the hit first (an attack may break off under fire), then the
    // plane takes its damage as any vehicle does.
    bool HandleHit(HitRecord& hit) override;
    const PlaneControlEstimator& ControlEstimator() const { return controlEstimator; }

    // --- Fields ---
    // Something else places the plane (a cut-scene): no control records apply, the controls come
    // from the control estimator and only the position moves.
    bool externallyDriven = false;
    // What the flight model reads and writes (state, latched controls, matrix).
    MPlaneFlightState flight;
    float yawInput = 0.0f;
    float pitchInput = 0.0f;
    float rollInput = 0.0f;
    float pwrInput = 1.0f;
    float airBrakeInput = 0.0f;
    bool turboActive = false;
    bool turboInput = false;
    bool gunFire = false;
    bool latchedGunFire = false;
    float turboCharge = 0.0f;
    bool turboLocked = false;
    bool hasPilotGuns = false;
    // --- The pilot's guns (PlanePilotGuns.cpp) ---
    // hasPilotGuns = some gun child stands on a platform that the class's table marks as fired by
    // the pilot ("PilotFires"). Run once the plane's devices are there.
    void FindPilotGuns();
    // Some gun child serves an anti-aircraft function (machine gun, flak, light flak artillery):
    // its gunners need the weapon director to hand them targets, so such a plane gets one when
    // it is set up (not on a client, whose gunners follow the host).
    bool HasGunnerGuns() const;
    // The latched trigger reaches the guns: every pilot-fired gun child fires while it is on, and
    // the class's shell casings run from its shell points while it is on and stop when it is off.
    void SetGunFire(bool on);
    void StopShellEffects();
    // The running shell-casing effects, one per shell point of the class.
    std::vector<cEffect*> shellEffects;
    bool landingRollDone = false;
    float landingCheckTimer = 1.0f;
    // 3 while on a runway.
    int32_t runwayCounter = 5;
    int32_t gearsCommand = 0;
    bool gearsDownCommanded = false;
    // 5 while a launch from a shipyard or catapult runs, -1 otherwise.
    float launchTimer = -1.0f;
    bool someFailure = false;
    // [0] spinning, [1] right wing lost, [2] left wing lost, [3] power lost.
    std::array<bool, 4> failures{};
    float hitPoints = 9999.0f;
    float rollFactor = 1.0f;
    float pitchFactor = 1.0f;
    float pwrFactor = 1.0f;
    std::array<float, 4> engFactors{1.0f, 1.0f, 1.0f, 1.0f};
    float rollShake = 0.0f;
    float pitchShake = 0.0f;
    float pwrShake = 0.0f;
    int32_t formationIndex = 0;
    int32_t squadronIndex = -1;
    // Attitude: nose above the horizon, bank (left wing down positive), compass heading.
    float pitch = 0.0f;
    float roll = 0.0f;
    float heading = 0.0f;
    // The plane's collision probes and contrail positions, taken from its class.
    std::vector<cVector3> collisionParts;
    std::array<cVector3, kContrailSlots> contrailPoints{};
    size_t contrailCount = 0;
    std::vector<cVector3> wingTipPoints;

    // Three flight values and one further value that the pilot camera's offsets swing with.
    std::array<float, 3> cameraFlightValues{};
    float cameraBackValue = 0.0f;
    // The code of the manoeuvre flown (the pilot camera looks for 10 and 18).
    int32_t manoeuvreCode = 0;

protected:
    // The kinds' constructors set their type code and category.
    void SetKind(int32_t typeCode, int32_t categoryValue);

private:
    static void StopEffect(cEffect*& effect);
    void ReleaseWaterImpactEffect();
    // The level moved toward the target by at most step.
    static float ApproachLevel(float level, float target, float step);
    // The world matrix moved to the model point.
    static cMatrix4 PlacedAt(const cMatrix4& world, const cVector3& point);
    void ApplyControlValues(const PlaneNetControlRecord& record);
    bool BayDoorsHoldRelease(bool checkDoors) const;
    void UpdateAttitude();

    MPlaneClass* planeClass = nullptr;
    uint8_t sequenceNumber = 0;
    int32_t category = 10;
    bool playerControllable = false;
    PlaneNetControlRecord netControlRecord;
    bool netControlPending = false;
    // The squadron's game id, 0 for none: the squadron may go before its planes.
    int32_t squadronId = 0;
    std::unique_ptr<MPlaneDynamics> dynamics;
    std::unique_ptr<MRotorManager> rotorManager;
    std::unique_ptr<MPartAnims> partAnims;
    std::unique_ptr<MPilotBot> pilotBot;
    std::unique_ptr<MUnitHelperBot> helperBot;
    MUnitHelperBot* WeaponDirector() const override { return helperBot.get(); }
    void CreateWeaponDirector() override;
    std::unique_ptr<MDamageSmoke> damageSmoke;
    std::unique_ptr<PlaneWanderer> wanderer;
    std::array<HudFlags, 2> hudFlags{};
    bool destroyed = false;
    PlaneControlEstimator controlEstimator;
    // The sea the flight model floats the plane on.
    MPlaneWorldWater worldWater;
    bool planeInitialised = false;
    // The model whose parts PrepareModelParts set up.
    c3dNode* preparedModel = nullptr;
    bool cockpitShown = false;
    // The records of the syncs that reach the plane as entity messages, one per connection.
    std::unique_ptr<PlaneSyncRecords> receivedSync;

    // The plane's nodes in the world's update lists: the pilot's part of the step in the first
    // pass, the late step in the third; the step's motion in the first pass of the next list. Every pilot
    // thus decides on where the other planes stood when the pass began, in whatever order the
    // workers take them, and no plane moves while another's pilot reads it. The interpolation
    // pass hands the leftover of a step, which a plane does not simulate: it is drawn where its
    // last whole step left it.
    static constexpr int32_t kUpdateList = 1;
    static constexpr int32_t kMotionList = 2;
    class UpdateNode : public cPriorityList {
    public:
        // The second list: a plane on its base steps once its base's step has placed the base.
        explicit UpdateNode(MPlane& plane) : cPriorityList(&plane, kUpdateList), plane(plane) {}
        void Advance(float dt) override {
            if (dt >= kStepTime * 0.999f) plane.StepControls(dt);
        }
        void AdvanceLate(float dt) override { plane.LateStep(dt); }

    private:
        MPlane& plane;
    };
    class MotionNode : public cPriorityList {
    public:
        explicit MotionNode(MPlane& plane) : cPriorityList(&plane, kMotionList), plane(plane) {}
        void Advance(float dt) override {
            if (dt >= kStepTime * 0.999f) plane.StepMotion(dt);
        }

    private:
        MPlane& plane;
    };
    UpdateNode updateNode{*this};
    MotionNode motionNode{*this};
    // The plane's own clock of simulated time (the part animations' time stamps).
    float stepTime = 0.0f;
};
