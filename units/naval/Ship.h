#pragma once
// A ship: every surface vessel and submarine (type code 6 and its kinds). It floats and moves as
// the rigid body of its hull, steered through a delayed helm of engine and rudder orders; six
// compartments take its leaks. The world step advances it in two passes: the first copies the
// body's pose into the entity, the third turns the helm's orders into propulsion and the hull's
// water forces; the physics scene integrates after the passes.
#include "units/RepairZone.h"
#include "units/Vehicle.h"
#include "units/naval/DamageSmokeSet.h"
#include "units/naval/LeakManager.h"
#include "units/naval/ShipDamageControl.h"
#include "units/naval/ShipHelm.h"
#include "units/naval/ShipHelmOrder.h"
#include "units/naval/ShipTrack.h"
#include "world/entity/AimPointSource.h"
#include "world/update/PriorityList.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

class MShipClass;
class MShipHull;
class MShipGameUnit;
class MNavigatorBot;
struct MNavigatorSettings;
struct OrderTarget;
class UnitOrderType;

// What the threat test reads of a running torpedo.
struct TorpedoTrack {
    bool alive = false;
    // Seconds since launch.
    float runTime = 0.0f;
    cVector3 position;
    // The compass heading of its run (radians).
    float heading = 0.0f;
    // The torpedo class's "WaterTravelSpeed".
    float waterTravelSpeed = 0.0f;
};

class MShipSyncMsg;
class MShipCreateMsg;
class MShipGunsSyncMsg;
class MShipHelmsmanControlMsg;
class MShipTorpedoGenerateHackMsg;
class MNetEntMsg;
class MBulletClass;
class MDeviceClass;
class cPropertySink;
class cPropertyVisitor;

// What the host keeps per peer and ship to pace the ship's sync messages.
struct ShipSyncState {
    bool forceFull = true;
    int32_t sendCounter = 0;
    bool lastLevelPositive = false;
    bool lastGunsChanged = false;
};

// What one SendSync produced for the peer.
struct ShipSyncOutput {
    bool full = false;
    bool gunsSent = false;
    bool gunsFull = false;
    bool gunsLimited = false;
};

// A unit some part of the game points out to the ship: the kind of the pointer and the entity.
struct UnitInterestRecord {
    int32_t kind = 0;
    SEntity* entity = nullptr;
};

// A command request (MT_COMMAND) as the ship reads it.
struct ShipCommandRequest {
    int32_t orderId = 0;
    // Clear the queued orders before the new one is set.
    bool replace = false;
    const OrderTarget* target = nullptr;
};
class c3dNode;
class CPropTree;
class NavPoint;
class MGun;
class cScriptValue;
class cEffect;
class cEffectPartBase;
class MCommandBuilding;
class MFireMode;
class MUnitHelperBot;
namespace Dyn {
class Scene;
}

class MShip : public MVehicle, public cAimPointSource {
public:
    // The family codes every ship answers besides its own.
    static constexpr int32_t kFamilyCodes[] = {2, 4, 5, 6};

    explicit MShip(bool lowRange = true, int32_t wantedId = 0);
    // A ship of a kind's type code.
    MShip(int32_t typeCode, bool lowRange, int32_t wantedId);
    ~MShip() override;

    bool IsType(int32_t code) const override;
    // The game entity's list, then the ship family's lists and the kind's own.
    void JoinWorldList() override;
    void LeaveWorldList() override;
    cPriorityList* GetUpdateCallback() override { return &updateNode; }

    // The ship of the entity, or null when it is none.
    static MShip* FromEntity(SEntity* entity) {
        return entity && entity->IsType(EntityType::kShip) ? dynamic_cast<MShip*>(entity) : nullptr;
    }

    // A ship that is not removed and has no hit points left becomes dead meat; any other stays.
    // The wreck's camera no longer sways with the turn.
    void MakeDeadMeat() {
        if (removalPending || hitPoints > 0.0f) return;
        deadMeat = true;
        motionA = 0.0f;
        motionB = 0.0f;
    }

