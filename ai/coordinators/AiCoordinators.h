#pragma once
// The coordinator kinds. Defend keeps groups at what the party must hold, Capture sends the free
// groups at the capture points it does not own, Attack sends what Capture cannot use at the best
// enemy group, Sell takes groups home to be sold; the single modes' coordinators (Duel, Escort,
// Siege, Competitive) each play their mode's one group and call reinforcements when it is gone.
#include "ai/AiCoordinator.h"
#include "ai/strategy/AiUnitDesc.h"

#include <vector>

struct AiParamBlock;

class DefendCoordinator : public AiCoordinator {
public:
    explicit DefendCoordinator(HighLvlAIPlayer* owner) : AiCoordinator(owner, "Defend") {}
    int32_t GetKind() const override { return kDefend; }
    // Weighs the threat on every defended object, sends the capture groups to the threatened
    // ones, lets the rest hold, hands what is not needed to Capture, merges the groups that
    // defend one object and asks for one reinforcement for the most pressed object.
    void Update() override;
    // A group without a capture unit defends where it is; one with one patrols to the object.
    void AssignTarget(AiGroup* group, SEntity* object);
    // The object a capture group is patrolling to (none), else the group's leader.
    static SEntity* FindDefendedObject(const AiGroup* group, const std::vector<SEntity*>& objects);
};

class CaptureCoordinator : public AiCoordinator {
public:
    explicit CaptureCoordinator(HighLvlAIPlayer* owner) : AiCoordinator(owner, "Capture") {}
    int32_t GetKind() const override { return kCapture; }
    // Rates every point the party does not hold, pairs groups with points greedily until each
    // point has force enough, merges small groups sent to one point, hands the unused groups to
    // Sell (the party holds a point) or Attack, and asks for reinforcements ever more often.
    void Update() override;
    // The point's group is attacked; else a group with a fixed unit defends, others patrol there.
    void AssignTarget(AiGroup* group, SEntity* point);
    // The point the party does not hold that the group is already working on, or none.
    SEntity* GetCurrentTarget(const AiGroup* group) const;
    // The enemy units within "Capture_CollectDefendersDist" of the point; the point itself when
    // there are none.
    void CollectDefenders(SEntity* point, std::vector<AiUnitDesc>& out) const;
    float GroupVsPointValue(const AiGroup* group, SEntity* point) const;
    // Y joins X when both group themselves, are small (3 together), near and of one kind.
    static void TryMerge(AiGroup* x, AiGroup* y);

    float elapsed = 0.0f;
    float sinceSpawn = 0.0f;
    float lastUpdateTime = -1.0f;
};

class AttackCoordinator : public AiCoordinator {
public:
    explicit AttackCoordinator(HighLvlAIPlayer* owner) : AiCoordinator(owner, "Attack") {}
    int32_t GetKind() const override { return kAttack; }
    void Update() override;
    // The enemy group with the best value, nearer and objective-holding groups first.
    static void AttackBestTarget(AiCoordinator& coordinator, AiGroup* group, float ratio);
    // One enemy group's score: its value, in full up to "FreeAttack_NearDist" and a tenth from
    // "FreeAttack_FarDist" on, raised when it holds an objective of the party or is already the
    // group's target.
    static float TargetScore(const AiParamBlock& p, float value, float distance, bool holdsObjective,
                             bool isCurrent);
};

class SellCoordinator : public AiCoordinator {
public:
    explicit SellCoordinator(HighLvlAIPlayer* owner) : AiCoordinator(owner, "Sell") {}
    int32_t GetKind() const override { return kSell; }
    void Update() override;
};

// The common frame of the single modes: an empty list calls reinforcements.
class SingleModeCoordinator : public AiCoordinator {
public:
    SingleModeCoordinator(HighLvlAIPlayer* owner, const char* name, const char* callback, bool fromBases)
        : AiCoordinator(owner, name), callbackText(callback), fromBases(fromBases) {}
    bool TakeUpdateRequest() override;
    void Update() override;

protected:
    virtual void UpdateGroup(AiGroup* group) = 0;
    virtual int32_t BaseKind() const { return -1; }

private:
    cString callbackText;
    bool fromBases;
};

class DuelCoordinator : public SingleModeCoordinator {
public:
    explicit DuelCoordinator(HighLvlAIPlayer* owner) : SingleModeCoordinator(owner, "Duel", "[duel]", true) {}
    int32_t GetKind() const override { return kDuel; }

protected:
    void UpdateGroup(AiGroup* group) override;
};

class EscortCoordinator : public SingleModeCoordinator {
public:
    explicit EscortCoordinator(HighLvlAIPlayer* owner) : SingleModeCoordinator(owner, "Escort", "[escort]", false) {}
    int32_t GetKind() const override { return kEscort; }

protected:
    void UpdateGroup(AiGroup* group) override;
};

class SiegeCoordinator : public SingleModeCoordinator {
public:
    explicit SiegeCoordinator(HighLvlAIPlayer* owner) : SingleModeCoordinator(owner, "Siege", "[siege]", false) {}
    int32_t GetKind() const override { return kSiege; }

protected:
    void UpdateGroup(AiGroup* group) override;
};

class CompetitiveCoordinator : public SingleModeCoordinator {
public:
    explicit CompetitiveCoordinator(HighLvlAIPlayer* owner)
        : SingleModeCoordinator(owner, "Competitive", "[competitive]", false) {}
    int32_t GetKind() const override { return kCompetitive; }

protected:
    void UpdateGroup(AiGroup* group) override;
};

// The nearest group with members of the party to the point (its squared distance in out, -1 for
// none), and the strength-weighted centre of the party's groups (the world zero point for none).
AiGroup* FindNearestPartyGroup(const cVector3& point, int32_t party, float& squareOut);
cVector3 GetPartyCentroid(int32_t party);
