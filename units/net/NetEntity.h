#pragma once
// The network part of every networked entity (units, weapon mounts, bombs and the kinds built on
// them, replicated paths, the table-sync entity): its recon data, the players that observe it, and
// the one road by which its messages leave it (PostMessage). An entity owns its part and answers it
// from SEntity::GetNetEntity; the part's net id is the entity's object id (1..4095, the first id
// pool).
#include "core/helpers/CallCounter.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "units/ReconData.h"
#include "world/NetEntityServices.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class MMultiMsg;
class cPropertySink;
class cString;
class cScriptValue;
class MMultiPlayer;
struct PlayerRecord;
class SEntity;
class HitRecord;

class MNetEntMsg;
class MRoleOwnerMsg;
class MCommandMsg;
class UnitOrderType;
struct OrderTarget;

// One observing player of an entity.
struct MNetObserver {
    // Null stands for the host as a client sees it.
    PlayerRecord* player = nullptr;
    // Tick of the last state message sent to this player.
    int32_t lastSyncTick = -999999;
    // Tick (16 bits) of the last state message accepted from this player.
    uint16_t lastReceivedTick = 0;
    // A buffer that a unit's sync code may attach; freed with the record.
    std::unique_ptr<uint8_t[]> syncBuffer;
};

// The colour of a health fraction on the map and score screens: green at 1, yellow at 0.5, red at
// 0, blended linearly between (alpha 1).
cVector4 HealthColour(float fraction);

class MNetEntity : public MReconData {
public:
    // The part of owner (null for a part on its own). It joins the network-entity list; on a client
    // a scene entity (built while the announce flag is clear) observes the host.
    explicit MNetEntity(SEntity* owner = nullptr);
    // On the host, after the scene was announced, the observers learn of the removal (MT_DESTROY).
    ~MNetEntity() override;
    SEntity* Owner() const { return owner; }
    // The owner's object id; 0 without an owner or for an owner without an id.
    uint16_t NetId() const;

    // --- Routing ---
    // The routing bits (kDeliverLocal, kDeliverToServer, kDeliverToObservers) of a message posted
    // with flags (not 0) in a session mode; relay is set when a client must ask the host to pass
    // the message on. A control message is applied at once by the client that sends it.
    static int32_t Route(int32_t mode, int32_t flags, bool control, bool& relay);
    // The shipyard and air-base slot messages and the control kind.
    static bool IsControlMsg(const MMultiMsg& message);
    // The session the network entities post through: the world's, unless one was set (a process
    // that runs several sessions side by side, as the loopback tests do).
    static MMultiPlayer* Session();
    static void UseSession(MMultiPlayer* session) { sessionOverride = session; }
    // Host only: to every observer but skip (null: for a control message its sender's player).
    static void SendToObservers(SEntity* entity, const MNetEntMsg& message, const PlayerRecord* skip);
    // Stamps the net id and sends to that player's peer.
    static void SendToPlayer(SEntity* entity, const PlayerRecord* player, const MNetEntMsg& message);
    // Stamps the net id and sends to the host.
    static void SendToServer(SEntity* entity, const MNetEntMsg& message);

    // --- Observers ---
    // Appends a record and a pending announcement for the player; no check for a duplicate.
    void AddObserver(PlayerRecord* player);
    // Removes the first record and the first pending announcement of the player.
    void RemoveObserver(const PlayerRecord* player);
    MNetObserver* FindObserver(const PlayerRecord* player);
    const std::vector<MNetObserver>& Observers() const { return observers; }
    std::vector<MNetObserver>& Observers() { return observers; }
    const std::vector<PlayerRecord*>& PendingAnnouncements() const { return pendingAnnouncements; }
    static void AddObserverToAll(PlayerRecord* player);
    static void RemoveObserverFromAll(const PlayerRecord* player);
    // On the host: every used player slot (in slot order) observes every network entity.
    static void AddSessionObservers(MNetEntity& entity);
    // Every network part in the order it was made.
    static const std::vector<MNetEntity*>& All();
    // Set by AddObserver, cleared by whoever announces the new observers.
    static inline bool observersChanged = false;
    // Clear while a scene is built from its files: every machine builds those entities itself, so
    // they are not announced, not reported dead or destroyed.
    static inline bool announce = true;
    // Set on the host for a unit of the scene file that the host alone makes (the generators'):
    // unlike the rest of the scene it is announced once the scene is loaded.
    bool announceFromScene = false;
    // Set while the player's command screen issues orders: command messages carry it.
    static inline bool commandIssue = false;

