#pragma once
// Minimal: single play's routing of posted messages (handled at once), the role owner slots, the
// creation of the entities announced by the network, the last remote state received for a unit,
// and the entity services the scene entities call through cNetEntityServices (replication lists,
// hit handling, messages), which only count their calls (local messages are handled at once); a
// change of the unit's recon level is only counted too (no script table, warning or message yet);
// the network part of the units is not there yet.
//
// The network part of every unit, which carries the unit's recon data.
#include "core/helpers/CallCounter.h"
#include "core/math/Vector3.h"
#include "units/ReconData.h"
#include "world/NetEntityServices.h"

#include <cstdint>

class SEntity;
class HitRecord;

class MNetEntMsg;
class UnitOrderType;
struct OrderTarget;

class MNetEntity : public MReconData {
public:
    // Delivery flags of PostMessage.
    static constexpr int32_t kDeliverLocal = cNetEntityServices::kDeliverLocal;
    static constexpr int32_t kDeliverToServer = cNetEntityServices::kDeliverToServer;
    static constexpr int32_t kDeliverToObservers = cNetEntityServices::kDeliverToObservers;
    // How many world steps a remote state counts as recent (1.5 s of simulated time).
    static constexpr int32_t kRecentSteps = 30;

    // Creates the entities announced by received messages and empties that queue.
    static void CreatePendingEntities();
    static inline cCallCounter pendingCreations;

    // Adds the present players to the entity's replication lists (network role 1).
    static void AddPresentPlayers(SEntity* entity);
    static inline cCallCounter presentPlayerAdds;
    // The network entity's damage handling of a dispatched hit.
    static void ApplyHit(SEntity* entity, HitRecord& hit);
    static inline cCallCounter appliedHits;
    // The one entry for unit messages: a message for local delivery is handled by the entity at
    // once (there is no session to queue it for); flags 0 take the default routing, which in single
    // play and on a host handles the message locally.
    static void PostMessage(SEntity* entity, const MNetEntMsg& message, int32_t flags);
    static inline cCallCounter postedMessages;
    static inline int32_t lastPostedType = 0;
    static inline int32_t lastPostedFlags = 0;
    // Sends the unit's new state to the other machines of the session.
    static void SendUpdate(SEntity* entity, const MNetEntMsg& message);
    static inline cCallCounter sentUpdates;
    // Announces the local player's claim (value 1) or release (0) of the unit's roles (a mask) with
    // an MT_ROLEOWNER message on the default routing. Only while a scene is played (in a session
    // only in the in-game state) and only when this machine has a player slot.
    static void SendRoleOwner(SEntity* unit, int32_t roles, int32_t value);
    // --- Formations ---
    // Whether the unit may follow the target: "follow" (any case), both live ships of one party
    // (neither a submarine), not one formation already, the target's first role owned by the
    // unit's owner or by anyone.
    static bool CanFollow(const SEntity* unit, const char* orderName, const SEntity* target);
    // The unit (with its followers when it leads) joins the target's formation, made with the
    // target as leader when it has none; nothing beyond the tuning's "FormationMaxCount".
    static void JoinFormation(SEntity* unit, SEntity* target);
    // The unit leaves its formation; a member given hands the lead to it when it is in the
    // formation and fit to lead, none leaves the choice to the formation.
    static void LeaveFormationNow(SEntity* unit, SEntity* member);

    // Gives the unit an order (a scene's initial command).
    static void PostCommand(SEntity* entity, UnitOrderType* order, const OrderTarget& target, int32_t flags);
    static inline cCallCounter postedCommands;

    // --- Role owner slots ---
    // A unit's owner slots run over two rows of its nine roles: 0..8 the role's owner (0..7 a
    // player slot, 8 none, 9 anyone), 9..17 the slot that controls it (0..7 a player, 8 none).
    static constexpr int32_t kRoleControllerBase = 9;
    // The slot; 8 for an index outside both rows or an entity that is not a game entity.
    static int32_t RoleOwnerSlot(const SEntity& entity, int32_t index);
    // Only 0..7 name a player slot (and index a player record).
    static bool IsPlayerSlot(int32_t slot) { return slot >= 0 && slot < 8; }
    // The flag of the player record of the slot (its computer player flag); false for anything
    // but a player slot with a record.
    static bool GetPlayerSlotFlag(int32_t slot);
    // The entity's slot of the role is 8 (none) or that player's flag is set.
    static bool IsSlotFreeOrFlagged(const SEntity& entity, int32_t index);

    // Whether a unit of the owner slot is played by a human: never for slots 8 and above; else
    // unless the slot's player (in single play the local player) is played by the computer.
    static bool IsPlayerControlled(int32_t ownerSlot);

    // Counts the change into reconLevelChanges.
    void OnReconLevelChanged(int32_t party, int32_t oldLevel, int32_t newLevel) override;
    static inline cCallCounter reconLevelChanges;

    // The last attacker that hit the unit (its network id, 0 for none): the hit processor records
    // it, and healing to full strength forgets it.
    void SetLastAttacker(uint16_t attackerId) { lastAttackerId = attackerId; }
    void ResetLastAttacker() { lastAttackerId = 0; }
    uint16_t LastAttackerId() const { return lastAttackerId; }

    // Keeps the last state a peer sent for the unit, as its message carries it.
    void StoreRemoteState(int32_t step, const cVector3& a, const cVector3& b, float value, uint8_t flag);
    // True while the stored state is less than kRecentSteps world steps old; false until a state
    // has been stored.
    bool IsRemoteStateRecent() const;

private:
    uint16_t lastAttackerId = 0;
    bool hasRemoteState = false;
    int32_t remoteStep = 0;
    cVector3 remoteA;
    cVector3 remoteB;
    float remoteValue = 0.0f;
    uint8_t remoteFlag = 0;
};
