#include "ai/ship/AttackStrategy.h"

#include "ai/map/ZoneGroup.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float kThreeDegrees = 0.05235988f;
constexpr float kFifteenDegrees = 0.2617994f;
// A sector with this share of free water or less is not steered for.
constexpr float kFreeShare = 0.85f;
// The widest turn ChooseTurn asks for at once (150 degrees).
constexpr float kWidestTurn = 2.617994f;
constexpr float kBlockedBeforeFree = 60.0f;

float RandomIn(float low, float high) {
    return RandomFloat(1, low, high);
}

// The range band [low, high]: a desired range outside it is drawn again inside it.
float KeepInBand(float current, float low, float high) {
    if (current < low || current > high) return RandomIn(low, high);
    return current;
}

} // namespace

AttackStrategy::AttackStrategy() {
    for (int32_t i = 0; i < ManoeuvreSector::kCount; ++i)
        sectors[static_cast<size_t>(i)].Init(i);
}

AttackStrategy::~AttackStrategy() = default;

void AttackStrategy::ResetField() {
    for (ManoeuvreSector& sector : sectors)
        sector.Reset();
    threats.clear();
    escapeCountdown = -1.0f;
}

float AttackStrategy::CurveAt(const HitCurve& curve, float distance) {
    // Entry i holds the distance 50 x (i + 1).
    const float x = distance / 50.0f - 1.0f;
    if (x < 0.0f) return 0.0f;
    const auto i = static_cast<int32_t>(x);
    if (i >= 59) return curve[59];
    const float t = x - static_cast<float>(i);
    return curve[static_cast<size_t>(i)] + (curve[static_cast<size_t>(i) + 1] - curve[static_cast<size_t>(i)]) * t;
}

float AttackStrategy::UncoveredTorpedoNeed(float need, int32_t ready, int32_t ours, int32_t everyone) {
    if (ready < 1) return need;
    float covered = 0.5f * static_cast<float>(ours);
    if (covered < need) covered = FloatMax(covered, static_cast<float>(everyone) / 5.0f);
    return need - covered;
}

float AttackStrategy::LimitTorpedoRange(float accurateReach, float enemyReach, float k) {
    return FloatMin(accurateReach, FloatMax(300.0f, enemyReach) * k);
}

void AttackStrategy::EscapeOf(const cVector2& push, float reference, float maxWeight, float& heading, float& weight) {
    const float lengthSq = LengthSq2(push);
    if (!(lengthSq > 1.0f)) {
        heading = 0.0f;
        weight = 0.0f;
        return;
    }
    heading = push.Heading();
    weight = LerpClamped(0.0f, 0.0f, reference, maxWeight, std::sqrt(lengthSq));
}

float AttackStrategy::HitCurveReach(const HitCurve& curve) {
    for (int32_t i = 59; i >= 0; --i) {
        if (curve[static_cast<size_t>(i)] > 0.0f) return 50.0f * static_cast<float>(i + 1);
    }
    return 0.0f;
}

float AttackStrategy::BestGunRange() const {
    float total = 0.0f;
    for (float v : curveA) {
        if (v > 0.0f) total += v;
    }
    float best = 0.0f;
    float bestCost = 0.0f;
    bool found = false;
    for (int32_t k = 0; k < kRangeCandidates; ++k) {
        const float r = kFirstCandidate + kCandidateStep * static_cast<float>(k);
        const float a = CurveAt(curveA, r);
        if (a <= 0.0f) continue;
        const float cost =
            (referenceValue / a) * FloatMax(1.0f, CurveAt(curveB, r)) * LerpClamped(0.0f, 2.0f, 1.0f, 1.0f, a / total);
        if (!found || cost <= bestCost) {
            found = true;
            bestCost = cost;
            best = r;
        }
    }
    // Nothing of ours hits: stay outside the enemy's reach.
    return found ? best : HitCurveReach(curveB) + 300.0f;
}