    // The vehicle's activation, then the ship's: maximum speed, the hull on the game's physics
    // scene, the creation properties ("StartSpeed"), the compartments and the propeller nodes.
    void Activate() override;
    // Leaving the scene: the hull collides with nothing more and the effects play out; then the
    // vehicle's removal.
    void OnRemoved() override;
    // Builds the hull on the scene (the game's scene at activation; tests give their own).
    virtual void CreateHull(Dyn::Scene* scene);
    // The ship's class, or null.
    const MShipClass* ShipClass() const;

    // --- Orders ---
    // The command part is the command object.
    cCommandObject* GetCommandObject() override;
    // A scene ship's crew skill, navigator switch and the command part's switches: the weapon
    // directors, the three avoidances, the player's commands, the deepest level and the fire
    // stance (1 for none or a negative one).
    void ReadSceneSettings(const CPropTree& tree);
    // Makes the command part and the navigator (the activation's property phase); once.
    void CreateCommandPart();
    // The order names the ship takes (case-sensitive), by its working weapon mounts.
    bool AcceptsOrderName(const char* orderName) const;
    // The order with this target (none: null).
    bool AcceptsOrderOn(const char* orderName, SEntity* target) const;
    // Without target: the name's test (or the vehicle's); with one: AcceptsOrderOn.
    bool AcceptsOrder(const char* orderName, const SEntity* target) const override;
    // An MT_COMMAND request on the machine that runs the ship.
    void ExecuteCommand(const ShipCommandRequest& request);
    // A navigation point of the neutral party at the point, in the ship's world (null without
    // one), for an attack ordered on a place rather than a unit.
    NavPoint* MakePointMarker(const cVector3& point);
    UnitOrderType* GetActiveOrder() const;
    // Whether the torpedo's run endangers the ship.
    bool IsTorpedoThreat(const TorpedoTrack& torpedo) const;
    // No avoid zone of the class's first depth contains the point's (x, z).
    bool IsNavigable(const cVector3& point) const;
    // Whether the ship's orders lead it out of the playfield.
    bool IsHeadingOut(bool checkPlayer);
    // The ship leaves the map through the party's border zone.
    void ExitZone(int32_t exitParty);
    // The exit countdown of a ship in the border zone, run at the end of the vehicle's part of the
    // step: a ship that may leave is gone after the exit time or beyond the exit distance.
    void UpdateBorderZone(float dt);
    // The party of the border zone a ship leaving at the point goes through.
    int32_t ExitParty(const cVector3& at) const;
    bool OwnedByLocalPlayer() const;
    // Whether a working weapon mount of one of the accuracy classes is aboard.
    bool HasWorkingMount(std::initializer_list<int32_t> accuracyClasses) const;

    // --- Messages and sync ---
    // Every ship message; the others go to the vehicle.
    bool HandleMessage(const MNetEntMsg& message) override;
    // How many world steps before now a message of the tick was sent; 0 for a tick ahead.
    static int32_t MessageAge(int32_t tick, int32_t now);
    // A remote player's helm input, entering the ring with the message's age (at most the delay).
    void ApplyHelmsmanControl(const MShipHelmsmanControlMsg& message);
    // The projectile class a scripted torpedo launch makes.
    static constexpr int32_t kGeneratedTorpedoClass = 63;
    // The run of a torpedo launched on a bearing a (radians from +z toward +x): (sin a, 0, cos a).
    static cVector3 TorpedoHeading(float angle);
    // A scripted torpedo of the launch value at the message's point on its bearing, running from
    // the start and credited to the ship's owner player; null when the class makes none.
    SEntity* GenerateTorpedo(const MShipTorpedoGenerateHackMsg& message);
    // Fills the sync message from the ship.
    void FillSync(MShipSyncMsg& message) const;
    // The pacing of one sync to a peer at the level: the sync is always built; the guns' by the
    // level and the pacing state.
    ShipSyncOutput SendSync(ShipSyncState& state, int32_t level, MShipSyncMsg& sync, MShipGunsSyncMsg& guns);
    // The resend level for a peer at the distance (1, 3, 4, 5, 6 steps at 0, 600, 1400, 4000 m).
    float GetSyncLevel(float distance) const;
    void ReceiveSync(const MShipSyncMsg& message);
    // The creation message for a joining machine: the common fields, then the command part's state,
    // the shipyard launch, the camouflage and the dummy object the ship replaces.
    void FillCreateMessage(MShipCreateMsg& message) const;
    // A ship built from a creation message takes the ship's part of it.
    void ApplyCreateMessage(const MShipCreateMsg& message);
    void ApplyGunsSync(const MShipGunsSyncMsg& message);
    // --- Replication (host) ---
    // MT_SHIP_CREATE to the player.
    void AnnounceUnitTo(PlayerRecord* player) override;
    // Due by the ship table (0, 1), (600, 3), (1400, 4), (4000, 5), (beyond, 6); every step while
    // forcedSync is above 0.5.
    void ComputeUnitSync(MNetObserver& observer) override;
    // MT_SHIP_SYNC, with MT_SHIP_GUNS_SYNC when its pacing sends it; the pacing state lives in the
    // observer's sync buffer.
    void SendUnitSync(MNetObserver& observer, int32_t segment) override;
    int32_t UnitSyncSlot() const override { return Id() % 12; }
    float forcedSync = 0.0f;
    // The ship's guns (type 34) in child order.
    void CollectGuns(std::vector<MGun*>& out) const;

