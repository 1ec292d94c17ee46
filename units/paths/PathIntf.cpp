#include "units/paths/PathIntf.h"

#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/entity/Entity.h"
#include "world/paths/PathBase.h"

#include <cmath>
#include <strings.h>

namespace {

float LengthSquared(const cVector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

void GetListPoint(const PointList* list, cVector3& out, int32_t index) {
    if (!list || index < 0 || index >= static_cast<int32_t>(list->size())) {
        out = cVector3{};
        return;
    }
    out = (*list)[static_cast<size_t>(index)];
}

void SaveSimple(const PointList* list, cPropertySink& sink) {
    sink.WriteField("type", cTypedValue::Text("simple"));
    if (list) SavePointList(*list, sink);
}

} // namespace

// --- Common ------------------------------------------------------------------------------------

void PathIntf::GetPoints(cVector3* out, const int32_t* indices, int32_t n) const {
    for (int32_t k = 0; k < n; ++k)
        GetPoint(out[k], indices[k]);
}

int32_t PathIntf::FindNearestIndex(const cVector3& position) const {
    const int32_t count = GetCount();
    if (count <= 0) return -1;
    int32_t best = 0;
    float bestSquared = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        cVector3 point;
        GetPoint(point, i);
        float d2 = LengthSquared(position - point);
        if (d2 <= PathBase::kZeroSquared) d2 = 0.0f;
        if (i == 0 || d2 < bestSquared) {
            best = i;
            bestSquared = d2;
        }
    }
    return best;
}

int32_t PathIntf::FindStartIndex(const cVector3& position, bool forward) const {
    const int32_t count = GetCount();
    const int32_t i = FindNearestIndex(position);
    if (count <= 1) return i;
    int32_t j = 0;
    if (forward) {
        if (i >= count - 1) return i;
        j = i + 1;
    } else {
        if (i < 1) return i;
        j = i - 1;
    }
    cVector3 pi;
    cVector3 pj;
    GetPoint(pi, i);
    GetPoint(pj, j);
    const float vx = position.x - pi.x;
    const float vz = position.z - pi.z;
    float wx = pj.x - pi.x;
    float wz = pj.z - pi.z;
    const float length = std::sqrt(wx * wx + wz * wz);
    if (length > 0.0f) {
        wx /= length;
        wz /= length;
    }
    return wx * vx + wz * vz > 0.0f ? j : i;
}

void PathIntf::GetLastPoint(cVector3& out) const {
    GetPoint(out, GetCount() - 1);
}

// --- List sources ------------------------------------------------------------------------------

void SimplePathRefIntf::GetPoint(cVector3& out, int32_t index) const {
    GetListPoint(list, out, index);
}

void SimplePathRefIntf::Save(cPropertySink& sink) const {
    SaveSimple(list, sink);
}

void SimplePathIntf::GetPoint(cVector3& out, int32_t index) const {
    GetListPoint(&points, out, index);
}

void SimplePathIntf::Load(cPropertyVisitor& visitor) {
    LoadPointList(points, visitor);
}

void SimplePathIntf::Save(cPropertySink& sink) const {
    SaveSimple(&points, sink);
}

// --- Entity source -----------------------------------------------------------------------------

EntityPathIntf::EntityPathIntf(PathBase* path) {
    SetOwner(path ? path->GetOwner() : nullptr);
}

void EntityPathIntf::SetOwner(SEntity* entity) {
    owner = entity;
    ownerId = entity ? entity->Id() : 0;
    path = GetEntityPath(entity);
}

PathBase* EntityPathIntf::GetPath() const {
    if (!path) return nullptr;
    // A named owner must still hold its id; an entity that went gives no path.
    if (ownerId != 0 && GetObjectById(ownerId) != owner) return nullptr;
    return path;
}

void EntityPathIntf::GetPoint(cVector3& out, int32_t index) const {
    const PathBase* path = GetPath();
    if (!path || index < 0 || index >= path->GetPointCount()) {
        out = cVector3{};
        return;
    }
    out = path->GetWorldPoint(index);
}