    // --- Ticks ---
    // The world-step counter.
    static int32_t GetCurrentTick();
    // The 32-bit tick nearest to reference whose low 16 bits are tick16.
    static int32_t UnwrapTick(uint16_t tick16, int32_t reference);
    // Seconds since the part was made.
    float GetAge() const;
    int32_t CreationTick() const { return creationTick; }

    // The order prototype the command names (its id byte); null when none has that id.
    static UnitOrderType* GetCommandOrder(const MMultiMsg& command);

    // --- Replication (host) ---
    // The rotation slot of a unit class, 0..11; 255 never comes up.
    virtual int32_t GetSyncSlot() const { return 255; }
    // Decides whether the observer needs a state message now (ComputeSyncLevel with the class's
    // distance table); nothing for an entity without state of its own.
    virtual void ComputeSync(MNetObserver& observer) {}
    // Sends the state to the observer and stamps its last sync tick.
    virtual void SendSync(MNetObserver& observer, int32_t segment) {}
    // A client's report of a unit its player controls, to the host (the host's observer record,
    // or none); nothing for a unit that sends no such report.
    virtual void SendOwnerSync(MNetObserver* observer) {}
    // Applies an accepted state message; the unit's own handler when the part has none.
    virtual void OnSyncMessage(MNetEntMsg& message);
    // Sends the creation message to a new observer.
    virtual void AnnounceTo(PlayerRecord* player) {}
    // One row of a distance table: from this distance on, a state message every interval ticks
    // (the rows between are interpolated).
    struct SyncStep {
        float distance;
        int32_t interval;
    };
    // Sets the sync level (0..64) of the entity for the observer from its distance table (ending
    // with the largest float) and queues it when it is 1 or more; true when queued.
    static bool ComputeSyncLevel(MNetEntity& entity, MNetObserver& observer, bool force, const SyncStep* table,
                                 int32_t rows);
    // The host's pass: every active entity's observers with a connected peer are considered, then
    // the most urgent states are sent first.
    static void ReplicateAll();
    // The creation messages of the entities for the players that observe them since the last call.
    static void AnnounceNewObservers();
    // A client's camera report to the host (MT_CAMERA): the world camera's position, view
    // direction and field of view; the map flag stays clear (no map screen reports it yet). Then
    // the plane the local player flies and holds the first role of sends its owner report.
    static void SendCamera();
    // The current tick mod 12, written at the end of each pass.
    static inline int32_t rotationSlot = 0;
    int32_t syncLevel = 0;
    // Until this tick the sync interval is capped at the table's fourth row.
    int32_t holdUntilTick = -1;

    // --- Received messages ---
    // The session's handler of the entity messages: result 0 keeps the message for a later
    // frame, 1 takes it (a creation waits in the pending queue), 2 is done with it. Commands may
    // come up to 6000 ticks early, other messages 60; a message for a missing entity waits 9
    // ticks (a recon level 599).
    static void DispatchNetMessage(MMultiMsg& message, int32_t& result);
    // Builds the entities of the queued creation messages with the carried ids; a second creation
    // for an id in use, a class the table lacks and id 0 are skipped.
    static void ProcessPendingCreates();
    static size_t PendingCreateCount();
    // A state message is applied unless it is older than the last one applied from its sender.
    static void OnSyncReceived(SEntity* entity, MNetEntMsg& message);
    // The host first passes a relayed message on to the observers; then the message takes effect.
    static void HandleMessage(SEntity* entity, MNetEntMsg& message, int32_t& result);
    // The messages every network entity understands; the rest go to the unit's own handler.
    static bool HandleOwnMessage(SEntity* entity, MNetEntMsg& message, int32_t* result);
    // A squadron's role message applied to a member without the role algorithm.
    static void ApplyRoleMessage(SEntity* entity, MRoleOwnerMsg& message);
    // The player (position) whose peer sent the message, as role messages name players; -1 for a
    // message posted here or a sender that is not seated.
    static int32_t SenderPlayer(const MMultiMsg& message);

    // --- Posting operations ---
    // MT_FORMATION_JOIN to everyone when the unit may follow the target.
    static void Follow(SEntity* unit, SEntity* target);
    // MT_FORMATION_LEAVE to everyone when the unit is in a formation and the member is null or an
    // active, living member of it.
    static void LeaveFormation(SEntity* unit, SEntity* member);
    // Every member that still has a formation leaves it, the leader last.
    static void DisbandFormation(SEntity* unit);
    // MT_SETGUINAME: the name is kept; the host tells the observers.
    static void PostGuiName(SEntity* unit, const char* name, int32_t value);
    // MT_ACTIVATE (1 or 0) to the observers, unless the change came from the network.
    static void PostActivation(SEntity* unit, bool active, bool fromNetwork);
    // MT_DEADMEAT to the observers (host, scene announced) and the unit leaves its formation; once
    // per entity.
    static void AnnounceKill(SEntity* unit, int32_t flag);
    bool killAnnounced = false;

