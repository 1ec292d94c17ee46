#pragma once
// A bot: the computer's hand on one weapon mount (one per kind of target), on a whole plane (the
// pilot bot) or on a unit's weapons. It is a member of its host's update list at priority 2 and
// holds one target: an entity, through a counted link so that the entity's removal clears it, or a
// world point. Its tuning comes from its bot class (BotClass.h) at its skill level.
//
// The two operations a weapon mount hands to all its gunners (Notify and Idle) are the base's
// navigator slots: a unit message and the plan state. No gunner kind answers them, so a mount's
// gunners do nothing and answer 0; only the ship navigator bot (issue 41e) gives them a meaning.
#include "core/link/LinkObserver.h"
#include "world/OrderTarget.h"
#include "world/update/PriorityListItem.h"

#include <cstdint>

class MBotClass;
class MGun;
class SEntity;
class cPropertySink;
class cPropertyVisitor;

class MBot : public cPriorityListItem, public cLinkObserver {
public:
    static constexpr int32_t kPriority = 2;
    // The idle time of a bot that never had a target.
    static constexpr float kInitialIdleTime = 999.0f;
    // The idle time of a gun sent to rest; also the rest time of a class that has none.
    static constexpr float kRested = 3.4028235e38f;
    // The idle rule's seat: role 0 of the host.
    static constexpr int32_t kGunSeat = 0;

    // Level 1, an empty target; in no list until attached.
    explicit MBot(const MBotClass* botClass = nullptr);
    // Releases the target's link (with the observer part), then leaves the host list.
    ~MBot() override;

    // Joins the host list, remembers its owner and takes the owner's skill level: a vehicle's own,
    // 1 for anything else (a gun hands its unit's level to its bots when it makes them).
    void AttachTo(cPriorityList* host) override;
    void Attach(cPriorityList* host) { AttachTo(host); }
    // For an owner that steps its bot itself (a plane its pilot, a gun its gunners): the host and
    // its level as AttachTo gives them, without a list.
    void AttachToHost(SEntity* host);
    // The bot kind test; every bot answers kind 0.
    virtual bool IsKindOf(int32_t kind) const { return kind == 0; }
    bool Predicate(intptr_t value) override;
    // Finished and inactive: the host list deletes it at its next pass.
    virtual void Finish() { RequestRemove(); }
    virtual const char* GetDebugName() const { return ""; }
    // The skill level 0..5 the bot reads its class at; kinds that copy level values refresh them.
    virtual void SetLevel(int32_t value) { level = value; }
    // Whether the bot would engage the entity.
    virtual bool CanTarget(SEntity* entity) { return false; }
    virtual float GetAccuracy() const { return 1.0f; }
    // The multiplier of the gun's projectile dispersion while the seat is the computer's.
    virtual float GetBulletThrowMul() const { return 1.0f; }
    virtual void OnUnitMessage(SEntity* entity, int32_t message) {}
    virtual int32_t GetPlanState() const { return 0; }

    // --- Target ---
    // Releases the entity's link and empties the target.
    virtual void ClearTarget();
    // A world point; an entity target goes with its link.
    virtual void SetTargetPosition(float x, float y, float z);
    // The entity with a link of its own; the current target again changes nothing, null clears.
    virtual void SetTargetEntity(SEntity* entity);
    // Whether the target is the one the unit's fire order names (the torpedo bot's business).
    virtual void SetIsFireTarget(bool isFireTarget) {}
    virtual bool HasTarget() const { return target.hasEntity || target.hasPoint; }
    // The target entity, null without one (or when it no longer resolves).
    virtual SEntity* GetTargetEntity();

    // A value every gunner of a mount receives together (MGun::ForEachGunner), and the mount's
    // query of its gunners (its answer; 0 for every gunner kind).
    virtual void Notify(int32_t value) {}
    virtual int32_t Idle() { return 0; }

    // A linked entity going away is the target going away.
    void OnSubjectDeleted(cLinkHandle* subject) override;

    // The bot's own save section ("_bot"); the gun that owns a gunner saves and loads it with the
    // gun. A kind without state of its own writes and reads nothing.
    virtual void Save(cPropertySink& writer) const {}
    virtual void Load(cPropertyVisitor& reader) {}

    // --- Shared by the bot kinds ---
    // The base part of every bot's save: the level and the target. A saved level outside 0..5 is
    // ignored, a point or range that is not finite is dropped, and an entity target takes its link.
    void SaveBase(cPropertySink& writer) const;
    void LoadBase(cPropertyVisitor& reader);
    // The gunner's idle clock: 0 while the bot has a target, else it counts. A computer seat idle
    // longer than the class's NoTargetTimeUntilRest sends a turning gun to rest, once; a human seat
    // on a rested gun restarts the clock at a quarter of that time.
    void UpdateIdleTime(float dt, MGun* gun);
    // Nobody or a computer player holds the host's seat (role) (true without a host).
    bool IsSeatComputerControlled(int32_t seat) const;
    // A gunner keeps its target only while the target lives, the gun and its unit live and the
    // target is not of the gun's own party.
    static bool IsGunnerTargetValid(const MGun* gun, SEntity* target);

    const MBotClass* Class() const { return botClass; }
    SEntity* Host() const { return hostEntity; }
    int32_t Level() const { return level; }
    float IdleTime() const { return idleTime; }
    const OrderTarget& Target() const { return target; }

    // The skill level, 0..5 (BotSkillLevel).
    int32_t level = 1;
    // Seconds since the bot last had a target; kRested once the gun went to rest.
    float idleTime = kInitialIdleTime;

protected:
    // The owner's level: a vehicle's skill level, else 1.
    void TakeHostLevel();

    const MBotClass* botClass;
    SEntity* hostEntity = nullptr;
    // The value field is the range (Range/SetRange).
    OrderTarget target;
};
