#include "ai/ship/NavigatorRoutes.h"

#include "ai/map/AiMap.h"
#include "ai/ship/PlanarDistance.h"
#include "core/DebugLog.h"
#include "core/helpers/Interpolation.h"
#include "core/random/RandomThreads.h"
#include "units/naval/ShipGlobals.h"

#include <algorithm>
#include <cmath>

namespace {

using ai_ship::Distance;

float DrawTime(const FloatPair& range) {
    return RandomFloat(1, range[0], range[1]);
}

const sShipTuning& Tuning() {
    static const sShipTuning defaults;
    const MShipGlobals* globals = GetShipGlobals();
    return globals ? *globals : defaults;
}

bool Inside(const AiMap& map, const cVector2& p, int32_t depth) {
    return map.ZoneAt(p, depth) != nullptr;
}

// The nearest point outside the zones of the group of the depth (p itself when outside).
cVector2 FreePoint(const AiMap& map, const cVector2& p, int32_t depth) {
    const ZoneGroup* group = map.FindGroup(depth);
    return group ? group->PushOut(p, 1.0f, true) : p;
}

} // namespace

// --- Route searches ---

void NavigatorRoutes::Reset() {
    for (NavRouteSearch& search : searches)
        search.Reset();
    announced = {};
    replanning = false;
}

void NavigatorRoutes::StepLogged(NavRouteSearch& search, float dt) {
    const size_t index = &search == &searches[0] ? 0 : 1;
    if (search.state < NavRouteSearch::kExpanding) announced[index] = false;
    search.Step(dt);
    if (search.state == NavRouteSearch::kReady && !announced[index]) {
        announced[index] = true;
        DebugPrintf("NavRouteSearch %s: route ready, %d legs, %.0f m", name.c_str(), search.RouteLegs(),
                    static_cast<double>(search.RouteLength()));
    }
}

void NavigatorRoutes::Drive(float dt, const Input& input) {
    NavRouteSearch* current = &Current();
    NavRouteSearch* alternate = &Alternate();
    current->ship = input.ship;
    alternate->ship = input.ship;
    if (current->LimitsChanged(input.limitA, input.limitB) || alternate->LimitsChanged(input.limitA, input.limitB))
        replanning = true;
    auto restart = [&](NavRouteSearch& search) {
        search.Reset();
        announced[&search == &searches[0] ? 0 : 1] = false;
        search.Update(input.position, input.destination, input.depth);
    };
    if (!replanning && current->state == NavRouteSearch::kIdle && alternate->state == NavRouteSearch::kIdle) {
        restart(*alternate);
        replanning = true;
    }
    if (replanning) {
        if (current->state == NavRouteSearch::kFailed) current->Reset();
        if (alternate->state == NavRouteSearch::kIdle || alternate->state == NavRouteSearch::kFailed)
            restart(*alternate);
        StepLogged(*alternate, dt);
        if (alternate->state >= NavRouteSearch::kSettled) {
            currentIndex = 1 - currentIndex;
            replanning = false;
        }
        return;
    }
    if (current->Update(input.position, input.destination, input.depth)) {
        StepLogged(*current, dt);
        return;
    }
    if (current->state != NavRouteSearch::kIdle) current->state = NavRouteSearch::kFailed;
    restart(*alternate);
    replanning = true;
}

// --- Zone depths ---

cVector2 NavigatorClearance::TestPoint(const cVector2& position, const cVector2& bow, const cVector2& stern,
                                       float speedRatio, bool astern) {
    const float share = astern ? LerpClamped(0.1f, 0.0f, 0.4f, 1.0f, speedRatio)
                               : LerpClamped(0.1f, 0.0f, 0.5f, 1.5f, speedRatio);
    const cVector2 end = astern ? stern : bow;
    return Add2(position, Scale2(Sub2(end, position), share));
}

