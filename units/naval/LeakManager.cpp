#include "units/naval/LeakManager.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"

#include "net/messages/ShipMsgs.h"
#include "units/net/NetEntity.h"

#include "core/math/FloatToInt.h"
#include "core/math/Matrix4.h"
#include "core/random/RandomThreads.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipHull.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>

void MLeakManager::Init(MShip* owner) {
    ship = owner;
    const MShipClass* cls = owner ? owner->ShipClass() : nullptr;
    const MShipGlobals* tuning = GetShipGlobals();
    const float d = std::max(tuning->water.dologSzorzo, 1e-6f);
    exponent = std::log(std::sqrt(d)) / std::log(2.0f);
    if (!(std::fabs(exponent) > 1e-6f)) exponent = 1.0f;
    count = kCount;
    const float length = cls ? cls->length : 0.0f;
    const float width = cls ? cls->width : 0.0f;
    sectionLength = length / 3.0f;
    capacityBase = owner && owner->hull ? owner->hull->reserveBuoyancy / 10.0f : 0.0f;
    maxLeakRate = tuning->water.maxLeakPercent * capacityBase;
    if (owner && (owner->IsType(14) || (owner->IsType(12) && cls && cls->mass < 500.0f))) maxLeakRate *= 3.0f;
    leak.fill(0.0f);
    water.fill(0.0f);
    size_t i = 0;
    for (float side : {-1.0f, 1.0f})
        for (int32_t j = 0; j < 3; ++j)
            samplePoints[i++] = cVector3{side * width, 0.0f, length / 2.0f * static_cast<float>(j) - length / 2.0f};
    if (cls && cls->damageToDeath >= 0.0f && cls->timeToDeath >= 0.0f) {
        damageToDeath = cls->damageToDeath;
        timeToDeath = cls->timeToDeath;
    }
    fullLeak = timeToDeath > 0.0f ? 2.0f * tuning->water.ennyiVizEsKeszPercent * capacityBase / timeToDeath : 0.0f;
    maxLeakRate = std::max(maxLeakRate, fullLeak);
}

void MLeakManager::AddLeakAtLocal(float amount, const cVector3& local) {
    if (!ship) return;
    cVector3 world;
    TransformPoint(world, local, ship->GetWorldMatrix());
    AddLeakAtWorld(amount, world);
}

void MLeakManager::AddLeakAtWorld(float amount, const cVector3& point) {
    if (!ship || count == 0) return;
    // A hull without reserve buoyancy has no leak law.
    if (!(capacityBase > 0.0f) || !(fullLeak > 0.0f) || !(damageToDeath > 0.0f)) return;
    const MShipClass* cls = ship->ShipClass();
    const bool living = ship->active && !ship->deadMeat && !ship->killed && !ship->removalPending;
    if (living && cls && !cls->repairable) return;
    const cMatrix4& m = ship->GetWorldMatrix();
    const cVector3 d = point - m.Translation();
    const cVector3 f = m.Axis(2);
    const float length = cls ? cls->length : 0.0f;
    // The point may come from a peer's message, far off the hull or not a number at all.
    const int32_t band =
        sectionLength > 0.0f ? FloatToInt((cVector3::Dot(d, f) + length / 2.0f) / sectionLength, 0, 2) : 0;
    const int32_t compartment = f.z * d.x - f.x * d.z > 0.0f ? band + 3 : band;
    const float v = totalLeak / fullLeak;
    const float w = v == 0.0f ? 0.0f : std::pow(std::fabs(v), 1.0f / exponent);
    const float y = (damageToDeath * w + amount) / damageToDeath;
    const float newTotal = fullLeak * (y == 0.0f ? 0.0f : std::pow(std::fabs(y), exponent));
    leak[static_cast<size_t>(compartment)] += newTotal - totalLeak;
    totalLeak = newTotal;
}

void MLeakManager::Update(float dt) {
    totalWater = 0.0f;
    totalLeak = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        float& l = leak[static_cast<size_t>(i)];
        if (l < 0.001f) l = 0.0f;
        totalLeak += l;
        water[static_cast<size_t>(i)] += dt * std::min(l, maxLeakRate);
    }
    for (int32_t i = 0; i < count; ++i)
        totalWater += water[static_cast<size_t>(i)];
    if (totalWater > 0.0f && ship && !ship->deadMeat) {
        const float health = std::clamp(ship->GetHPRatio(), 0.0f, 1.0f);
        const float limit = (1.0f - health) * GetShipGlobals()->water.ennyiVizEsKeszPercent * capacityBase;
        const float ratio = limit / totalWater;
        if (ratio < 1.0f) {
            for (int32_t i = 0; i < count; ++i) {
                water[static_cast<size_t>(i)] *= std::max(ratio, 0.0f);
                leak[static_cast<size_t>(i)] = 0.0f;
            }
            totalWater *= std::max(ratio, 0.0f);
        }
    }
    isWater = totalWater > 0.01f;
}