    // --- Failures and repair ---
    bool SetFailure(const char* name, const cScriptValue* arguments = nullptr, int32_t argumentCount = 0);
    bool GetFailure(const char* name, bool& out) const;
    bool ClearFailure(const char* name);
    bool TriggerFailure(const char* name, const HitRecord* hit);
    void ApplyFailureMessage(const MNetEntMsg& message);
    bool SetControlFactor(const char* name, int32_t index, float value) override;
    bool GetControlFactor(const char* name, int32_t index, float& value) const override;
    virtual bool RepairAll();
    void UpdateDamageControl(float dt);
    int32_t RemoveRepairCrew(int32_t system);
    // One more crew on the system (0 the free crews), taken from the free crews or the highest
    // other system that has one; none beyond the tuning's team count.
    void AddRepairCrew(int32_t system);
    // Moves single crews until the system holds the count or a move changes nothing.
    int32_t SetRepairCrews(int32_t system, int32_t count);
    // The six counts to every machine (MT_SHIP_REPAIR_SETTINGS).
    void PostRepairSettings();
    // The tuning's "RepairTeamCount" as a whole count.
    static int32_t RepairTeamCount();

    // --- Supply ---
    // Makes n the total of torpedoes: the tubes are filled first, the rest is the reserve; a lower
    // total empties random tubes.
    void SetTorpedoStock(int32_t n);
    void UnloadRandomTube();
    // Loaded tubes over all torpedo launchers.
    int32_t LoadedTorpedoCount() const;
    // The torpedoes the ship holds: the reserve and the loaded tubes; -1 for an unlimited reserve.
    int32_t GetTorpedoCount() const;
    // A launcher reloading a tube asks the ship; only torpedoes come from the stock.
    bool HasAmmunition(const MDeviceClass* weaponClass) const;
    void TakeAmmunition(const MDeviceClass* weaponClass);
    // The ship's own repair zone, and a torpedo back every "TorpedoRestockTime" inside a friendly
    // one (an unlimited stock is left alone).
    void UpdateSupply(float dt);
    static int32_t RepairSystemFromName(const char* name);
    // The four groups' fire-power totals: the fire-power values of every mount of each group, taken
    // when the ship is loaded.
    void SumFirePowerTotals();
    // The intact share of each group's total, and the manoeuvrability the engine and rudder leave.
    void UpdateCombatStatus();
    void OnHPChanged() override;

    // --- Hits ---
    bool HandleHit(HitRecord& hit) override;
    // The hit with the attacker's projectile class (null: none).
    bool ApplyHit(HitRecord& hit, const MBulletClass* projectileClass);
    // The damage factor of the session or of the local player's difficulty.
    float DamageFactor() const;
    // The classes of hits the commanded ship's HUD shakes the view for, heaviest first.
    enum HitClass : int32_t { kHeavyHit = 0, kMediumHit = 1, kLightHit = 2 };
    // A projectile kind's class: heavy shells, bombs, torpedoes, depth charges, mines and kamikaze
    // planes are heavy; medium shells and rockets medium; everything else light.
    static int32_t HitClassOf(int32_t projectileKind);
    // The game time of the last damaging hit of each class (-1e10: none yet).
    std::array<float, 3> lastClassHitTime{-1e10f, -1e10f, -1e10f};