void NavigatorClearance::Update(float dt, const Input& in) {
    const AiMap& map = *GetAiMap();
    const auto& times = Tuning().landAvoidance;
    if (!started) {
        started = true;
        shipDepth = in.classDepth;
        destinationDepth = in.classDepth;
        travelDepth = in.classDepth;
    }
    for (float& countdown : countdowns)
        countdown -= dt;
    bool changed = false;

    // Where the ship is: out of the zones it stands in, back down to its class depth when clear.
    // The walks stop at the table's ends, where the next depth is the depth itself.
    if (countdowns[0] <= 0.0f) {
        countdowns[0] = DrawTime(times.checkShipPosZoneTime) * LerpClamped(0.1f, 2.0f, 0.6f, 1.0f, in.speedRatio);
        if (LengthSq2(Sub2(in.testPoint, lastTested)) > 1.0f) {
            lastTested = in.testPoint;
            const int32_t before = shipDepth;
            if (Inside(map, in.testPoint, shipDepth)) {
                for (int32_t next = map.GetShallowerDepth(shipDepth);
                     next != shipDepth && Inside(map, in.testPoint, shipDepth); next = map.GetShallowerDepth(shipDepth))
                    shipDepth = next;
            } else {
                while (shipDepth < in.classDepth) {
                    const int32_t next = map.GetDeeperDepth(shipDepth);
                    if (next == shipDepth || Inside(map, in.testPoint, next)) break;
                    shipDepth = next;
                }
            }
            changed = changed || shipDepth != before;
        }
    }

    // Where it goes: the deepest depth at which the destination lies in open water.
    if (in.goalMode == 2 || in.goalMode == 3) {
        if (countdowns[1] <= 0.0f) {
            countdowns[1] = DrawTime(times.checkMovePosZoneTime);
            if (LengthSq2(Sub2(in.destination, lastDestination)) > 1.0f) {
                lastDestination = in.destination;
                const int32_t before = destinationDepth;
                int32_t depth = in.classDepth;
                while (depth > in.lowestDepth && Inside(map, in.destination, depth)) {
                    const int32_t next = map.GetShallowerDepth(depth);
                    if (next == depth) break;
                    depth = std::max(next, in.lowestDepth);
                }
                destinationDepth = depth;
                changed = changed || destinationDepth != before;
            }
        }
    } else {
        destinationDepth = shipDepth;
        lastDestination = {1e30f, 1e30f};
    }

    // How it travels: at its class depth, shallower when the destination needs it nearby.
    if (countdowns[2] <= 0.0f || changed) {
        countdowns[2] = DrawTime(times.checkTravelZoneTime);
        escape = false;
        int32_t travel = in.classDepth;
        if (destinationDepth < travel) {
            if (Distance(in.destination, in.position) <= in.lookAhead) {
                travel = destinationDepth;
            } else {
                while (travel > destinationDepth &&
                       Distance(FreePoint(map, in.destination, travel), in.position) <= in.lookAhead) {
                    const int32_t next = map.GetShallowerDepth(travel);
                    if (next == travel) break;
                    travel = std::max(next, destinationDepth);
                }
            }
        }
        travelDepth = travel;
    }

    // Climb back towards the travel depth while the deeper groups leave the ship outside; inside
    // one, head out of it.
    while (shipDepth < travelDepth) {
        const int32_t next = map.GetDeeperDepth(shipDepth);
        if (next == shipDepth) break;
        if (!Inside(map, in.position, next)) {
            shipDepth = next;
            continue;
        }
        const cVector2 away = Sub2(FreePoint(map, in.position, next), in.position);
        const float distance = std::sqrt(LengthSq2(away));
        if (!escape) DebugPrintf("NavigatorClearance %s: escape", name.c_str());
        escape = true;
        if (distance < 1.0f) {
            escapeDirection = {0.0f, 0.0f};
            escapeDistance = 1.0f;
        } else {
            escapeDirection = Scale2(away, 1.0f / distance);
            escapeDistance = next < travelDepth ? in.lookAheadCap : std::min(distance, in.lookAheadCap);
        }
        break;
    }

    int32_t classGroupDepth = in.classDepth;
    if (const ZoneGroup* group = map.FindGroup(in.classDepth)) {
        classGroupDepth = group->GetDepth();
        if (classGroupDepth < in.classDepth) classGroupDepth = map.GetDeeperDepth(classGroupDepth);
    }
    travelDepth = std::min(shipDepth, classGroupDepth);
}
