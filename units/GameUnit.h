#pragma once
// The command part of a unit that takes orders: a queue of up to ten orders (the head drives the
// unit in mode 1), each with an executor that keeps its path-following state, and one internal
// command of the unit's own AI (mode 2). Requests never change the state on the spot: they post an
// MT_GAMEUNIT message about the unit, and the state changes when the message is handled, so every
// machine of a session applies the same changes in the same order.
#include "world/update/PriorityListItem.h"
#include "core/link/LinkObserver.h"
#include "world/OrderTarget.h"
#include "world/entity/CommandObject.h"

#include <array>
#include <cstdint>
#include <memory>

class SEntity;
class UnitOrderType;
class MOrderExecutor;
class MNetEntMsg;
class PathCursor;

struct OrderEntry {
    // Null: the entry is empty.
    UnitOrderType* type = nullptr;
    OrderTarget target;
};

// An order-level helper that the unit kinds attach.
class MGameUnitHelper {
public:
    virtual ~MGameUnitHelper() = default;
    virtual void Step(float dt) = 0;
};

class MGameUnit : public cPriorityListItem, public cLinkObserver, public cCommandObject {
public:
    static constexpr int32_t kQueueSize = 10;
    // Command states: running, partly done, done.
    static constexpr int32_t kStateRunning = 0;
    static constexpr int32_t kStatePartlyDone = 1;
    static constexpr int32_t kStateDone = 2;
    // The attributes of MT_GAMEUNIT_ATTR.
    enum Attribute : int32_t {
        kAttrFreeFire = 0,
        kAttrFreeAttack = 1,
        kAttrPlayerCommandMask = 2,
        kAttrArtillery = 3,
        kAttrAa = 4,
        kAttrTorpedo = 5,
        kAttrDepthCharge = 6,
    };

    // Joins the unit's component list (when given) at priority 1.
    explicit MGameUnit(SEntity* unit, cPriorityList* host = nullptr);
    ~MGameUnit() override;

    // --- Queries ---
    UnitOrderType* GetCurrentOrder() const;
    // The current order's script name (null without one): a unit's "unitcommand" property.
    const char* CurrentCommandName() const override;
    OrderTarget& GetCurrentTarget();
    int32_t GetOrderCount() const;
    // The executor's cursor of the position (position 0's outside 0..9).
    PathCursor& GetPathCursor(int32_t i);
    // The executor of a moveonpath entry at the position, or null.
    MOrderExecutor* GetPathExecutor(int32_t i);
    MOrderExecutor* GetExecutor(int32_t i) const;
    // Mode 1: the target of the last attack order of the queue; mode 2: the internal target.
    OrderTarget& GetAttackTarget();
    // Where the head leads: a moveonpath head's final point, or the head target's position.
    bool GetDestination(cVector3& out);
    bool IsIdle() const;
    SEntity* Unit() const { return unit; }
    // The current target's entity as far as the unit's party knows it: null without a command, or
    // while a target that carries recon data is undetected by the party.
    virtual SEntity* GetKnownTargetEntity();
    SEntity* GetAttackTargetEntity() { return GetAttackTarget().GetEntity(); }
    // What a fire stance (0 hold fire, 1 free fire, 2 free attack, 3 attack only) switches on; the
    // unit kinds may read a stance their own way.
    virtual bool StanceAllowsFire(int32_t stance) const { return stance == 1 || stance == 2; }
    virtual bool StanceAllowsAttack(int32_t stance) const { return stance == 2 || stance == 3; }

    // --- Requests: each posts a message ---
    void SetCommand(UnitOrderType* type, const OrderTarget& target);
    void PostInternalCommand(UnitOrderType* type, const OrderTarget& target);
    void ClearCommands();
    void PostClearOrder(int32_t index);
    // Raise the primary (2) or internal state; reaching 2 on the authority posts the clear.
    void RaiseCommandState2(int32_t state);
    void RaiseCommandState(int32_t state);
    void FinishInternalCommand() { RaiseCommandState(kStateDone); }
    void ReportCommandDone(UnitOrderType* type, bool done);
    virtual void PostFreeFire(bool on);
    virtual void PostFreeAttack(bool on);
    // Posts both switches of the stance (StanceAllowsFire, StanceAllowsAttack).
    void SetFireStance(int32_t stance);
    void HoldFire() { SetFireStance(0); }
    void FreeFire() { SetFireStance(1); }
    void FreeAttack() { SetFireStance(2); }
    void PostPlayerCommandMask(int32_t mask);
    void PostArtilleryEnabled(bool on) { PostAttribute(kAttrArtillery, on); }
    void PostAaEnabled(bool on) { PostAttribute(kAttrAa, on); }
    void PostTorpedoEnabled(bool on) { PostAttribute(kAttrTorpedo, on); }
    void PostDepthChargeEnabled(bool on) { PostAttribute(kAttrDepthCharge, on); }
    // Posts a drawn point to the path being drawn (or a new path), or the removal of its last point.
    void PostAddUserPathPoint(const cVector3& point);
    void PostRemoveUserPathPoint();