    // --- Death ---
    void OnDeath() override;
    // The dead ship's work of the frame update.
    void UpdateDead(float dt);
    // While the camera is under water a dead ship groans now and then (its class's dead-meat sound).
    void UpdateDeadSound(float dt);
    // The dead ship's sinking: its timers, and its removal once bow and stern are below the kill
    // depth.
    void StepSinking(float dt);
    // Breaks the hull in two (MT_SHIP_WRECKED), its deck traffic gone first.
    void BreakShip();
    // The ambient traffic manager forgets the ship and its deck traffic (death and break-up).
    void RemoveDeckTraffic();
    // A kamikaze craft rams the target (null: none) at the contact point relative to the ship: the
    // target is struck along the contact's line with the class's "KamikazeDamage" and the class's
    // explosion plays at the ship.
    void DetonateKamikaze(SEntity* target, const cVector3& contact);
    // A hull's contact with another ship (on the authority): a kamikaze boat of either side that is
    // still afloat posts its detonation against the other, when the two are hostile. Without
    // another ship (the boat ran into the shore) a kamikaze boat goes off against nothing.
    void SendKamikazeContact(const cVector3& point, MShip* other);
    // The class deals a kamikaze strike or blast.
    bool IsKamikazeBoat() const;
    // Every section explodes; a kamikaze craft goes with it.
    void ExplodeToParts();

    // The first step operation: the body's pose into the entity; in the last kRemovalFadeTime
    // before the network part removes it the ship fades out.
    void StepTransform(float dt);
    static constexpr float kRemovalFadeTime = 2.0f;
    // Posts the end of a launch from a shipyard (the launched mark clear).
    void SendShipyardLaunchDone();
    // The post-step: the pose the next interpolation starts from.
    void StoreTransform();
    // The second step operation (dt is the world step).
    virtual void Step(float dt);
    // The step's speed order as the helm's boost changes it (a torpedo boat's turbo); the plain
    // order without one.
    virtual float BoostSpeedOrder(float speedOrder, float dt) { return speedOrder; }
    // The frame update: the rudder and propeller animation, the damage smoke, a dead ship's work.
    virtual void Update(float dt);
    void UpdateUnitFrame(float frameTime) override { Update(frameTime); }

    // --- Helm and motion ---
    // The player's helm input; a client also sends it to the host.
    void SetHelm(float thrust, float toTurn, bool boost);
    void PushHelmInput(const HelmCommand& command);
    // The navigator's orders into the written entry.
    void SetAiThrust(float value) { helm.Written().thrust = value; }
    void SetAiToTurn(float value) { helm.Written().toTurn = value; }
    // The top speed, raised by an active ship-speed power-up (kind 4).
    float GetMaxSpeed() const;
    // The class's turn rate at the rudder and the hull's forward speed, raised by an active
    // ship-turn power-up (kind 5); the turn radius shrinks by the same factor.
    float GetTurnRate(float rudderValue) const;
    float GetCurrentTurnRate() const { return GetTurnRate(helm.toTurn); }
    float GetTurnRadiusAt(float x) const;
    float GetForwardSpeed() const;
    // Where the ship will be after the time: on the arc of the rudder in effect when it turns by
    // more than 0.1 rad in that time and makes headway, else on a straight line.
    void PredictPosition(cVector3& out, float seconds) override;
    static constexpr int32_t kPowerupShipSpeedKind = 4;
    static constexpr int32_t kPowerupShipTurnKind = 5;
    // The sea floor under the ship comes within kShallowWaterClearance of its keel (the deepest
    // draught of the class's hull points below the water's surface): the warnings panel's
    // shallow-water warning. False without ground under it or without hull points.
    bool IsInShallowWater();
    static constexpr float kShallowWaterClearance = 3.0f;
    // The navigator's turn boost added to a turn rate.
    float ApplyTurnBoost(float rate) const;
    // The class's retardation, raised by the stop boost.
    float GetRetardation() const;
    void GetVelocity(cVector3& out) override;
    float GetSpeed() override { return GetForwardSpeed(); }
    // A sample of the pose given from outside, for the control estimator.
    void SetObservedTransform(const cVector3& position, const cVector3& forward, float time);
    // A film places the ship sample by sample: unlike a plane it is not moved, the sample goes to
    // the control estimator alone; the helm then follows the estimated orders and the drawn ship
    // takes the sample's position and heading (MShipHull::UpdateEntityTransform).
    void SetLocalFrame(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy, float uz,
                       float time) override;