void EntityPathIntf::GetPoints(cVector3* out, const int32_t* indices, int32_t n) const {
    const PathBase* path = GetPath();
    if (!path) {
        for (int32_t k = 0; k < n; ++k)
            out[k] = cVector3{};
        return;
    }
    path->GetWorldPoints(out, indices, n);
}

int32_t EntityPathIntf::GetCount() const {
    const PathBase* path = GetPath();
    return path ? path->GetPointCount() : 0;
}

bool EntityPathIntf::GetPointSpan(PointSpan& span) const {
    const PathBase* path = GetPath();
    if (!path) return false;
    SEntity* placer = path->GetOwner();
    const PointColumns& points = path->LocalPoints();
    span = {points.X(), points.Y(), points.Z(), points.Count(), placer ? &placer->GetWorldMatrix() : nullptr};
    return true;
}

int32_t EntityPathIntf::FindNearestIndex(const cVector3& position) const {
    const PathBase* path = GetPath();
    return path ? path->GetNearestWorldPointIndex(position, nullptr) : -1;
}

void EntityPathIntf::GetLastPoint(cVector3& out) const {
    GetPoint(out, GetCount() - 1);
}

void EntityPathIntf::Load(cPropertyVisitor& visitor) {
    void* entity = nullptr;
    visitor.Read("pathID", cTypedRef::Entity(&entity));
    SEntity* named = static_cast<SEntity*>(entity);
    SetOwner(GetEntityPath(named) ? named : nullptr);
}

void EntityPathIntf::Save(cPropertySink& sink) const {
    sink.WriteField("type", cTypedValue::Text("entity"));
    sink.WriteField("pathID", cTypedValue::Entity(GetPath() ? owner : nullptr));
}

// --- Creation ----------------------------------------------------------------------------------

PathIntf* MakeSimplePathRefIntf(const PointList* list) {
    return new SimplePathRefIntf(list);
}

PathIntf* MakeSimplePathIntf(const PointList& list) {
    return new SimplePathIntf(list);
}

PathIntf* MakeEntityPathIntf(PathBase* path) {
    return new EntityPathIntf(path);
}

PathIntf* LoadPathIntf(cPropertyVisitor& visitor) {
    cString type;
    visitor.Read("type", cTypedRef::String(&type));
    PathIntf* source = nullptr;
    if (strcasecmp(type.CStr(), "entity") == 0)
        source = new EntityPathIntf(nullptr);
    else if (strcasecmp(type.CStr(), "simple") == 0)
        source = new SimplePathIntf();
    if (source) source->Load(visitor);
    return source;
}

// --- Point lists -------------------------------------------------------------------------------

void SavePointList(const PointList& list, cPropertySink& sink) {
    for (size_t i = 0; i < list.size(); ++i)
        sink.WriteField(cPropertyKey::Index(static_cast<int32_t>(i)), cTypedValue::Pointer(kTypeVector3, &list[i]));
}

void LoadPointList(PointList& list, cPropertyVisitor& visitor) {
    for (int32_t key = 0; key < kMaxLoadedPoints && visitor.HasField(cPropertyKey::Index(key)); ++key) {
        if (static_cast<int32_t>(list.size()) < key + 1) list.resize(static_cast<size_t>(key) + 1);
        visitor.Read(cPropertyKey::Index(key), cTypedRef::Vector3(&list[static_cast<size_t>(key)]));
    }
}

void TrimPointListToPlayfield(PointList& list) {
    if (!g_World) return;
    std::erase_if(list, [](const cVector3& point) { return g_World->IsInBorderZone(point); });
}

void ThinPointList(PointList& list, int32_t fromIndex) {
    if (fromIndex < 0) fromIndex = 0;
    const float limit = kThinDistance * kThinDistance;
    for (int32_t i = static_cast<int32_t>(list.size()) - 2; i >= fromIndex; --i) {
        const cVector3 d = list[static_cast<size_t>(i + 1)] - list[static_cast<size_t>(i)];
        if (LengthSquared(d) < limit) list.erase(list.begin() + i);
    }
}
