#pragma once
// The air-operations part that every carrier and land airfield carries: its plane stock by class,
// its launch slots and their states, the queue of slots waiting to take off, the squadron taking
// off now, the squadrons and planes in the landing pattern, the failure flags and the orders that
// only scripts read. The unit that carries it steps it, hands it its air-base messages and saves
// it in its "_airBase" table.
//
// Minimal (issue 41d, air bases): the launch station is still a ready switch that sends the next
// plane up from where it stands; only the carrier has its deck traffic yet.
#include "core/math/Vector3.h"
#include "units/air/squadron/PlaneSquadronLauncher.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class AirBaseRunway;
class MAirBaseTraffic;
class CPropTree;
struct cMatrix4;
class MAirBase;
struct MAirBaseRecord;
class MNetEntMsg;
class MPlane;
class MPlaneSquadron;
class MVehicleClass;
class SEntity;
class cPropertySink;
class cPropertyVisitor;
class cScriptValue;
class cBitReader;
class cBitWriter;

// Slot states; their names are the texts of SlotStateName.
enum AirBaseSlotState : int32_t {
    kSlotInHangar = 1,
    kSlotQueued = 2,
    kSlotSent = 3,
    kSlotReturning = 4,
    kSlotKilled = 5,
    kSlotFakeAir = 6,
};
// "in_hangar" .. "fakeair"; "invalid" for any other value.
const char* SlotStateName(int32_t state);

// A unit that carries an air-base part (the carrier and the airfield).
class MAirBaseCarrier {
public:
    virtual MAirBase& AirBasePart() = 0;

protected:
    ~MAirBaseCarrier() = default;
};

// An entity link that can be pointed at another entity; it lets go when its entity is deleted.
class AirBaseEntityRef {
public:
    SEntity* Get() const { return link ? link->Target() : nullptr; }
    void Set(SEntity* entity);

private:
    std::unique_ptr<cClearingEntityLink> link;
};

struct AirBaseStockEntry {
    MVehicleClass* planeClass = nullptr;
    int32_t count = 0;
    // The most planes one slot of the class may take.
    int32_t squadLimit = 5;
};

// One launch slot.
class AirBaseSlot {
public:
    explicit AirBaseSlot(MAirBase* base) : base(base) {}
    AirBaseSlot(const AirBaseSlot&) = delete;
    AirBaseSlot& operator=(const AirBaseSlot&) = delete;

    // A changed class brings its default equipment; the same class keeps the equipment.
    void SetClass(MVehicleClass* cls, int32_t n);
    SEntity* Squadron() const { return squadron.Get(); }
    void SetSquadron(SEntity* entity) { squadron.Set(entity); }
    SEntity* Target() const { return target.Get(); }
    void SetTarget(SEntity* entity) { target.Set(entity); }
    // Its squadron's current plane count while one is linked, else its count.
    int32_t Planes() const;
    // Its plane or squadron is out: present, and sent or on its way back.
    bool IsAirborne() const { return Squadron() && (state == kSlotSent || state == kSlotReturning); }

    MVehicleClass* planeClass = nullptr;
    int32_t count = 0;
    int32_t refillCount = 3;
    int32_t equipment = 0;
    int32_t state = kSlotInHangar;
    float stateTimer = 0.0f;
    bool launchNow = false;
    int32_t ownerPlayer = 9;
    MAirBase* base;

private:
    AirBaseEntityRef squadron;
    AirBaseEntityRef target;
};

struct LandingSquadronEntry {
    AirBaseEntityRef squadron;
    int32_t waitingPos = 0;
    float pollTimer = 0.0f;
    float pollInterval = 1.0f;
};

struct LandingPlaneEntry {
    int32_t planeId = 0;
    float distance = 0.0f;
    float speedmul = 1.0f;
    bool abort = false;
    bool leftside = false;
    int32_t state = 1;
};

// What a plane's pilot is told to fly: the holding point it circles (world), on which side of the
// runway, at which radius, its speed factor and its approach state.
struct LandingInstructions {
    cVector3 holdingPoint{};
    bool side = false;
    float radius = 500.0f;
    float speedmul = 1.0f;
    int32_t state = 1;
};

// The air-base record of a creation message.
struct AirBaseCreateState {
    struct Stock {
        int32_t classId = 0;
        int32_t count = 0;
        int32_t squadLimit = 0;
    };
    struct Slot {
        int32_t classId = 0;
        int32_t count = 0;
        int32_t equipment = 0;
        uint16_t squadronNetId = 0;
        int32_t state = 1;
    };
    // What the widths carry: 63 entries of each list.
    static constexpr int32_t kMaxEntries = 63;