void AttackStrategy::ComputeDesiredRange() {
    const float escapeRoom = FloatMax(250.0f, 1.5f * facts.turnRadius);
    if (noLeft && noRight) {
        desiredRange = kNoRange;
        return;
    }
    if (weights.scriptedRange >= 0.0f) {
        desiredRange = weights.scriptedRange;
    } else if (mode == kModeSubmarineHunt || mode == kModeLanding || facts.unattackableSubmarine) {
        desiredRange = kNoRange;
        return;
    } else if (mode == kModeBuildingApproach) {
        float base = facts.buildingTarget ? facts.landingRange - 300.0f : 1000.0f;
        if (facts.formationLeader) base -= 200.0f;
        desiredRange = KeepInBand(desiredRange, base, base + 250.0f);
    } else if (mode == kModeFriendlyBuilding) {
        float low = 800.0f;
        float high = 1200.0f;
        if (facts.buildingTarget) {
            low = LerpClamped(100.0f, 0.5f, 300.0f, 0.75f, facts.length) * facts.captureRange;
            high = 0.85f * facts.captureRange;
        }
        if (facts.formationLeader) {
            high *= 0.8f;
            low = FloatMin(low, 0.9f * high);
        }
        desiredRange = KeepInBand(desiredRange, low, high);
    } else if (rangeMode) {
        desiredRange = KeepInBand(desiredRange, 0.92f * facts.rangeValue, 0.98f * facts.rangeValue);
    } else {
        desiredRange = BestGunRange();
    }
    if (torpedoRangeValid && torpedoRange > 0.0f && facts.hasTorpedoes)
        desiredRange = FloatMin(desiredRange, torpedoRange - escapeRoom);
}

void AttackStrategy::ScoreRange() {
    if (desiredRange == kNoRange) return;
    const float escapeRoom = FloatMax(250.0f, 1.5f * facts.turnRadius);
    float g = (currentRange - desiredRange) / escapeRoom;
    if (rangeMode) g += g < 0.0f ? -1.25f : 1.25f;
    const float width = LerpClamped(0.3f, 0.4363323f, 1.3f, 0.0f, std::fabs(g));
    float offset = 0.0f;
    if (rangeMode && mode == kModeNormal) {
        if (g < 0.0f) {
            stance = 0;
            offset = kPi;
        } else {
            stance = 2;
        }
    } else if (g < 0.0f) {
        const float t = FloatMin(1.0f, std::fabs(g));
        offset = ((t + t * t) / 2.0f * kPi + kPi) / 2.0f;
    }
    const float a = AngleSum(routeHeading, offset);
    const float b = AngleDiff(routeHeading, offset);
    for (ManoeuvreSector& sector : sectors) {
        const float d = FloatMin(std::fabs(AngleDiff(sector.heading, a)), std::fabs(AngleDiff(sector.heading, b)));
        const float spread = d <= width ? 0.2f * d : d - 0.8f * width;
        sector.range = LerpClamped(0.0f, weights.range, kPi, 0.0f, spread);
    }
}

void AttackStrategy::ComputeThrottleLimit() {
    const float err = std::fabs(AngleDiff(facts.heading, finalHeading));
    if (throttleLimit > 1000.0f) throttleLimit = LerpClamped(0.5235988f, 1.0f, 1.2217305f, 0.5f, err);
    float f = 1.0f;
    const float diff = currentRange - desiredRange;
    if (mode == kModeBuildingApproach) {
        if (facts.holdTimer > 0.0f) {
            f = 0.0f;
        } else if (!noLeft && !noRight) {
            const float s = facts.buildingTarget ? facts.landingRange - 300.0f : desiredRange;
            const float d = currentRange - s;
            f = d < 50.0f ? 0.0f : LerpClamped(0.0f, 0.25f, 200.0f, 1.0f, d);
            if (currentRange < s + (facts.formationLeader ? 100.0f : 200.0f) && facts.canCapture) f = 0.1f;
        }
    } else if (mode == kModeFriendlyBuilding) {
        f = LerpClamped(50.0f, 0.4f, 300.0f, 1.0f, diff);
    }
    if (stance == 1) {
        if (desiredRange > currentRange - 80.0f) f = 0.0f;
    } else if (stance == 2 && err < kFifteenDegrees) {
        if (diff >= -50.0f) {
            f = FloatMin(f, Clamp((diff - 50.0f) / 80.0f, 0.0f, 2.0f));
        } else {
            throttleLimit = -FloatMin(f, Clamp((-diff - 50.0f) / 40.0f, 0.0f, 0.5f));
        }
    }
    throttleLimit = Clamp(throttleLimit, -f, f);
}

