#include "ai/ship/NavigatorSupport.h"

#include "core/random/RandomThreads.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>

bool CountdownTick(float& countdown, float period, float dt) {
    if (dt >= countdown) {
        countdown = countdown + period - dt;
        return true;
    }
    countdown -= dt;
    return false;
}

cVector2 CirclePointFrom(const cCircle2& circle, const cVector2& p, float x, int32_t side) {
    const cVector2 centre{circle.x, circle.y};
    cVector2 base, halfChord;
    cVector2 chosen = p;
    if (CircleTangentChordOrInside(circle, p, base, halfChord)) {
        chosen = side != 0 ? Add2(base, halfChord) : Sub2(base, halfChord);
    } else if (LengthSq2(Sub2(p, centre)) <= 1.0f) {
        const float angle = RandomFloat(1, 0.0f, 6.2831855f);
        return {centre.x + circle.radius * std::sin(angle), centre.y + circle.radius * std::cos(angle)};
    }
    const float toChosen = std::sqrt(LengthSq2(Sub2(chosen, p)));
    if (x > toChosen) {
        cVector2 first, second;
        const int meet = CircleCircleIntersect2(centre, p, circle.radius, x, first, second);
        if (meet == 1 || meet == 2) chosen = side != 0 ? first : second;
    }
    return chosen;
}

void ClampToPlayfield(cVector2& p, float margin, const cBox2& field) {
    if (p.x < field.minX + margin)
        p.x = field.minX + margin;
    else if (p.x > field.maxX - margin)
        p.x = field.maxX - margin;
    if (p.y < field.minY + margin)
        p.y = field.minY + margin;
    else if (p.y > field.maxY - margin)
        p.y = field.maxY - margin;
}

void ClampToPlayfield(cVector2& p, float margin) {
    if (!g_World) return;
    const cVector3& a = g_World->playfield.NorthWest();
    const cVector3& b = g_World->playfield.SouthEast();
    ClampToPlayfield(p, margin, {std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z)});
}

float TurnOffsetSpeedFactor(float turnRate, float speed, float offset) {
    if (!(std::fabs(turnRate) > 0.0001f && std::fabs(speed) > 1.0f)) return 1.0f;
    const float radius = std::fabs(speed / turnRate);
    return turnRate > 0.0f ? (radius - offset) / radius : (radius + offset) / radius;
}

float RudderForOffset(float offset, float distanceUnit, float forwardSpeed, int32_t travelMode) {
    const float a = std::clamp(-offset / (1.2f * distanceUnit), -1.0f, 1.0f);
    if (std::fabs(forwardSpeed) < 0.4f) return 0.0f;
    const float fade = std::clamp(std::fabs(forwardSpeed) - 0.4f, 0.0f, 1.0f);
    float rudder = travelMode == 2 ? -fade * a : fade * a;
    if ((travelMode == 2 && forwardSpeed > 0.0f) || (travelMode == 1 && forwardSpeed < 0.0f)) rudder = -rudder;
    return rudder;
}

float FeelerLength(float forwardSpeed, float maxSpeed, float retardation, float length) {
    const float v = std::max(forwardSpeed, 0.1f * maxSpeed) + 3.0f;
    const float braking = retardation > 0.0f ? v * (v / retardation) * 0.55f : 0.0f;
    return braking + 0.6f * length;
}

SEntity* EntityListAt(const std::list<SEntity*>& list, int32_t n) {
    if (n < 0 || static_cast<size_t>(n) >= list.size()) return nullptr;
    auto at = list.begin();
    std::advance(at, n);
    return *at;
}