    // Delivery flags of PostMessage.
    static constexpr int32_t kDeliverLocal = cNetEntityServices::kDeliverLocal;
    static constexpr int32_t kDeliverToServer = cNetEntityServices::kDeliverToServer;
    static constexpr int32_t kDeliverToObservers = cNetEntityServices::kDeliverToObservers;
    // How many world steps a remote state counts as recent (1.5 s of simulated time).
    static constexpr int32_t kRecentSteps = 30;

    // Creates the entities announced by received messages and empties that queue.
    static void CreatePendingEntities();
    static inline cCallCounter pendingCreations;

    // On the host: every used player slot that does not observe the entity yet starts to.
    static void AddPresentPlayers(SEntity* entity);
    static inline cCallCounter presentPlayerAdds;
    // The network entity's damage handling of a dispatched hit.
    static void ApplyHit(SEntity* entity, HitRecord& hit);
    static inline cCallCounter appliedHits;
    // The one entry for unit messages, routed by Route (flags 0: the default flags, local in single
    // play and on the host, to the server on a client). Flags 4 alone send only from the host.
    static void PostMessage(SEntity* entity, const MNetEntMsg& message, int32_t flags);
    // The local delivery of a posted message: in play a copy joins the session's queue and is
    // dispatched as a received one (behind the message being dispatched, else at the end); before
    // play, without a session that dispatches entity messages, or for an entity the queue's id
    // cannot find again, it is dispatched here and now.
    static void DeliverLocal(SEntity* entity, const MNetEntMsg& message);
    // The entity's own handling of a message delivered here.
    static void HandleLocal(SEntity* entity, const MNetEntMsg& message);
    static inline cCallCounter postedMessages;
    // The last message posted and its flags, for the tests; units post from the world step's
    // workers at once, so these are atomic.
    static inline std::atomic<int32_t> lastPostedType{0};
    static inline std::atomic<int32_t> lastPostedFlags{0};
    // Sends the unit's new state on: a client to the host, the host to every observer.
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

    // Gives the unit an order: MT_COMMAND on the default routing (the unit's AI group hears of it
    // at once). A plane target stands for its squadron; argument 1 replaces the unit's orders.
    static void PostCommand(SEntity* entity, UnitOrderType* order, const OrderTarget& target, int32_t argument);
    // MT_COMMAND where it is applied: a ship reads the order itself, the other units queue it.
    static void OnCommand(SEntity* entity, const MCommandMsg& message);
    static inline cCallCounter postedCommands;

    // --- Role owner slots ---
    // A unit's owner slots run over two rows of its nine roles: 0..8 the role's owner (0..7 a
    // player slot, 8 none, 9 anyone), 9..17 the slot that controls it (0..7 a player, 8 none).
    // A player slot here, like a unit's owner, is a position of the match (an index of the
    // world's position table), not the index of a session's slot record: in a session the slot
    // record of player 1 may sit on position 4, and its units' roles then read 4.
    // The player index of a record: the position whose table entry it is; 8 for null or a record
    // seated nowhere. Observers and received messages name records; roles compare indices.
    static int32_t PlayerIndexOf(const PlayerRecord* record);
    // The record of the player index (the position table's), or null outside 0..7.
    static PlayerRecord* PlayerRecordOf(int32_t player);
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

    // The parties' recon of the unit changed: the recon of the party is refreshed, the unit's script
    // table "reconlevel"[party] (except on a client) and the warning manager learn the level, the
    // host tells the human players of that party (MT_RECONLEVEL), the local player's party sets
    // the unit's visibility, and the opposing party's sighting holds its level.
    void OnReconLevelChanged(int32_t party, int32_t oldLevel, int32_t newLevel) override;
    static inline cCallCounter reconLevelChanges;
    // The recon level of the unit as the opposing party knows it: the level of party 1 for a unit
    // of party 0, else of party 0; a higher level reached less than 30 s ago still holds.
    int32_t GetDisplayedReconLevel() const;
    // The recon of every party that sees the unit (level above 0) is refreshed.
    void RefreshSeeingParties();
    int32_t reconHoldLevel = 0;
    float reconHoldTime = -1e10f;
    // 1 while the local player's party sees the unit at level 2 or more.
    float localVisibility = 0.0f;