    // --- Save data ---
    // The vehicle's chunk, then "_ship".
    void Save(cPropertySink& visitor) const override;
    // The vehicle's load, then by creation source: a saved ship reads "_ship"; a scene or network
    // ship takes the class's torpedo stock. Then the combat status and the track.
    void Load() override;
    void ReadSavedShip(cPropertyVisitor& visitor);

    // --- Looks ---
    // The class's camouflage of the index: its texture remaps on the model and its gun colour;
    // false (nothing changed) for a negative index, one beyond the list or an empty entry.
    bool ApplyCamouflage(int32_t index);
    // The ship's visibility to its effects: the bow particles every frame (times the direction
    // factor, 0 going astern), the others only when the visibility changed.
    void UpdateEffectVisibility(float directionFactor);
    // Stops, lets go and clears every running effect and sound of the ship (its death explosions
    // go on: they burn while it sinks).
    void StopAllEffects();
    // Stops, lets go and clears the death explosions too, as the ship leaves the scene.
    void StopDeathEffects();
    // A gun fired: the firing times, and its muzzle effect joins the list the player's view hides.
    void RegisterFireEffect(SEntity* weapon, cEffect* effect);
    // Lets go the muzzle effects that have finished.
    void DropFinishedEffects();
    void SetFireEffectsHidden(bool hidden);
    // A rising damage level puts out the weapons of the class's listed slots and takes away its
    // funnels and flags, and plays structural damage with debris; the looks do not come back.
    void SetDamagedGFXLevel(int32_t level) override;
    // --- Unit operations ---
    // The display name when one was given (empty when it was given empty), else the name of the
    // ship's class. The text stays valid until the next call.
    const char* GetGuiName() const override;
    // Also remembers that a display name was given.
    void SetGuiName(const cString& text, int32_t unused) override;
    // Only a projectile (kind 1, an entity of type 41) launched by a surface ship interests the
    // ship; a submarine's does not.
    bool IsTargetOfInterest(const UnitInterestRecord& record) const;
    // The fire mode of the first working weapon of the kind (a device function, 7 the torpedo
    // tubes), or null when the ship has none.
    // Turns every turning gun of the ship to its platform's rest angles.
    void ResetTurrets();
    const MFireMode* GetWeaponKindEntry(int32_t kind) const;
    // Sends a plane off one of the ship's catapults: the one whose launch direction is nearest
    // the heading. Nothing without launches left, with a catapult not ready, or, in an island
    // capture game, when the player (negative: the local one) cannot pay for the plane.
    virtual void UseCatapult(float heading, int32_t player);
    // The point of the hull's box (the class's width and length about the ship's origin, its
    // height split evenly above and below) nearest the world point, in the world.
    cVector3 ClampToHullBox(const cVector3& point) const;
    // The navigator, its settings and the gunners' bot when missing; then the crew skill again
    // so that the new bots take it.
    void CreateBots();
    // The navigator takes the skill, then the vehicle (the guns) and the gunners' bot.
    void SetCrewSkill(int32_t skill);
    void SetSkillLevel(int32_t level) override { SetCrewSkill(level); }
    // The hull's aim points, ship-local, each valid once the load found it.
    struct HullAimPoint {
        cVector3 point;
        bool valid = false;
    };
    static constexpr size_t kAimMagazine = 0;
    static constexpr size_t kAimFuelTank = 1;
    static constexpr size_t kAimEngineRoom = 2;
    std::array<HullAimPoint, 3> aimPoints{};
    bool guiNameGiven = false;
    // The text GetGuiName answers with.
    mutable cString guiNameText;
    // The ship-local point an attacker aims at: with the chance one of the working aim points
    // (engine room, magazine, fuel tank by their weights), else a random point of the hull box
    // (extents as fractions of the half sizes about the centre) narrowing toward the ends.
    cVector3 GetAimPoint(const cVector3& extents, const cVector3& centre, float chance, float engineWeight,
                         float magazineWeight, float fuelWeight) const;
    // The attackers' pick: the precision spans the hull box about the bullet hint, the selector is
    // the chance of a vital section, the weights are the engine room's, magazine's and fuel tank's.
    cVector3 PickAimPoint(const cVector3& precision, const cVector3& bulletHint, float selector, float weight1,
                          float weight2, float weight3) override {
        return GetAimPoint(precision, bulletHint, selector, weight1, weight2, weight3);
    }
    bool IsAimPointValid(const cVector3&) override { return true; }
    // The class lists deck traffic or idle deck crew.
    bool HasDeckTraffic() const;
    // A hull section has exploded (the deck traffic keeps off).
    bool HasExplodedPart() const { return partsExploded; }

