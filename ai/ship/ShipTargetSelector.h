#pragma once
// A ship's own choice of target: once a second it scores the enemy ships its party knows by a
// preference list of kinds that depends on its own kind (an earlier kind always wins within the
// search range, the nearer of one kind) and hands the best to its weapons as fire target, and for
// the kinds it hunts to its navigator as an "attackmove" order.
#include "ai/ship/UnitHelper.h"
#include "world/update/StepTicker.h"

#include <cstdint>
#include <functional>
#include <vector>

class MShip;
class MShipGameUnit;
class SEntity;

class ShipTargetSelector : public UnitHelper {
public:
    struct Preference {
        bool giveOrder = false;
        int32_t typeCode = 0;
    };
    // The reset value of the stored score: every candidate beats it.
    static constexpr float kNoScore = 3.4028235e38f;
    static constexpr float kPeriod = 1.0f;
    static constexpr float kKindStep = 10000.0f;
    // Inside the unit's own internal order a new candidate must beat the kept one by this share of
    // the kept score.
    static constexpr float kSwitchMargin = 0.25f;

    explicit ShipTargetSelector(MShipGameUnit* unitPart);

    void Update(float dt) override;
    // Fills the best candidate and its score from the party's recon list.
    void Scan();
    // Scores one candidate.
    void Consider(SEntity* candidate);
    // The candidate is no submarine, a surfaced one, or the ship carries anti-submarine weapons.
    static bool CanEngage(MShip* ship, SEntity* candidate);
    // Automatic targeting is on and the current order is not in state 1 or 2.
    bool AutoTargetAllowed() const;

    // The list of the kind the type test answers first (torpedo boat, destroyer, cruiser,
    // battleship, submarine), with its search range; the other kinds hunt nothing.
    static std::vector<Preference> PreferencesFor(const std::function<bool(int32_t)>& isType, float& range);
    // The score of a candidate at the 1-based position of the list of the length at the distance:
    // (length - position) x 10000 - distance.
    static float Score(int32_t listLength, int32_t position, float distance);
    // Whether a candidate of this score replaces the kept one: always at the reset value, else
    // only when it beats the kept score by a quarter of it.
    static bool Accepts(float candidateScore, float storedScore);

    std::vector<Preference> preferences;
    float searchRange = 0.0f;
    SEntity* best = nullptr;
    float bestScore = 0.0f;
    bool bestGivesOrder = false;
    float countdown = 0.0f;
    float storedScore = kNoScore;
    // The unit's switches: automatic targeting, and keeping a fire target once given.
    bool autoTargeting = true;
    bool keepTarget = false;

    // A follower whose own order is no "follow" leaves its formation; true when that was asked.
    // The leave itself waits for the step's serial part: the selectors run on the worker pool,
    // and a leave changes every member's formation.
    bool LeaveFormationIfOrdered();
    // The serial part of the leave: the follower still has a current order other than "follow".
    void LeaveFormationNow();

private:
    class FormationExit : public cStepTicker {
    public:
        explicit FormationExit(ShipTargetSelector& selector) : selector(selector) {}
        void Tick(float) override { selector.LeaveFormationNow(); }

    private:
        ShipTargetSelector& selector;
    };

    MShip* ship;
    FormationExit formationExit{*this};
};