void AttackStrategy::ScoreBearingAndWander(float dt) {
    const int32_t target = ManoeuvreSector::IndexOf(chosenHeading);
    float factor = 1.0f;
    int32_t reference = target;
    if (wanderTimer > 0.0f && facts.holdTimer > 0.0f) wanderTimer += dt;
    if (wanderTimer > kWanderTurnTime) {
        if (wanderSector == kNoWanderSector) {
            wanderSector = target + 30;
            if (wanderSector >= ManoeuvreSector::kCount) wanderSector -= ManoeuvreSector::kCount;
        }
        factor = 5.0f;
        reference = wanderSector;
        if (std::abs(wanderSector - target) < 12) {
            wanderTimer = -1.0f;
            wanderSector = kNoWanderSector;
        }
    }
    const float referenceHeading = ManoeuvreSector::HeadingOf(reference);
    for (ManoeuvreSector& sector : sectors) {
        sector.SetBearingTerm(ownHeading, weights.bearing);
        sector.SetWanderTerm(referenceHeading, weights.wanderRange, weights.wander * factor);
    }
}

void AttackStrategy::ScoreGuns() {
    for (ManoeuvreSector& sector : sectors) {
        sector.ClearTerms();
        sector.solution = {};
    }
    if (noLeft || noRight) torpedoRangeValid = false;
    if (noLeft && noRight) return;
    if (mode >= kModeSubmarineHunt && mode <= kModeLanding) return;
    if (mode == kModeBuildingApproach) {
        if (currentRange - desiredRange < 300.0f) {
            for (ManoeuvreSector& sector : sectors)
                sector.SetBroadsideTerm(routeHeading);
        }
        return;
    }
    if (!gunsReady || !gunValue) return;
    float largest = 1.0f;
    for (ManoeuvreSector& sector : sectors) {
        sector.gun = gunValue(sector.heading);
        largest = FloatMax(largest, sector.gun);
    }
    for (ManoeuvreSector& sector : sectors)
        sector.gun = sector.gun / largest * weights.gun;
}

void AttackStrategy::ScoreEscape(float heading, float weight) {
    for (ManoeuvreSector& sector : sectors)
        sector.SetEscapeTerm(heading, weight);
}

void AttackStrategy::ChooseHeading(float dt) {
    std::array<float, ManoeuvreSector::kCount> share{};
    if (mode == kModeLanding) {
        for (ManoeuvreSector& sector : sectors)
            sector.hit = false;
        share.fill(1.0f);
    } else {
        float largest = 0.0f;
        for (size_t i = 0; i < sectors.size(); ++i) {
            share[i] = sectors[i].FreeWater(dt, routeHeading, noLeft, noRight, freeWaterLength, facts.position, zones);
            largest = FloatMax(largest, share[i]);
        }
        if (largest < 1.0f && largest > 0.0f) {
            for (float& s : share)
                s /= largest;
        }
        for (size_t i = 0; i < sectors.size(); ++i) {
            ManoeuvreSector& sector = sectors[i];
            if (share[i] <= kFreeShare) {
                sector.gun = sector.wander = sector.escape = 0.0f;
                sector.range = -weights.range;
            } else {
                sector.hit = false;
            }
        }
    }
    size_t best = 0;
    for (size_t i = 1; i < sectors.size(); ++i) {
        if (sectors[i].Sum() > sectors[best].Sum()) best = i;
    }
    chosenHeading = sectors[best].heading;
    if (reverse && !noLeft && !noRight) {
        const cVector2 to = Sub2(facts.orderPoint, facts.position);
        const float toPoint = AngleSum(kHalfPi - std::atan2(to.y, to.x), 0.0f);
        const float v = AngleDiff(ownHeading, toPoint);
        if (facts.rangeValue - LerpClamped(0.2f, 400.0f, 1.2f, 50.0f, std::fabs(v)) > currentRange)
            chosenHeading = AngleSum(chosenHeading, kPi);
    }
    ChooseTurn(chosenHeading);
}