    // --- The operations the messages apply ---
    // Applies an MT_GAMEUNIT message (89 to 96) about the unit; false for any other message.
    virtual bool HandleMessage(const MNetEntMsg& message);
    virtual bool AddOrder(UnitOrderType* type, const OrderTarget& target);
    void SetInternalCommand(UnitOrderType* type, const OrderTarget& target);
    void ClearInternalCommand();
    // Removes the entry at the index (0..9; any other index does nothing).
    void InternalClearPrimaryCommand(int32_t index);
    void ClearAllOrders();
    virtual void ApplyAttribute(int32_t id, int32_t value);
    void AddUserPathPoint(const cVector3& point);
    void RemoveLastUserPathPoint();
    void SetPathIndex(int32_t index);
    void SetLastPathParams(int32_t followMode, int32_t startMode);
    // True when a drawn point starts a new moveonpath order rather than extending the last one.
    bool StartsNewPathOrder();

    void SetFreeFire(bool on) { freeFire = on; }
    void SetFreeAttack(bool on) { freeAttack = on; }
    void SetWeaponEnables(bool artillery, bool aa, bool torpedo, bool depthCharge);

    // --- Checks ---
    bool ValidateOrder(UnitOrderType* type, OrderTarget& target);
    static bool SameTarget(OrderTarget& a, OrderTarget& b);
    // The queue's load: each entry weighs 1, a moveonpath entry the number of its user path points
    // when that is larger.
    int32_t GetQueueLoad() const;

    // --- Update and target tracking ---
    void Update(float dt) override;
    virtual bool StartCommand(bool primary);
    // The killed (and removed) notification of an entity an order targets.
    void OnLinkedEntityEvent(SEntity* entity);
    void OnSubjectFinished(cLinkHandle* subject) override;
    void OnSubjectDeleted(cLinkHandle* subject) override;
    // True when the target is lost (it became a point target); false when it moved to another plane
    // of the same squadron.
    virtual bool RetargetLostTarget(OrderTarget& target, bool primary);
    virtual bool DropOnTargetLoss(UnitOrderType* type, int32_t index) const;
    virtual void CopyCommandsFrom(MGameUnit& other);
    void ShareCommandsWith(SEntity* otherUnit);
    void FollowEntity(SEntity* entity);
    // The command building nearest to the point in x and z, or null.
    SEntity* NearestCommandBuilding(const cVector3& point) const;

    // --- Hooks of the unit kinds ---
    virtual bool RejectsFurtherOrder(UnitOrderType* type, const OrderTarget& target) { return false; }
    virtual bool ReplaceLastAttackOrder(UnitOrderType* type, const OrderTarget& target);
    virtual bool HasRoom(UnitOrderType* type) const;
    virtual void StepKind() {}
    int32_t ResetCommandState(bool primary);

    // 0 no command, 1 the queue's head drives the unit, 2 the internal command does.
    int32_t commandMode = 0;
    std::unique_ptr<MGameUnitHelper> aiHelper;
    bool freeFire = false;
    bool freeAttack = false;
    // While positive the unit counts as busy and posts no internal command; negative: inactive.
    float holdTime = -1.0f;
    bool primaryStarted = false;
    int32_t primaryState = kStateRunning;
    bool internalStarted = false;
    int32_t internalState = kStateRunning;
    std::array<OrderEntry, kQueueSize> orders{};
    OrderEntry lastPrimary;
    OrderEntry internalCommand;
    // Bit set: the player may give that group of commands (9 bits).
    int32_t playerCommandMask = 511;
    bool artilleryEnabled = true;
    bool aaEnabled = true;
    bool torpedoEnabled = true;
    bool depthChargeEnabled = true;
    // Carried with the unit's full command state for the unit kinds: three switches, a flag that
    // makes valueA an angle, and two values.
    std::array<bool, 3> kindSwitches{};
    bool kindFlag = false;
    float valueA = 0.0f;
    float valueB = 0.0f;

protected:
    // Posts the message about the unit: handled here, sent to the server and to the observers.
    void Post(MNetEntMsg& message);
    void PostAttribute(int32_t id, bool on) { PostAttributeValue(id, on ? 1 : 0); }
    void PostAttributeValue(int32_t id, int32_t value);
    void PostSetCommand(bool queued, UnitOrderType* type, const OrderTarget& target);
    void PostClear(bool hasIndex, int32_t index);
    // A counted link from this component to the target's entity (none without one).
    void Link(OrderTarget& target);
    void Unlink(OrderTarget& target);

private:
    void ReportStart(OrderEntry& entry);

    SEntity* unit;
    std::array<std::unique_ptr<MOrderExecutor>, kQueueSize> executors;
};

// Whether the player may give the unit that group of commands: always for a unit without command
// component.
bool IsPlayerCommandEnabled(int32_t bit, SEntity* unit);
// The unit's command component (through its command object), or null.
MGameUnit* GetCommandComponent(SEntity* unit);
// True on a session client: the authority (single play or the host) ends orders.
bool IsSessionClient();