    // --- Damage attribution ---
    // A hit of amount damage from source (the projectile or unit that hit, may be null) at the
    // game time: a positive amount stamps the hit time and, when the source carries shot data,
    // credits its firing unit (or the shot's player when the unit is gone) and keeps the shot's
    // weapon kind. Zero damage changes nothing here.
    void OnDamaged(float damage, SEntity* source, float gameTime);
    // The object class of the last credited attacker (19 until one is).
    int32_t attackerClass = 19;
    int32_t attackerParty = 2;
    // The player slot credited with the last hit; -1 for none.
    int32_t lastBantoPlayerIndex = -1;
    // The weapon kind of the last credited hit (0 until one is).
    int32_t lastDamageKind = 0;
    float lastHitTime = -1e10f;
    // -1 never hit by a credited attacker, 1 by one attacker only, 0 by more than one.
    int32_t singleAttackerState = -1;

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

    uint8_t hasPlrCmd = 0;

    // --- Initial state ---
    // First phase: a unit placed with a property table takes its "ResourceUsage" (0 when absent);
    // a value other than 0 is taken out of the table.
    void ReadResourceUsage();
    // Second phase: a unit placed with a property table takes the owner player its "OwnerPlayer"
    // names (0..9; the unit keeps its own without one) and its "Invincible" value (an integer as a
    // float). A creation message's fields are applied as the entity is built from it.
    void InitNetProperties();
    float resourceUsage = 0.0f;
    // Nonzero for units of the support manager; creation messages carry it.
    uint32_t supportMarker = 0;
    // The script property "reconlevel" (the key without case): table[key] becomes a table of the
    // three parties' levels, each the forced level while one is forced. Other keys: nothing.
    void ReadReconLevel(const cScriptValue& table, const cString& key) const;
    // Writes the three parties' levels into the table at 0, 1 and 2.
    void FillReconLevels(const cScriptValue& levels) const;

    // --- Selling ---
    // MT_UNITSOLD: the unit leaves at the game time of the message's tick plus the sell delay;
    // the local player gives up its roles, the roles fall to the computer, the view goes to limbo
    // when the player steered the unit, and (but on a client) the unit clears its orders and stops.
    void OnUnitSold(const MNetEntMsg& message);
    // While removalTime is set, every step: once the game time reaches it the unit (but on a
    // client) counts as sold for its owner and is removed.
    void UpdateSold();
    // The game time at which a sold unit leaves; 0 while not sold.
    float removalTime = 0.0f;

    // --- Death and removal ---
    // The parties that see the unit refresh their recon; a unit destroyed by damage names its
    // last attacker's script table under "LastBanto" in its own.
    void OnKilled();
    // The parties that see the unit refresh their recon.
    void OnRemovedFromWorld();

    // --- Visibility ---
    // The owner takes its first child's two visibility values when that child is a network
    // entity (each 1 while the scripts force the child's or every unit's 3D visibility,
    // SGameEntity::forced3dVisibility); else both become value. The airfield of the local
    // player's party asks for 1 every frame, a plane leaving the hangar for 1, a squadron's
    // planes for 0 in the last seconds before a sale removes them.
    void InheritVisibility(float value);
    // The unit's own visibility value (the second is localVisibility).
    float visibility = 0.0f;

    // --- Save data ---
    // "_netEntity": "_reconData" (the recon records), "hasPlrCmd", "formation" when the owner leads
    // its formation, "lastBanto" with the last attacker's "id", and "lastBantoPlayerIndex".
    void Save(cPropertySink& sink) const;
    // A saved game's "_netEntity" from the entity's save table; absent fields keep their values.
    // The formation is not rebuilt from it.
    void LoadSaved(const cScriptValue& saveTable);

private:
    static inline MMultiPlayer* sessionOverride = nullptr;
    SEntity* owner = nullptr;
    // The owner's id, taken when the part is made (the owner's game part is built first).
    uint16_t netId = 0;
    std::vector<MNetObserver> observers;
    std::vector<PlayerRecord*> pendingAnnouncements;
    int32_t creationTick = 0;
    uint16_t lastAttackerId = 0;
    bool hasRemoteState = false;
    int32_t remoteStep = 0;
    cVector3 remoteA;
    cVector3 remoteB;
    float remoteValue = 0.0f;
    uint8_t remoteFlag = 0;
};