    void Fill(const MAirBase& part);
    // The record as a creation message carries it: values beyond a field's bits are held at its
    // largest.
    void ToRecord(MAirBaseRecord& record) const;
    void FromRecord(const MAirBaseRecord& record);
    void Write(cBitWriter& writer) const;
    // False when the data ends early.
    bool Read(cBitReader& reader);

    int32_t maxInAirPlanes = 12;
    std::vector<Stock> stock;
    std::vector<Slot> slots;
};

class MAirBase {
public:
    // The most slots a base keeps: slot indices travel in 6 bits.
    static constexpr int32_t kMaxSlots = 63;
    // The notice (argument 0) the observers linked to the owner get after every slot or stock change.
    static constexpr int32_t kBaseChangedNotice = 4;

    explicit MAirBase(SEntity* owner);
    virtual ~MAirBase();
    MAirBase(const MAirBase&) = delete;
    MAirBase& operator=(const MAirBase&) = delete;

    // The part of a carrier (type 9) or an airfield (69); null for any other entity, and with
    // requireOwnerAlive also while the owner is gone.
    static MAirBase* FromEntity(SEntity* entity, bool requireOwnerAlive = false);

    SEntity* Owner() const { return owner; }
    bool IsOwnerGone() const;
    bool IsClosed() const { return runwayFailure || hangarFailure || IsOwnerGone(); }
    bool CanOperate() const { return !runwayFailure && !hangarFailure && !IsOwnerGone(); }
    // -1 closed, 1 busy (landing or taking off), 0 idle.
    int32_t GetStatus();
    bool IsReadyToSendPlanes() const { return CanOperate() && !LaunchingSquadron(); }
    bool AcceptsSquadron(const SEntity* squadron) const;
    static bool AcceptsOrder(const char* name);

    virtual float GetLandingLaneWidth() const { return 35.0f; }

    // --- Runway ---
    // The base's strip, centred at localPos in the owner's frame; made once when placed.
    void CreateRunway(const cVector3& localPos, float width, float length);
    AirBaseRunway* Runway() const { return runway.get(); }
    // The deck or apron traffic, which the carrier or the airfield hands over once placed.
    void SetTraffic(std::unique_ptr<MAirBaseTraffic> station);
    MAirBaseTraffic* Traffic() const { return traffic.get(); }
    // Not an unsupported squadron, and its first plane's size is one the base takes.
    bool CanTakeSquadron(SEntity* squadron) const;
    bool CanTakePlane(MPlane* plane) const;

    // --- Orders that only scripts read ---
    // Stores orders that differ from the stored ones and posts them to every machine; the orders
    // already stored post nothing.
    void SetOrders(bool first, bool second, int32_t value);
    bool FirstOrder() const { return ordersFlag1; }
    bool SecondOrder() const { return ordersFlag2; }
    int32_t OrderValue() const { return ordersValue; }

    // --- Slots ---
    int32_t SlotCount();
    // The slot of an index, null outside the slots.
    AirBaseSlot* Slot(int32_t index);
    bool ValidSlot(int32_t index);
    // Enters a state: the timer restarts (at 5 s when the slot was told to launch now) and the
    // change is logged.
    void EnterSlotState(int32_t index, int32_t state, bool timerRule = true);
    void SetSlotCount(int32_t n);
    int32_t FindOrAddFreeSlot();
    int32_t CountFreeSlots();
    void ResetAllSlots();
    bool CanSetSlot(int32_t index, MVehicleClass* cls, int32_t n);
    void SetSlot(int32_t index, MVehicleClass* cls, int32_t n);
    void ScriptSetSlot(int32_t index, MVehicleClass* cls, int32_t n, int32_t equipment);
    void QueueSlot(int32_t index);
    void UnqueueSlot(int32_t index);
    // 0 nothing to command, 1 taken, 2 refused. Commands: 1 launch, 2 recall or cancel, 3 attack.
    int32_t SlotCommand(int32_t index, int32_t command, SEntity* target, int32_t player, bool execute);
    void ReleaseSquadron(SEntity* squadron);
    void SendSlotStatus(int32_t index);
    const std::deque<int32_t>& ReadySlots() const { return readySlots; }

    // --- Counting ---
    int32_t GetPlanesAssigned();
    int32_t GetFreeCapacityExcept(int32_t index);
    int32_t GetStockTotal(const MVehicleClass* cls) const;
    int32_t GetStockAvailable(const MVehicleClass* cls);
    int32_t GetSquadLimit(const MVehicleClass* cls) const;
    void SetSquadLimit(const MVehicleClass* cls, int32_t n);
    int32_t GetStockOfClassIndex(int32_t classIndex) const;
    int32_t GetPlaneLimit() const { return maxInAirPlanes; }
    void SetPlaneLimit(int32_t n) { maxInAirPlanes = n; }