    // --- Landing ships ---
    // Puts landing ships into the water round the ship, one for each free landing point of the
    // nearest other party's command building in range: their number, or why none (-1 no landing
    // ship class, -2 no amount, -3 cooling down, -4 no free landing point, -5 no building, -6 only
    // the party's own, -7 none in range, -8 no free water).
    int32_t LaunchLandingShips();
    // Whether the ship could launch now against the building (none: the one in range).
    bool CanLaunchLandingShips(MCommandBuilding* building);
    // The command building the current order targets, else the one in range; null for none.
    MCommandBuilding* GetLandingTarget();

    // --- Sounds and wakes ---
    // The engine, sonar, bow-wave and propeller sounds of the vehicle class, on the model.
    void CreateSounds();
    // The bow sprays, the bow and stern waves (run ahead as if the ship had sailed ten seconds at
    // its start speed), the four wash effects and one smoke per funnel tied to its hull section.
    void CreateWakeEffects();
    // After a placement the wakes of the old spot are let go to play out and fresh ones of the
    // class start at the new one; wakes the ship does not have stay absent.
    void RestartWakeEffects();
    // Every frame: the engine and propeller "rpm" follow the engine order at the tuning's smooth
    // rate, the bow wave's "param00" the speed; a dead ship's sonar falls silent.
    void UpdateEngineSound(float dt);
    // The speed the bow wave and the wave scales refer to (0 for a ship that cannot move).
    float WaveReferenceSpeed() const;
    // Where the effects go: the model root, else the scene node.
    c3dNode* EffectNode();

    // --- Track ---
    // The point of the ship's track at a distance behind its newest point (ShipTrack::GetPoint).
    void GetTrackPoint(float distance, cVector3& point, cVector3& direction, float& turnRate) const {
        formationTrail.GetPoint(distance, point, direction, turnRate);
    }
    // Where a point lies relative to the track: how far beside it (the sign tells the side) and how
    // far behind the newest point along it.
    void GetTrackOffset(const cVector3& point, float& lateral, float& along) const;
    // Takes over the leader's track as if this ship had sailed it; its own path replaces the
    // leader's as the offset decays.
    void CopyLeaderTrack(const MShip& leader);
    // A new formation leader takes over the old leader's course: its navigator copies the old
    // one's state, the goal moved by the offset between the two ships in x and z.
    static void TakeOverLead(MShip& newLeader, MShip& oldLeader);
    // After a placement: the heading from the world matrix and the track restarted behind the ship.
    void ResetWakeAndTrack();
    // --- Placement (scripts, formations, the network) ---
    // Off a client, a formation follower takes only a point within 5 of zero, as the order to move
    // into its slot on its leader's track (and to turn along it); farther points are ignored. The
    // host tells the observers where the ship went; the hull's body, the stored transform and the
    // track follow, so the next step does not put the ship back; a leader then calls its
    // followers into their slots.
    void SetPosition(const cVector3& point) override;
    // As SetPosition for the heading; a follower's heading is sent by nobody, the leader's step
    // turns it.
    void SetHeading(float heading) override;
    // The whole matrix; the hull's body, the stored transform and the track follow. No message.
    void SetTransform(const cMatrix4& matrix) override;
    // The step's track point, and a formation leader's periodic formation update.
    void StepFormation(float dt);

    // --- Propulsion visuals ---
    // The propeller nodes "csavar_1" .. "csavar_4" and the rudders "rudder", "rudder_1",
    // "rudder_2" of the model.
    bool FindPropellerNodes();
    // The rudders and propellers turned by the helm's orders, then the waves and the wash.
    void AnimatePropulsion(float dt);
    // The bow wave where the line of the class's two wave points meets the water; stopped once the
    // line has been out of the water for 0.8 s.
    void UpdateBowWave(float dt);
    // The same with the stern-wave points.
    void UpdateSternWave(float dt);
    // The wash behind the propellers at the class's wash points, lingering 0.6 s after the engine
    // order falls to nothing.
    void UpdateRotorParticles(float dt);