void AttackStrategy::ChooseTurn(float h) {
    const int32_t c = ownSector;
    const int32_t k = ManoeuvreSector::IndexOf(h + kThreeDegrees);
    bool decreasing;
    if (k != c) {
        // A blocked sector behind open water costs a whole circle: the turn would cross land.
        bool metClear = !sectors[static_cast<size_t>(c)].hit;
        auto sweep = [&](int32_t step) {
            float cost = 0.0f;
            for (int32_t i = c; i != k; i = (i + step + ManoeuvreSector::kCount) % ManoeuvreSector::kCount) {
                if (!sectors[static_cast<size_t>(i)].hit) {
                    cost += 1.0f;
                    metClear = true;
                } else if (metClear) {
                    cost += kBlockedBeforeFree;
                }
            }
            return cost;
        };
        const float down = sweep(-1);
        const float up = sweep(1);
        decreasing = up >= down;
    } else {
        decreasing = AngleDiff(ownHeading, h) >= 0.0f;
    }
    if (decreasing) {
        const float x = AngleDiff(ownHeading, h);
        finalHeading = (x > -0.1f && x < kWidestTurn) ? h : AngleDiff(ownHeading, kWidestTurn);
    } else {
        const float x = AngleDiff(h, ownHeading);
        finalHeading = (x > -0.1f && x < kWidestTurn) ? h : AngleSum(ownHeading, kWidestTurn);
    }
}

int32_t AttackStrategy::BuildingMode(bool ownParty, bool neutral, bool carriesLandingShips, bool landingShip,
                                     bool freePlace, float currentRange, float landingRange, float turnRadius) {
    if (ownParty) return kModeFriendlyBuilding;
    if (!carriesLandingShips) return neutral ? kModeFriendlyBuilding : kModeNormal;
    const float reach = landingRange + std::max(2.0f * turnRadius, 300.0f);
    return landingShip && freePlace && currentRange <= reach ? kModeLanding : kModeBuildingApproach;
}

float AttackStrategy::LandingStartDistance(float turnRadius) {
    return std::max(2.5f * turnRadius, 300.0f);
}

cVector2 AttackStrategy::ShipTargetGoal(const cVector2& lastKnown, const ZoneGroup* zones, bool& detour) {
    constexpr float kMargin = 25.0f;
    const cVector2 goal = zones ? zones->PushOut(lastKnown, kMargin, true) : lastKnown;
    detour = LengthSq2(Sub2(goal, lastKnown)) > 1.0f;
    return goal;
}

float AttackStrategy::FreePointReach(float rangeValue, bool friendlyBuilding, float captureRange) {
    if (friendlyBuilding) return captureRange - 600.0f;
    return FloatMax(0.6f * rangeValue, rangeValue - 600.0f);
}

bool AttackStrategy::FreePointOutsideZone(const cVector3& target, const ZoneOutline& zone, float reach,
                                          const cVector2& ship, const SegmentBlocked& blocked, cVector2& goal) {
    // Far enough out that the line starts beyond any zone of the playfield.
    constexpr float kFar = 100000.0f;
    constexpr float kCandidateOut = 100.0f;
    constexpr float kCandidateHeight = 60.0f;
    constexpr float kGoalOut = 10.0f;
    const cVector2 p{target.x, target.z};
    float best = FLT_MAX;
    bool found = false;
    for (int32_t i = 0; i < ManoeuvreSector::kCount; ++i) {
        const float heading = ManoeuvreSector::HeadingOf(i);
        const cVector2 d{std::sin(heading), std::cos(heading)};
        // From far out towards the target, the first crossing is the zone's outermost one.
        cVector2 crossing;
        int32_t edge = -1;
        if (!zone.ClipSegment(Add2(p, Scale2(d, kFar)), p, crossing, edge)) continue;
        const cVector2 q = Add2(crossing, Scale2(d, kCandidateOut));
        if (blocked && blocked(target, cVector3{q.x, kCandidateHeight, q.y})) continue;
        if (!(std::sqrt(LengthSq2(Sub2(q, p))) < reach)) continue;
        const float toShip = std::sqrt(LengthSq2(Sub2(q, ship)));
        if (!(toShip < best)) continue;
        best = toShip;
        goal = Add2(crossing, Scale2(d, kGoalOut));
        found = true;
    }
    return found;
}
