#include "world/paths/PathBase.h"

#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "script/proptree/PropTree.h"
#include "world/entity/Entity.h"
#include "world/scene/PropRead.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

float LengthSquared(const cVector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

float Dot(const cVector3& a, const cVector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The direction part of the matrix applied to a vector.
cVector3 TransformVector(const cVector3& v, const cMatrix4& matrix) {
    const auto& m = matrix.m;
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

cVector3 ToWorld(SEntity* owner, const cVector3& local) {
    if (!owner) return local;
    cVector3 out;
    TransformPoint(out, local, owner->GetWorldMatrix());
    return out;
}

cVector3 FromWorld(SEntity* owner, const cVector3& world) {
    if (!owner) return world;
    cVector3 out;
    TransformPoint(out, world, owner->GetInverseWorldMatrix());
    return out;
}

float DistanceToSegment(const cVector3& q, const cVector3& a, const cVector3& b) {
    const cVector3 ab = b - a;
    const float len2 = LengthSquared(ab);
    float t = len2 > PathBase::kZeroSquared ? Dot(q - a, ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::sqrt(LengthSquared(q - (a + ab * t)));
}

} // namespace

// --- Edits -----------------------------------------------------------------------------------

bool PathBase::SetPoint(int32_t index, const cVector3& position) {
    if (index < 0 || index >= GetPointCount()) return false;
    segmentsValid = false;
    points[static_cast<size_t>(index)]->position = position;
    positions.Set(index, position);
    return true;
}

void PathBase::AddPoint(const cVector3& position) {
    segmentsValid = false;
    std::unique_ptr<PathPoint> record = NewPoint();
    record->position = position;
    points.push_back(std::move(record));
    positions.Add(position);
}

bool PathBase::InsertPoint(int32_t index, const cVector3& position) {
    if (index < 0 || index > GetPointCount()) return false;
    segmentsValid = false;
    std::unique_ptr<PathPoint> record = NewPoint();
    record->position = position;
    points.insert(points.begin() + index, std::move(record));
    positions.Insert(index, position);
    return true;
}

bool PathBase::DeletePoint(int32_t index) {
    if (index < 0 || index >= GetPointCount()) return false;
    segmentsValid = false;
    points.erase(points.begin() + index);
    positions.Erase(index);
    return true;
}

void PathBase::Clear() {
    while (!points.empty())
        points.pop_back();
    positions.Clear();
}

// --- Loading and saving ------------------------------------------------------------------------

void PathBase::LoadFromProperties(const CPropTree& properties) {
    group = PropRead::Has(properties, "Group") ? PropRead::Int(properties, "Group") : 0;
    const CPropTree* list = PropRead::Table(properties, "PathPoints");
    if (!list) {
        DebugPrintf("Path %s: no PathPoints", GetDebugName());
    } else {
        for (int32_t n = GetPointCount(); n < kMaxScenePoints; n = GetPointCount()) {
            char key[24];
            std::snprintf(key, sizeof key, "Point%02i", static_cast<int>(n));
            const CPropTree* entry = PropRead::Table(*list, key);
            if (!entry) break;
            if (!PropRead::IsType(*entry, "Pos", kPropVector)) {
                DebugPrintf("Path %s: %s has no Pos", GetDebugName(), key);
                break;
            }
            AddPoint(entry->Find("Pos")->GetVector());
        }
    }
    EnsureSegments();
}

void PathBase::LoadFromList(const std::vector<cVector3>& list) {
    for (const cVector3& point : list)
        AddPoint(point);
    EnsureSegments();
}

void PathBase::LoadPoints(cPropertyVisitor& visitor) {
    for (int32_t key = 0; visitor.HasField(cPropertyKey::Index(key)); ++key) {
        cVector3 point;
        visitor.Read(cPropertyKey::Index(key), cTypedRef::Vector3(&point));
        AddPoint(point);
    }
}

void PathBase::SavePoints(cPropertySink& sink) const {
    for (int32_t i = 0; i < GetPointCount(); ++i)
        sink.WriteField(cPropertyKey::Index(i),
                        cTypedValue::Pointer(kTypeVector3, &points[static_cast<size_t>(i)]->position));
}

void PathBase::SavePathSection(cPropertySink& sink) const {
    sink.BeginTable("_pathBaseEntity");
    SavePoints(sink);
    sink.EndTable();
}

void PathBase::LoadPathSection(cPropertyVisitor& visitor) {
    if (visitor.HasField("_pathBaseEntity")) {
        visitor.EnterTable("_pathBaseEntity");
        LoadPoints(visitor);
        visitor.LeaveTable();
    }
    EnsureSegments();
}

void CameraPathPoints::LoadFromProperties(const CPropTree& properties) {
    PathBase::LoadFromProperties(properties);
    const CPropTree* list = PropRead::Table(properties, "PathPoints");
    if (!list) return;
    for (int32_t i = 0; i < GetPointCount(); ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "Point%02i", static_cast<int>(i));
        const CPropTree* entry = PropRead::Table(*list, key);
        if (!entry) continue;
        auto& record = static_cast<CameraPathPoint&>(*points[static_cast<size_t>(i)]);
        record.pointType = PropRead::Int(*entry, "PathPointType");
        if (PropRead::Has(*entry, "RotRefEntity") && owner)
            record.rotRefEntity = SEntity::FindByName(owner->world, PropRead::Text(*entry, "RotRefEntity").CStr());
        if (PropRead::IsType(*entry, "RotRefPos", kPropVector))
            record.rotRefPos = entry->Find("RotRefPos")->GetVector();
        if (PropRead::IsType(*entry, "RotRefRot", kPropVector)) {
            const cVector3 rot = entry->Find("RotRefRot")->GetVector();
            record.rotRefRot[0] = rot.x;
            record.rotRefRot[1] = rot.y;
        }
        if (PropRead::Has(*entry, "SustainBefore")) record.sustainBefore = PropRead::Float(*entry, "SustainBefore");
        if (PropRead::Has(*entry, "SustainAfter")) record.sustainAfter = PropRead::Float(*entry, "SustainAfter");
        if (PropRead::Has(*entry, "Speed")) record.speed = PropRead::Float(*entry, "Speed");
    }
}

// --- Queries -----------------------------------------------------------------------------------

const PathPoint* PathBase::GetPointRecord(int32_t index) const {
    if (index < 0 || index >= GetPointCount()) return nullptr;
    return points[static_cast<size_t>(index)].get();
}

const char* PathBase::GetDebugName() const {
    if (!owner) return "<null entity>";
    const char* name = owner->GetName();
    return name && name[0] ? name : "<null name>";
}

cVector3 PathBase::GetPoint(int32_t index) const {
    if (index < 0 || index >= GetPointCount()) return cVector3{};
    return positions.Get(index);
}

cVector3 PathBase::GetWorldPoint(int32_t index) const {
    return ToWorld(owner, GetPoint(index));
}

namespace {

// TransformPoint's arithmetic, inlined so that a run of points stays in one loop.
inline cVector3 ToWorldWith(const cMatrix4& matrix, const cVector3& p) {
    const auto& m = matrix.m;
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

} // namespace

void PathBase::GetWorldPoints(cVector3* out, const int32_t* indices, int32_t n) const {
    // The matrix copied: the stores through out cannot alias it, so it stays in registers.
    const cMatrix4 matrix = owner ? owner->GetWorldMatrix() : cMatrix4{};
    const int32_t count = GetPointCount();
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = indices[k];
        if (i < 0 || i >= count)
            out[k] = cVector3{};
        else if (owner)
            out[k] = ToWorldWith(matrix, positions.Get(i));
        else
            out[k] = positions.Get(i);
    }
}

cVector3 PathBase::GetParentPoint(int32_t index) const {
    const cVector3 local = GetPoint(index);
    if (!owner) return local;
    cVector3 out;
    TransformPoint(out, local, owner->localMatrix);
    return out;
}

void PathBase::SetWorldPoint(int32_t index, const cVector3& worldPoint) {
    SetPoint(index, FromWorld(owner, worldPoint));
}

void PathBase::AddWorldPoint(const cVector3& worldPoint) {
    AddPoint(FromWorld(owner, worldPoint));
}

void PathBase::InsertWorldPoint(int32_t index, const cVector3& worldPoint) {
    InsertPoint(index, FromWorld(owner, worldPoint));
}

void PathBase::RebuildSegments() {
    const int32_t n = GetPointCount();
    totalLength = 0.0f;
    lastPointDistance = 0.0f;
    closed = false;
    if (n == 1) {
        PathPoint& only = *points[0];
        only.distance = 0.0f;
        only.length = 0.0f;
        only.direction = {0.0f, 1.0f, 0.0f};
    } else if (n >= 2) {
        closed = LengthSquared(points[static_cast<size_t>(n - 1)]->position - points[0]->position) < 1.0f;
        float acc = 0.0f;
        for (int32_t i = 0; i < n; ++i) {
            PathPoint& record = *points[static_cast<size_t>(i)];
            record.distance = acc;
            const int32_t next = i < n - 1 ? i + 1 : (closed ? 1 : 0);
            const cVector3 delta = points[static_cast<size_t>(next)]->position - record.position;
            const float len2 = LengthSquared(delta);
            // A zero-length segment gets the zero direction rather than a division by zero.
            record.length = len2 > kZeroSquared ? std::sqrt(len2) : 0.0f;
            record.direction = record.length > 0.0f ? delta * (1.0f / record.length) : cVector3{};
            if (i < n - 1) acc += record.length;
        }
        lastPointDistance = acc;
        const PathPoint& last = *points[static_cast<size_t>(n - 1)];
        totalLength = last.distance + (closed ? 0.0f : last.length);
    }
    segmentsValid = true;
}

float PathBase::GetPointDistance(int32_t index) const {
    const PathPoint* record = GetPointRecord(index);
    return record ? record->distance : 0.0f;
}

int32_t PathBase::GetSegmentAtDistance(float s) const {
    int32_t i = 0;
    while (i < GetPointCount() && s >= points[static_cast<size_t>(i)]->distance)
        ++i;
    return std::max(i - 1, 0);
}

float PathBase::ClampDistance(float s) const {
    if (!(s > 0.0f)) return 0.0f;
    return std::min(s, totalLength);
}

int32_t PathBase::FindSegment(float s) const {
    // Stops at the last point: a distance beyond the path never reads past the records.
    const int32_t n = GetPointCount();
    int32_t i = 0;
    while (i < n - 1 && s > points[static_cast<size_t>(i)]->distance + points[static_cast<size_t>(i)]->length)
        ++i;
    return i;
}

void PathBase::GetPointAtDistance(float s, cVector3& position, cVector3* direction) const {
    const int32_t n = GetPointCount();
    if (n == 0) {
        position = cVector3{};
        if (direction) *direction = cVector3{};
        return;
    }
    s = ClampDistance(s);
    const int32_t i = FindSegment(s);
    const int32_t next = i >= n - 1 ? 0 : i + 1;
    const PathPoint& record = *points[static_cast<size_t>(i)];
    const float t = record.length > 0.0f ? std::clamp((s - record.distance) / record.length, 0.0f, 1.0f) : 0.0f;
    position = record.position + (points[static_cast<size_t>(next)]->position - record.position) * t;
    if (direction) *direction = record.direction;
}

void PathBase::GetWorldPointAtDistance(float s, cVector3& position, cVector3* direction) const {
    GetPointAtDistance(s, position, direction);
    if (!owner) return;
    position = ToWorld(owner, position);
    if (direction) *direction = TransformVector(*direction, owner->GetWorldMatrix());
}

void PathBase::GetPointAt(float s, cVector3& position, cVector3& direction) const {
    cVector3 local;
    cVector3 along;
    GetPointAtDistance(s, local, &along);
    if (owner) {
        TransformPoint(position, local, owner->localMatrix);
        along = TransformVector(along, owner->localMatrix);
    } else {
        position = local;
    }
    Vec3NormalizeTo(direction, along);
}

void PathBase::GetSplinePointAtDistance(float s, cVector3& position, cVector3* tangent, bool openEnds) const {
    const int32_t n = GetPointCount();
    if (n < 3) {
        GetPointAtDistance(s, position, tangent);
        return;
    }
    s = ClampDistance(s);
    const int32_t i = FindSegment(s);
    const int32_t prev = i >= 1 ? i - 1 : (closed ? n - 2 : n - 1);
    const int32_t next = i < n - 1 ? i + 1 : (closed ? 1 : 0);
    const PathPoint& record = *points[static_cast<size_t>(i)];
    const float length = record.length;
    const float t = length > 0.0f ? std::clamp((s - record.distance) / length, 0.0f, 1.0f) : 0.0f;
    const cVector3& d = record.direction;
    cVector3 t0 = (points[static_cast<size_t>(prev)]->direction + d) * (length / 2.0f);
    cVector3 t1 = (points[static_cast<size_t>(next)]->direction + d) * (length / 2.0f);
    if (openEnds) {
        if (i == 0)
            t0 = d * length;
        else if (i == n - 2)
            t1 = d * length;
    }
    const cVector3& p0 = record.position;
    const cVector3& p1 = points[static_cast<size_t>(next)]->position;
    const float t2 = t * t;
    const float t3 = t2 * t;
    position = p0 * (2 * t3 - 3 * t2 + 1) + p1 * (3 * t2 - 2 * t3) + t0 * (t3 - 2 * t2 + t) + t1 * (t3 - t2);
    if (tangent)
        *tangent = p0 * (6 * t2 - 6 * t) + p1 * (6 * t - 6 * t2) + t0 * (3 * t2 - 4 * t + 1) + t1 * (3 * t2 - 2 * t);
}

void PathBase::GetWorldSplinePointAtDistance(float s, cVector3& position, cVector3* tangent, bool openEnds) const {
    GetSplinePointAtDistance(s, position, tangent, openEnds);
    if (!owner) return;
    position = ToWorld(owner, position);
    if (tangent) *tangent = TransformVector(*tangent, owner->GetWorldMatrix());
}

int32_t PathBase::GetNearestPointIndex(const cVector3& point, float* distance) const {
    const int32_t n = GetPointCount();
    if (n == 0) {
        if (distance) *distance = kNoDistance;
        return -1;
    }
    int32_t best = 0;
    float bestSquared = kNoDistance;
    for (int32_t i = 0; i < n; ++i) {
        float d2 = LengthSquared(point - positions.Get(i));
        if (d2 <= kZeroSquared) d2 = 0.0f;
        if (d2 < bestSquared) {
            bestSquared = d2;
            best = i;
        }
    }
    if (distance) *distance = std::sqrt(bestSquared);
    return best;
}

int32_t PathBase::GetNearestWorldPointIndex(const cVector3& worldPoint, float* distance) const {
    return GetNearestPointIndex(FromWorld(owner, worldPoint), distance);
}

float PathBase::GetDistanceToPoint(const cVector3& point) const {
    const int32_t n = GetPointCount();
    if (n == 0) return kNoDistance;
    if (n == 1) return std::sqrt(LengthSquared(point - points[0]->position));
    float best = kNoDistance;
    for (int32_t i = 0; i + 1 < n; ++i)
        best = std::min(best, DistanceToSegment(point, points[static_cast<size_t>(i)]->position,
                                                points[static_cast<size_t>(i + 1)]->position));
    return best;
}

cVector3 PathBase::GetCentroid() const {
    cVector3 sum;
    if (points.empty()) return sum;
    for (const auto& record : points)
        sum = sum + record->position;
    return sum * (1.0f / static_cast<float>(points.size()));
}

void PathBase::SetHeight(float h) {
    for (int32_t i = 0; i < GetPointCount(); ++i) {
        cVector3 world = GetWorldPoint(i);
        world.y = h;
        SetWorldPoint(i, world);
    }
}

PathBase* GetEntityPath(SEntity* entity) {
    if (!entity) return nullptr;
    for (int32_t code : {71, 72, 73, 74}) {
        if (!entity->IsType(code)) continue;
        auto* holder = dynamic_cast<PathHolder*>(entity);
        return holder ? &holder->Path() : nullptr;
    }
    return nullptr;
}
