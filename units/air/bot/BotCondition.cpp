#include "units/air/bot/BotCondition.h"

#include "world/update/WorldClock.h"
#include "core/DebugLog.h"
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "units/air/Plane.h"
#include "world/entity/Entity.h"

#include <cmath>

namespace {

float Now() {
    return GetWorldClock().worldTime;
}

// A time left that is not finite would never (or at once, for all time) end the manoeuvre: it
// ends now instead.
float DeadlineFrom(float timeLeft) {
    return std::isfinite(timeLeft) ? Now() + timeLeft : Now();
}

bool Finite(const cVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The compass heading of the entity's nose, from +z towards +x.
float NoseHeading(SEntity& entity) {
    const cMatrix4& m = entity.GetWorldMatrix();
    return std::atan2(m.m[2][0], m.m[2][2]);
}

} // namespace

std::unique_ptr<BotCondition> CreateBotCondition(cPropertyVisitor& reader, int32_t depth) {
    if (depth > kMaxConditionNesting) {
        DebugPrintLine("CreateBotCondition: conditions nested deeper than %d; the rest is left out",
                       kMaxConditionNesting);
        return nullptr;
    }
    cString type;
    reader.ReadOr("type", cTypedRef::String(&type), cTypedValue::Text(""));
    std::unique_ptr<BotCondition> condition;
    if (type.EqualsNoCase("simpletimed"))
        condition = std::make_unique<SimpleTimedCondition>(0.0f);
    else if (type.EqualsNoCase("timed"))
        condition = std::make_unique<TimedCondition>(nullptr, 0.0f, depth);
    else if (type.EqualsNoCase("turnAway"))
        condition = std::make_unique<BotTurnAwayCondition>(nullptr, 0.0f, 0.0f, 0.0f);
    else if (type.EqualsNoCase("turnTo"))
        condition = std::make_unique<TurnToCondition>(nullptr, cVector3{}, 0.0f);
    else if (type.EqualsNoCase("turnToHdg"))
        condition = std::make_unique<TurnToHeadingCondition>(nullptr, 0.0f, 0.0f);
    else if (type.EqualsNoCase("farAway"))
        condition = std::make_unique<BotFarAwayCondition>(nullptr, cVector3{}, 0.0f);
    if (!condition) {
        DebugPrintLine("CreateBotCondition: no condition of type \"%s\"", type.CStr());
        return nullptr;
    }
    condition->Load(reader);
    // The whole chain is judged once, at its outermost condition.
    if (depth == 0 && !condition->IsSound()) {
        DebugPrintLine("CreateBotCondition: a \"%s\" condition holds a value that is not finite; refused", type.CStr());
        return nullptr;
    }
    return condition;
}

// --- Timed ---

SimpleTimedCondition::SimpleTimedCondition(float duration) : deadline(Now() + duration) {}

bool SimpleTimedCondition::Test() {
    return Now() > deadline;
}

void SimpleTimedCondition::Load(cPropertyVisitor& reader) {
    float timeLeft = 0.0f;
    reader.ReadOr("timeLeft", cTypedRef::Float(&timeLeft), cTypedValue::Float(0.0f));
    deadline = DeadlineFrom(timeLeft);
}

void SimpleTimedCondition::Save(cPropertySink& writer) const {
    writer.WriteField("type", cTypedValue::Text(TypeName()));
    writer.WriteField("timeLeft", cTypedValue::Float(deadline - Now()));
}

TimedCondition::TimedCondition(std::unique_ptr<BotCondition> inner, float duration, int32_t depth)
    : inner(std::move(inner)), deadline(Now() + duration), depth(depth) {}

bool TimedCondition::Test() {
    return Now() > deadline || (inner && inner->Test());
}

void TimedCondition::Load(cPropertyVisitor& reader) {
    inner.reset();
    if (reader.HasField("decorated")) {
        reader.EnterTable("decorated");
        inner = CreateBotCondition(reader, depth + 1);
        reader.LeaveTable();
    }
    float timeLeft = 0.0f;
    reader.ReadOr("timeLeft", cTypedRef::Float(&timeLeft), cTypedValue::Float(0.0f));
    deadline = DeadlineFrom(timeLeft);
}

void TimedCondition::Save(cPropertySink& writer) const {
    writer.WriteField("type", cTypedValue::Text(TypeName()));
    if (inner) {
        writer.BeginTable("decorated");
        inner->Save(writer);
        writer.EndTable();
    }
    writer.WriteField("timeLeft", cTypedValue::Float(deadline - Now()));
}

// --- Entity conditions ---

void BotEntityCondition::Link(SEntity* target) {
    entity.reset();
    if (target) entity = std::make_unique<cClearingEntityLink>(target);
}

void BotEntityCondition::SaveEntity(cPropertySink& writer) const {
    SEntity* target = Entity();
    if (target && target->IsType(EntityType::kGameEntity)) writer.WriteField("pID", cTypedValue::Entity(target));
    writer.WriteField("type", cTypedValue::Text(TypeName()));
}

void BotEntityCondition::LoadEntity(cPropertyVisitor& reader) {
    if (!reader.HasField("pID")) return;
    void* target = nullptr;
    reader.Read("pID", cTypedRef::Entity(&target));
    Link(static_cast<SEntity*>(target));
}

bool BotTurnAwayCondition::Test() {
    SEntity* plane = Entity();
    if (!plane) return true;
    cVector3 local;
    TransformPoint(local, point, plane->GetInverseWorldMatrix());
    if (local.x == 0.0f && local.z == 0.0f) return false;
    return std::fabs(local.x) > local.z;
}

bool BotTurnAwayCondition::IsSound() const {
    return Finite(point);
}

void BotTurnAwayCondition::Load(cPropertyVisitor& reader) {
    LoadEntity(reader);
    reader.ReadOr("pos", cTypedRef::Vector3(&point), cTypedValue::Pointer(kTypeVector3, &point));
}

void BotTurnAwayCondition::Save(cPropertySink& writer) const {
    SaveEntity(writer);
    writer.WriteField("pos", cTypedValue::Pointer(kTypeVector3, &point));
}

bool BotFarAwayCondition::Test() {
    SEntity* plane = Entity();
    if (!plane) return true;
    const cVector3 at = plane->GetWorldPosition();
    const float dx = point.x - at.x;
    const float dz = point.z - at.z;
    return dx * dx + dz * dz >= dist2;
}

bool BotFarAwayCondition::IsSound() const {
    return Finite(point) && std::isfinite(dist2);
}

void BotFarAwayCondition::Load(cPropertyVisitor& reader) {
    LoadEntity(reader);
    reader.ReadOr("pos", cTypedRef::Vector3(&point), cTypedValue::Pointer(kTypeVector3, &point));
    reader.ReadOr("dist2", cTypedRef::Float(&dist2), cTypedValue::Float(dist2));
}

void BotFarAwayCondition::Save(cPropertySink& writer) const {
    SaveEntity(writer);
    writer.WriteField("pos", cTypedValue::Pointer(kTypeVector3, &point));
    writer.WriteField("dist2", cTypedValue::Float(dist2));
}

bool TurnToHeadingCondition::Test() {
    SEntity* plane = Entity();
    if (!plane) return true;
    return std::fabs(AngleDiff(heading, NoseHeading(*plane))) < angle;
}

bool TurnToHeadingCondition::IsSound() const {
    return std::isfinite(heading) && std::isfinite(angle);
}

void TurnToHeadingCondition::Load(cPropertyVisitor& reader) {
    LoadEntity(reader);
    reader.ReadOr("heading", cTypedRef::Float(&heading), cTypedValue::Float(heading));
    reader.ReadOr("angle", cTypedRef::Float(&angle), cTypedValue::Float(angle));
}

void TurnToHeadingCondition::Save(cPropertySink& writer) const {
    SaveEntity(writer);
    writer.WriteField("heading", cTypedValue::Float(heading));
    writer.WriteField("angle", cTypedValue::Float(angle));
}

bool TurnToCondition::Test() {
    SEntity* plane = Entity();
    if (!plane) return true;
    const cVector3 at = plane->GetWorldPosition();
    const float bearing = std::atan2(point.x - at.x, point.z - at.z);
    return std::fabs(AngleDiff(bearing, NoseHeading(*plane))) < angle;
}

bool TurnToCondition::IsSound() const {
    return Finite(point) && std::isfinite(angle);
}

void TurnToCondition::Load(cPropertyVisitor& reader) {
    LoadEntity(reader);
    reader.ReadOr("pos", cTypedRef::Vector3(&point), cTypedValue::Pointer(kTypeVector3, &point));
    reader.ReadOr("angle", cTypedRef::Float(&angle), cTypedValue::Float(angle));
}

void TurnToCondition::Save(cPropertySink& writer) const {
    SaveEntity(writer);
    writer.WriteField("pos", cTypedValue::Pointer(kTypeVector3, &point));
    writer.WriteField("angle", cTypedValue::Float(angle));
}

// --- The seat hand-over ---

PlaneFlagCondition::PlaneFlagCondition(MPlane* target) {
    if (target) plane = std::make_unique<cClearingEntityLink>(target);
}

PlaneFlagCondition::~PlaneFlagCondition() = default;

MPlane* PlaneFlagCondition::Plane() const {
    return plane ? MPlane::FromEntity(plane->Target()) : nullptr;
}

bool PlaneFlagCondition::Test() {
    MPlane* target = Plane();
    return !target || !target->seatTransfer;
}

void PlaneFlagCondition::Load(cPropertyVisitor& reader) {
    if (!reader.HasField("planeID")) return;
    void* target = nullptr;
    reader.Read("planeID", cTypedRef::Entity(&target));
    MPlane* found = MPlane::FromEntity(static_cast<SEntity*>(target));
    plane = found ? std::make_unique<cClearingEntityLink>(found) : nullptr;
}

void PlaneFlagCondition::Save(cPropertySink& writer) const {
    if (MPlane* target = Plane()) writer.WriteField("planeID", cTypedValue::Entity(target));
}