    // --- Stock ---
    void AddStock(MVehicleClass* cls, int32_t n);
    void TakeFromStock(MVehicleClass* cls, int32_t n);
    void RemovePlanes(MVehicleClass* cls, int32_t n);
    void RemoveAllPlanes();
    const std::vector<AirBaseStockEntry>& Stock() const { return stock; }
    // Marks the classes of "PlaneStock 1" .. "PlaneStock 12" used by the table's "Party".
    static void MarkStockClasses(const CPropTree& properties);

    // Fills the result table's entries for "planes"/"stock", "slots" or "numSlots".
    void WriteStatus(const cScriptValue& result, const char* key);

    // --- Launching ---
    // Squadrons that got this base as home base in single play wait here for a slot.
    void EnqueueAssign(SEntity* squadron);
    SEntity* LaunchingSquadron() const { return launchingSquadron.Get(); }
    void SetLaunchingSquadron(SEntity* squadron);
    // The launch station (runway or lift) can take a plane now.
    bool LaunchStationReady() const { return launchReady; }
    void SetLaunchStationReady(bool ready) { launchReady = ready; }
    // The station takes the plane as its next one: it leaves the hangar.
    void TakeNextPlane(MPlane* plane);
    // The game ids of the planes the station took, in order.
    const std::vector<int32_t>& LaunchedPlaneIds() const { return launchedIds; }
    // The base's per-step list of launch watchers.
    void AttachLauncher(std::unique_ptr<MPlaneSquadronLauncher> launcher);
    void StepLaunchers(float dt);
    int32_t LauncherCount() const { return static_cast<int32_t>(launchers.size()); }
    // Posts the script's launch request for the slot (default delivery).
    void PostLaunchRequest(int32_t index, bool forPlayer);
    // The receiver of a launch request: the player's air start at once, else the slot joins the
    // back of the launch queue; either way its planes leave the stock.
    void OnLaunchRequest(int32_t index, bool forPlayer);
    // Launches the slot now: its new squadron, or null when none was made (the slot keeps its
    // state then).
    SEntity* LaunchSlot(int32_t index, bool airStart);
    // A new squadron of the plane class leaving the base: on the runway, or for an air start in the
    // air above the base. Null for a normal take-off while another squadron is taking off, and for
    // an index that names no plane class.
    SEntity* CreateSquadron(bool airStart, int32_t classIndex, int32_t wingCount, int32_t equipment, SEntity* target,
                            int32_t ownerPlayer);
    // The script's LaunchSquadron: a free slot gets the planes and launches now, or queues while
    // another squadron is taking off; the slot's index, -1 without a class. The stock is unchanged.
    int32_t LaunchSquadron(MVehicleClass* cls, int32_t count, int32_t equipment);
    // Squadrons that got this base as home base in a session take off one at a time.
    void EnqueueTakeOff(SEntity* squadron);
    size_t TakeOffQueueSize() const { return takeOffQueue.size(); }
    // How the base makes its squadrons: the world's own by default; tests put in their own.
    using SquadronMaker = SEntity* (*)(const char* name, const cMatrix4& frame, const CPropTree& properties);
    static SquadronMaker& Maker();
    // Marks a slot for the script's launch: it passes the launch delay at its next step.
    void SetLaunchNow(int32_t index);