    float hitPoints = 1.0f;
    // Two motion values of the hull, written each step while the ship lives: the rate of turn
    // about the world's up axis (radians per second, positive as the heading grows) and the forward
    // speed. The captain camera sways sideways by 3 x a x b, out of the turn.
    float motionA = 0.0f;
    float motionB = 0.0f;
    // A submarine's reference depth (the height of its periscope level: its camera goes under water
    // below it) and two state values that decide where its camera starts: the depth level (0 the
    // surface) and whether it is holding to the surface (for air or a catapult launch).
    float referenceDepth = 0.0f;
    float subStateValue = 0.0f;
    bool subStateFlag = false;

    // Owned here; both sit in the ship's component list.
    std::unique_ptr<MShipGameUnit> gameUnit;
    std::unique_ptr<MNavigatorBot> navigator;
    // The gunners' bot; it takes the crew skill.
    std::unique_ptr<MUnitHelperBot> helperBot;
    MUnitHelperBot* WeaponDirector() const override { return helperBot.get(); }
    // The first hull section whose damage state lists the flag takes it, so that it goes with
    // the section; with both halves of the break in two still whole it hangs on the bow when it
    // stands forward of the ship's centre, else on the stern, and follows its half when the
    // ship breaks.
    void AttachFlag(c3dNode* flag, int32_t n, const cVector3& at) override;
    void CreateWeaponDirector() override;
    MNavigatorSettings* navigatorSettings = nullptr;

    MShipDamageControl damageControl{this};
    DamageSmokeSet damageSmoke;
    std::array<int32_t, 6> repairPreferences{};
    float manoeuvrability = 1.0f;
    // Artillery, AA, torpedo, depth charge.
    std::array<float, 4> firePowerRatio{};
    std::array<float, 4> firePowerTotal{};
    bool kamikazeDetonated = false;
    bool partsExploded = false;
    std::vector<cVector3> sinkEffectPoints;
    std::vector<cRefPtr<cEffect>> sinkEffects;
    std::vector<cRefPtr<cEffect>> smokeStacks;
    float deadSoundTimer = 0.0f;
    // The bow sprays, the propeller wash and further effects that take the ship's visibility.
    std::array<cRefPtr<cEffect>, 2> bowParticles;
    // The waves drawn on the water and the wash at the class's wash points; the ship's activation
    // makes them from the class's effects.
    cRefPtr<cEffect> bowWave;
    cRefPtr<cEffect> sternWave;
    std::array<cRefPtr<cEffect>, 4> washEffects;
    // The wash each turning propeller drags (the class's fixed effect 61), on the propeller's node.
    std::array<cRefPtr<cEffect>, 4> extraEffects;
    // The visibility last handed to the effects (10: none handed yet).
    float appliedVisibility = 10.0f;
    // The guns' muzzle effects, hidden in the player's view.
    std::vector<cRefPtr<cEffect>> fireEffects;
    bool fireEffectsHidden = false;
    bool soundsEnabled = true;
    cRefPtr<cEffect> engineSound;
    cRefPtr<cEffect> sonarSound;
    cRefPtr<cEffect> bowWaveSound;
    cRefPtr<cEffect> propellerSound;
    // The parts named "Sound" of the four sounds, or null. Held by reference: a part whose sound
    // ended may leave its effect while the ship still drives it.
    cRefPtr<cEffectPartBase> engineEvent;
    cRefPtr<cEffectPartBase> sonarEvent;
    cRefPtr<cEffectPartBase> bowWaveEvent;
    cRefPtr<cEffectPartBase> propellerEvent;
    float engineRpm = 0.0f;
    // The debris items spawned by damage levels (the ambient traffic's kinds, in order).
    std::vector<int32_t> spawnedDebris;
    // Bubbles rising from a sunk hull (the class's fixed effect 74) at points in the hull, chosen at
    // death.
    std::array<cRefPtr<cEffect>, 5> sinkBubbles;
    std::array<cVector3, 5> sinkBubblePoints{};
    // The model node that lets the water surface show inside a sinking hull (the last whose name
    // holds "waterclip").
    c3dNode* waterclipNode = nullptr;
    // The gun angles last sent to observers, in gun order.
    std::vector<std::array<float, 4>> gunSyncAngles;