cVector3 MLeakManager::GetWaterTorque() const {
    cVector3 out;
    if (!ship) return out;
    // The weights' moment about the origin: the water-weighted sum of the compartment points,
    // turned into the world once.
    cVector3 arm;
    for (int32_t i = 0; i < count; ++i)
        arm = arm + samplePoints[static_cast<size_t>(i)] * water[static_cast<size_t>(i)];
    const cMatrix4& m = ship->GetWorldMatrix();
    const cVector3 r = m.Axis(0) * arm.x + m.Axis(1) * arm.y + m.Axis(2) * arm.z;
    out.x = 10.0f * r.z;
    out.z = -10.0f * r.x;
    return out;
}

float MLeakManager::GetFillRatio() const {
    const float capacity = GetShipGlobals()->water.ennyiVizEsKeszPercent * capacityBase;
    return capacity > 0.0f ? totalWater / capacity : 0.0f;
}

void MLeakManager::Clear() {
    leak.fill(0.0f);
    water.fill(0.0f);
}

void MLeakManager::SetLeaks(int32_t n, const float* values) {
    if (!values) return;
    const int32_t taken = std::clamp(n, 0, std::min(count, kMaxSinkValues));
    for (int32_t i = 0; i < taken; ++i)
        if (std::isfinite(values[i])) leak[static_cast<size_t>(i)] = values[i];
}

bool MLeakManager::ComputeSinkingLeaks(std::array<float, kCount>& out) const {
    if (count == 0) return false;
    if (g_World && g_World->session.Mode() == MMultiPlayer::kModeClient) return false;
    std::array<float, kCount> r{};
    float sum = 0.0f;
    for (float& value : r) {
        value = RandomFloat(1, 0.0f, 1.0f);
        sum += value;
    }
    const float total = totalWater + sum;
    for (size_t i = 0; i < kCount; ++i)
        out[i] = leak[i] + (total > 0.0f ? 2.0f * maxLeakRate * (water[i] + r[i]) / total : 0.0f);
    return true;
}

void MLeakManager::StartSinking() {
    std::array<float, kCount> values{};
    if (!ship || !ComputeSinkingLeaks(values)) return;
    MShipSinkMsg message;
    message.entityId = ship->Id();
    message.count = count;
    for (int32_t i = 0; i < count; ++i)
        message.values[static_cast<size_t>(i)] = values[static_cast<size_t>(i)];
    MNetEntity::PostMessage(ship, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
}

void MLeakManager::Save(cPropertySink& visitor) const {
    for (const char* name : {"leak", "water"}) {
        const std::array<float, kCount>& values = name[0] == 'l' ? leak : water;
        visitor.BeginTable(name);
        for (int32_t i = 0; i < count && i < kCount; ++i)
            visitor.WriteField(cPropertyKey::Index(i), cTypedValue::Float(values[static_cast<size_t>(i)]));
        visitor.EndTable();
    }
    visitor.WriteField("isWater", cTypedValue::Bool(isWater));
    visitor.WriteField("sumForces", cTypedValue::Float(totalWater));
    visitor.WriteField("sumLeaks", cTypedValue::Float(totalLeak));
}

void MLeakManager::Load(cPropertyVisitor& visitor) {
    const auto readSum = [&visitor](cPropertyKey key, float& field) {
        float value = field;
        visitor.ReadOr(key, cTypedRef::Float(&value), cTypedValue::Float(field));
        if (std::isfinite(value) && value >= 0.0f) field = value;
    };
    for (const char* name : {"leak", "water"}) {
        std::array<float, kCount>& values = name[0] == 'l' ? leak : water;
        if (!visitor.HasField(name)) continue;
        visitor.EnterTable(name);
        for (int32_t i = 0; i < count && i < kCount; ++i)
            readSum(cPropertyKey::Index(i), values[static_cast<size_t>(i)]);
        visitor.LeaveTable();
    }
    visitor.ReadOr("isWater", cTypedRef::Bool(&isWater), cTypedValue::Bool(isWater));
    readSum("sumForces", totalWater);
    readSum("sumLeaks", totalLeak);
}