    // --- Landing queue (AirBaseLanding.cpp) ---
    // The squadron joins the landing pattern at the next holding level; its runway.
    AirBaseRunway* EnterLandingQueue(SEntity* squadron);
    LandingInstructions GetLandingInstructions(MPlane* plane);
    void SetPlaneAbort(const MPlane* plane);
    void ClearPlaneAbort(const MPlane* plane);
    bool GetLandingEntry(const MPlane* plane, LandingPlaneEntry& out);
    int32_t GetWaitingPos(const MPlane* plane);
    int32_t GetSquadronWaitingPos(const SEntity* squadron);
    bool IsSquadronLanding(const SEntity* squadron);
    // The pilots gave up: its entries go, its slots are out again.
    void LeaveLandingQueue(const SEntity* squadron);
    static void LeaveAllLandingQueues(const SEntity* squadron);
    // Its last plane landed: its slots are back in the hangar, refilled from the stock.
    void OnSquadronLanded(const SEntity* squadron);
    void PollLandingSquadrons(float dt);
    // Next poll interval of the squadron.
    float UpdateLandingSquadron(MPlaneSquadron* squadron);
    // The radius a plane circles at: its own landing radius, widened as the pattern fills.
    float CircleRadius(const MPlane* plane);
    // The holding point (world) of the plane for the side.
    cVector3 HoldingPoint(const MPlane* plane, bool side);
    bool InApproachCone(const MPlane* plane) const;
    size_t LandingPlaneCount();
    // The plane's entry, null for none (the caller holds the plane lock, as polling does).
    LandingPlaneEntry* FindLandingPlane(const MPlane* plane);
    // The steps of the poll: the approach state, the path left to the touchdown point and the
    // speed factor against the planes ahead.
    void UpdatePlaneState(LandingPlaneEntry& entry, bool asLeader, int32_t leaderState, float leaderDistance);
    void ComputeDistance(LandingPlaneEntry& entry);
    void ComputeSpeedMul(LandingPlaneEntry& entry);
    // The plane's x from the touchdown point (or the sum over its squadron's flying planes) is
    // positive (zeroPositive: or 0).
    bool SideOf(const MPlane* plane, bool ownX, bool zeroPositive);
    bool IsFar(const MPlane* plane) const;
    bool IsBeyondStandby(const MPlane* plane) const;
    bool IsAtHoldingPoint(const MPlane* plane);
    bool IsHeadingForHoldingPoint(const MPlane* plane);
    // The deck stations' last landing and whether their landing area is clear (until the stations
    // exist: long ago, and clear).
    float lastLandingTime = -1.0e9f;
    bool landingAreaClear = true;

    // --- Step, messages, setup and saves ---
    void Update(float dt);
    // True for the air-base message types (129..134, 136, 137).
    bool HandleMessage(const MNetEntMsg& message);
    // "RunwayFailure" and "HangarFailure" (any case): posted to every machine, true. Other names:
    // false, for the owner's own failures.
    bool SetFailure(const char* name);
    bool ClearFailure(const char* name);
    bool GetFailure(const char* name, bool& out) const;
    // The failure messages 114..117: true when the message was one.
    bool HandleFailureMessage(const MNetEntMsg& message);
    // From the scene's instance properties.
    void InitFromScene(const CPropTree& properties);
    void InitFromCreateState(const AirBaseCreateState& state);
    // Inside the owner's "_airBase" table.
    void Save(cPropertySink& sink);
    void Load(cPropertyVisitor& visitor);

    bool runwayFailure = false;
    bool hangarFailure = false;
    // Refused settings the host answered.
    int32_t refusalReplies = 0;
    int32_t suppplanetypes = 3;

private:
    friend struct AirBaseCreateState;

    AirBaseStockEntry* FindStock(const MVehicleClass* cls);
    void SendStockItem(const AirBaseStockEntry& entry);
    void ReportStock(const MVehicleClass* cls);
    void BindSquadron(MPlaneSquadron* squadron);
    // Steps the slot; true when it changed.
    bool StepSlot(int32_t index, float dt);
    void LaunchQueueStep();
    void TakeOffQueueStep();
    void EndOfTakeOffCheck();
    void ApplySetSlot(const MNetEntMsg& message);
    // Landing: the squadron's entry index, -1 for none (under squadronLock).
    int32_t FindLandingSquadron(const SEntity* squadron) const;
    void RemoveLandingSquadronAt(int32_t index);
    void ApplySlotStatus(const MNetEntMsg& message);
    // The host tells the player whose setting it refused what the slot really holds.
    void ReplySlotValues(int32_t index, const MNetEntMsg& request);
    void RemoveFromReady(int32_t index);
    void ClearSlots();

    std::recursive_mutex squadronLock;
    std::recursive_mutex planeLock;
    std::recursive_mutex slotLock;
    std::deque<int32_t> readySlots;
    AirBaseEntityRef launchingSquadron;
    std::vector<AirBaseStockEntry> stock;
    std::vector<std::unique_ptr<AirBaseSlot>> slots;
    int32_t maxInAirPlanes = 12;
    std::deque<AirBaseEntityRef> assignQueue;
    std::deque<AirBaseEntityRef> takeOffQueue;
    SEntity* owner;
    std::unique_ptr<AirBaseRunway> runway;
    std::unique_ptr<MAirBaseTraffic> traffic;
    std::vector<std::unique_ptr<LandingSquadronEntry>> landingSquadrons;
    std::vector<LandingPlaneEntry> landingPlanes;
    std::vector<int32_t> unsupportedSquadrons;
    bool ordersFlag1 = false;
    bool ordersFlag2 = false;
    int32_t ordersValue = 0;

    bool launchReady = true;
    std::vector<int32_t> launchedIds;
    std::vector<std::unique_ptr<MPlaneSquadronLauncher>> launchers;

public:
    void AddUnsupportedSquadron(const SEntity* squadron);
};