    ShipHelm helm;
    // The navigator's heading orders; the step turns a fresh one into the rudder order.
    ShipHelmOrder helmOrder;
    ShipTrack formationTrail;
    float formationTimer = 0.0f;
    // Counts down to the next exit-zone warning while the local player's ship leaves the map.
    float exitWarningTimer = 0.0f;
    // The last load read a saved track.
    bool trackLoaded = false;
    float repairTimer = 0.0f;
    HelmCommand helmsmanControl;
    // Not 0 while the helm is kept from the player's helmsman view.
    int32_t helmBlocking = 0;
    ShipControlEstimator controlEstimator;
    std::unique_ptr<MShipHull> hull;
    MLeakManager leakManager;
    float maxSpeed = 0.0f;
    float mass = 0.0f;
    float thrustMod = 1.0f;
    float turnEfficiency = 1.0f;
    bool steeringJam = false;
    bool engineJam = false;
    float sinkTime = 0.0f;
    float submergedTime = 0.0f;
    float syncTimer = -1.0f;
    float turnBoostTime = 0.0f;
    float turnBoost = 0.0f;
    float stopBoostTime = 0.0f;
    float stopBoost = 0.0f;
    float landingLaunchTimer = -1.0f;
    float landingShipCooldown = 0.0f;
    int32_t shipYardLaunch = 0;
    int32_t torpedoStock = -1;
    RepairZoneHolder repairZoneHost;
    RepairZoneArea* repairZone = nullptr;
    float torpedoRestockTimer = 0.0f;
    float heading = 0.0f;
    int32_t camoColor = 0;
    std::array<float, 4> camoColorGun{0.5f, 0.5f, 0.5f, 1.0f};
    // Placed from outside (a replay or a cutscene): the control estimator's values drive the
    // helm and the propulsion animation.
    bool externallyDriven = false;
    bool hitThisFrame = false;
    bool hitLastFrame = false;
    std::array<c3dNode*, 4> propellerNodes{};
    std::array<c3dNode*, 3> rudderNodes{};
    float rudderAngle = 0.0f;
    std::array<float, 4> propellerSpeeds{};
    // How long each wave's points have been out of the water.
    float bowWaveTimer = 1.0f;
    float sternWaveTimer = 1.0f;
    // Counts down while the engine is stopped; the wash stops below 0.
    float washTimer = 0.0f;

private:
    // The step node of the world's update lists.
    class UpdateNode : public cPriorityList {
    public:
        explicit UpdateNode(MShip& ship) : cPriorityList(&ship, 0), ship(ship) {}
        void Advance(float dt) override { ship.StepTransform(dt); }
        void AfterAdvance() override { ship.StoreTransform(); }
        void AdvanceLate(float dt) override { ship.Step(dt); }

    private:
        MShip& ship;
    };

    void Construct();
    void ReadCreationProperties();
    void StepBoost(float dt, float& time, float& level) const;

    UpdateNode updateNode{*this};
    cMatrix4 storedTransform;
};

// The formation's view of a leader ship's course: the point of its track at a longitudinal
// distance (positive ahead, negative astern of the leader), the course direction there and the
// turn rate recorded there; and a world point in the leader's formation coordinates.
void GetShipCoursePoint(const MShip& leader, float longitudinal, cVector3& point, cVector3& direction, float& turnRate);
void GetShipFormationCoords(const MShip& leader, const cVector3& point, float& lateral, float& longitudinal);
// The distance between the segments a0-a1 and b0-b1 in the x-z plane: 0 when they cross.
float SegmentDistance2D(const cVector3& a0, const cVector3& a1, const cVector3& b0, const cVector3& b1);

// The destroyer (type 7, unit category 1).
class MDestroyerShip : public MShip {
public:
    static constexpr int32_t kTypeCode = 7;
    explicit MDestroyerShip(bool lowRange = true, int32_t wantedId = 0) : MShip(kTypeCode, lowRange, wantedId) {}
    int32_t GetCategory() const override { return 1; }
};
