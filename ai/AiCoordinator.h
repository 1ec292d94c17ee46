#pragma once
// One strategic role of an AI player: it holds groups (linked, not owned), decides for them at
// each strategic step and asks the support manager for reinforcements. Groups flow between the
// roles of the mixed modes: new ones start in Defend or Capture, Defend hands free groups to
// Capture, Capture hands what it cannot use to Attack or Sell.
#include "core/String.h"
#include "core/link/LinkObserver.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

class AiGroup;
class HighLvlAIPlayer;
class SEntity;
struct AiParamBlock;
struct AiUnitDesc;

class AiCoordinator : public cLinkObserver {
public:
    enum Kind { kDefend, kAttack, kSell, kCapture, kDuel, kEscort, kSiege, kCompetitive };

    AiCoordinator(HighLvlAIPlayer* owner, const char* name);
    // Lets every group go (their coordinator cleared).
    ~AiCoordinator() override;

    void OnSubjectDeleted(cLinkHandle* subject) override;
    virtual int32_t GetKind() const = 0;
    bool IsKind(int32_t k) const { return k == GetKind(); }
    virtual void Update() = 0;
    virtual void RemoveGroup(AiGroup* group);
    // "<name> Coordinator".
    cString GetName() const { return name.Concat(" Coordinator"); }
    virtual bool TakeUpdateRequest();

    void AddGroup(AiGroup* group);
    bool HasGroup(const AiGroup* group) const;
    float GetGroupsCost() const;
    const std::vector<AiGroup*>& Groups() const { return groups; }
    // Moves the group from here to the other coordinator.
    void HandOver(AiGroup* group, AiCoordinator* other);

    // Reinforcements against the targets at the nearest base of the party that can compose any;
    // true when a request went out. Refused below an amount of 0.5 or without targets.
    bool RequestUnits(const cVector3* point, float amount, const std::vector<AiUnitDesc>& targets,
                      const cString& callbackText, bool mixDomains);
    // A base's claim to a request: its composition's value, weighed by the travel time of the
    // slowest class over the squared horizontal distance (the first travel time's factor without a
    // point). A lone base takes whatever it can compose.
    static float BaseScore(const AiParamBlock& p, size_t baseCount, bool hasPoint, float square, float speed,
                           float value);
    // The single modes' reinforcement: nothing while banned or while a request is pending.
    void SpawnAgainst(const cString& callbackText, bool fromBases, bool fromUnits, int32_t baseKind);

    cString name;
    HighLvlAIPlayer* owner;
    bool updateRequested = false;
    int32_t party = 0;
    int32_t enemyParty = 1;

protected:
    std::vector<AiGroup*> groups;
};

// The spawn points, nearest first by horizontal distance to the point.
void SortSpawnBasesByDistance(std::vector<SEntity*>& out, const std::vector<SEntity*>& bases, const cVector3& point);
