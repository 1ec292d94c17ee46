#include "world/SpatialGrid.h"

#include "core/DebugLog.h"
#include "core/math/BoundingBox.h"
#include "core/math/FloatToInt.h"
#include "world/entity/Entity.h"
#include "world/entity/HitRecord.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

cVector3 Min3(const cVector3& a, const cVector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

cVector3 Max3(const cVector3& a, const cVector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

uint32_t PackRange(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
    return static_cast<uint32_t>(x0) | (static_cast<uint32_t>(z0) << 8) | (static_cast<uint32_t>(x1) << 16) |
           (static_cast<uint32_t>(z1) << 24);
}

int32_t ClampCell(int32_t v) {
    return std::clamp(v, 0, cSpatialGrid::kCellsPerAxis - 1);
}

} // namespace

// --- cSpatialGridItem ---

cSpatialGridItem::cSpatialGridItem(SEntity* owner) : owner(owner) {
    localMin = {FLT_MAX, FLT_MAX, FLT_MAX};
    localMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    SetLocalBox(localMin, localMax);
    for (CellLink& link : links)
        link.item = this;
    children.reserve(2);
}

cSpatialGridItem::~cSpatialGridItem() {
    // A part leaves its parent without the grid, which may be gone already.
    if (inGrid && parentItem) {
        LeaveParent();
        inGrid = false;
    }
    if (inGrid && grid) grid->Remove(this);
    // Children that outlive their parent are no longer reachable through any grid.
    for (cSpatialGridItem* child : children) {
        child->parentItem = nullptr;
        child->indexInParent = -1;
        child->inGrid = false;
        child->grid = nullptr;
    }
}

void cSpatialGridItem::SetLocalBox(const cVector3& newMin, const cVector3& newMax) {
    localMin = newMin;
    localMax = newMax;
    centre = localMax * 0.5f + localMin * 0.5f;
    halfExtents = localMax * 0.5f - localMin * 0.5f;
}

void cSpatialGridItem::SetLocalBoxFromShapes() {
    if (shapeCount == 0) return;
    cVector3 lo{FLT_MAX, FLT_MAX, FLT_MAX};
    cVector3 hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int32_t i = 0; i < shapeCount; ++i) {
        lo = Min3(lo, shapes[static_cast<size_t>(i)]->boxMin);
        hi = Max3(hi, shapes[static_cast<size_t>(i)]->boxMax);
    }
    SetLocalBox(lo, hi);
}

bool cSpatialGridItem::OverlapsBox(const cVector3& boxMin, const cVector3& boxMax) const {
    return BoxesOverlap(worldMin, worldMax, boxMin, boxMax);
}

bool cSpatialGridItem::AddShape(cGridShape* shape) {
    if (shapeCount >= kMaxShapes) {
        DebugPrintf("cSpatialGridItem::AddShape: %s already holds %d shapes; one more is refused",
                    owner ? owner->GetName() : "an entry without owner", kMaxShapes);
        return false;
    }
    shapes[static_cast<size_t>(shapeCount++)] = shape;
    return true;
}

void cSpatialGridItem::CopyOwnerMatrices() {
    if (!owner) {
        worldMatrix.SetIdentity();
        inverseWorldMatrix.SetIdentity();
        return;
    }
    owner->UpdateWorldMatrix();
    worldMatrix = owner->GetWorldMatrix();
    inverseWorldMatrix = owner->GetInverseWorldMatrix();
}

void cSpatialGridItem::UpdateWorldBox() {
    const float(&m)[4][4] = worldMatrix.m;
    cVector3 extent;
    extent.x =
        std::fabs(m[0][0]) * halfExtents.x + std::fabs(m[1][0]) * halfExtents.y + std::fabs(m[2][0]) * halfExtents.z;
    extent.y =
        std::fabs(m[0][1]) * halfExtents.x + std::fabs(m[1][1]) * halfExtents.y + std::fabs(m[2][1]) * halfExtents.z;
    extent.z =
        std::fabs(m[0][2]) * halfExtents.x + std::fabs(m[1][2]) * halfExtents.y + std::fabs(m[2][2]) * halfExtents.z;
    cVector3 c;
    TransformPoint(c, centre, worldMatrix);
    worldMin = c - extent;
    worldMax = c + extent;
}

void cSpatialGridItem::AddChild(cSpatialGridItem* child) {
    child->indexInParent = static_cast<int32_t>(children.size());
    children.push_back(child);
    child->parentItem = this;
    // Widen each ancestor's local box around the child's box, one level at a time.
    cSpatialGridItem* lower = child;
    for (cSpatialGridItem* upper = this; upper; lower = upper, upper = upper->parentItem) {
        cMatrix4 toUpper;
        lower->worldMatrix.Multiply(upper->inverseWorldMatrix, toUpper);
        cVector3 lo = upper->localMin;
        cVector3 hi = upper->localMax;
        for (int32_t i = 0; i < 8; ++i) {
            const cVector3 corner{(i & 1) ? lower->localMax.x : lower->localMin.x,
                                  (i & 2) ? lower->localMax.y : lower->localMin.y,
                                  (i & 4) ? lower->localMax.z : lower->localMin.z};
            cVector3 p;
            TransformPoint(p, corner, toUpper);
            lo = Min3(lo, p);
            hi = Max3(hi, p);
        }
        upper->SetLocalBox(lo, hi);
    }
}

void cSpatialGridItem::LeaveParent() {
    // The parent's last child takes the slot.
    auto& siblings = parentItem->children;
    const size_t index = static_cast<size_t>(indexInParent);
    if (index < siblings.size() && siblings[index] == this) {
        siblings[index] = siblings.back();
        siblings[index]->indexInParent = static_cast<int32_t>(index);
        siblings.pop_back();
    }
    parentItem = nullptr;
    indexInParent = -1;
}

bool cSpatialGridItem::SegmentTest(const cVector3& start, const cVector3& end, const cSpatialGridItem* ignore,
                                   HitRecord& hit) {
    if (!SegmentBoxOverlap(worldMin, worldMax, start, end)) return false;
    return SegmentHit(start, end, ignore, hit, 0);
}

bool cSpatialGridItem::SegmentHit(const cVector3& start, const cVector3& end, const cSpatialGridItem* ignore,
                                  HitRecord& hit, int32_t skipChildren) {
    bool result = false;
    cVector3 currentEnd = end;
    for (int32_t i = 0; i < shapeCount; ++i) {
        if (shapes[static_cast<size_t>(i)]->SegmentTest(start, currentEnd, hit)) {
            result = true;
            hit.SetHitEntity(owner);
            currentEnd = hit.hitPoint;
        }
    }
    if (skipChildren == 0) {
        for (cSpatialGridItem* child : children) {
            if (child == ignore) continue;
            if (!SegmentBoxOverlap(child->worldMin, child->worldMax, start, currentEnd)) continue;
            if (child->SegmentHit(start, currentEnd, ignore, hit, 0)) {
                result = true;
                currentEnd = hit.hitPoint;
            }
        }
    }
    return result;
}

bool cSpatialGridItem::SphereTest(const cVector3& centre, float radius, const cSpatialGridItem*, HitRecord& hit) {
    if (centre.x + radius < worldMin.x || centre.x - radius > worldMax.x) return false;
    if (centre.z + radius < worldMin.z || centre.z - radius > worldMax.z) return false;
    if (centre.y + radius < worldMin.y || centre.y - radius > worldMax.y) return false;
    bool result = false;
    for (int32_t i = 0; i < shapeCount; ++i)
        if (shapes[static_cast<size_t>(i)]->SphereTest(centre, radius, hit)) result = true;
    return result;
}

// --- cSpatialGrid ---

cSpatialGrid::cSpatialGrid() : cells(static_cast<size_t>(kCellsPerAxis * kCellsPerAxis), nullptr) {
    largeEntries.reserve(30);
}

cSpatialGrid::~cSpatialGrid() {
    // Parts stay with their parents (they leave them without the grid) but forget the grid.
    auto forgetGrid = [](auto& self, cSpatialGridItem* item) -> void {
        item->grid = nullptr;
        for (cSpatialGridItem* child : item->children)
            self(self, child);
    };
    auto release = [&forgetGrid](cSpatialGridItem* item) {
        item->inGrid = false;
        item->linkCount = 0;
        item->prevEntry = item->nextEntry = nullptr;
        forgetGrid(forgetGrid, item);
    };
    for (cSpatialGridItem* item = firstEntry; item;) {
        cSpatialGridItem* next = item->nextEntry;
        release(item);
        item = next;
    }
    for (cSpatialGridItem* item : largeEntries)
        release(item);
}

int32_t cSpatialGrid::CellIndex(float v) {
    const float q = std::floor(v / kCellSize) + static_cast<float>(kCellsPerAxis / 2);
    // Far coordinates (and NaN) fall just outside the square rather than overflowing the int.
    return FloatToInt(q, -1, kCellsPerAxis);
}

bool cSpatialGrid::CellRange(const cVector3& boxMin, const cVector3& boxMax, int32_t& x0, int32_t& z0, int32_t& x1,
                             int32_t& z1) {
    x0 = std::max(CellIndex(boxMin.x), 0);
    z0 = std::max(CellIndex(boxMin.z), 0);
    x1 = std::min(CellIndex(boxMax.x), kCellsPerAxis - 1);
    z1 = std::min(CellIndex(boxMax.z), kCellsPerAxis - 1);
    return x0 <= x1 && z0 <= z1;
}

bool cSpatialGrid::LinkRange(const cVector3& boxMin, const cVector3& boxMax, int32_t& x0, int32_t& z0, int32_t& x1,
                             int32_t& z1) {
    x0 = ClampCell(CellIndex(boxMin.x));
    z0 = ClampCell(CellIndex(boxMin.z));
    x1 = ClampCell(CellIndex(boxMax.x));
    z1 = ClampCell(CellIndex(boxMax.z));
    return x0 <= x1 && z0 <= z1;
}

std::vector<cSpatialGridItem*> cSpatialGrid::CellEntries(int32_t x, int32_t z) const {
    std::vector<cSpatialGridItem*> out;
    if (x < 0 || z < 0 || x >= kCellsPerAxis || z >= kCellsPerAxis) return out;
    for (const CellLink* link = cells[static_cast<size_t>(x * kCellsPerAxis + z)]; link; link = link->next)
        out.push_back(link->item);
    return out;
}

void cSpatialGrid::LinkIntoCells(cSpatialGridItem* item, int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
    int32_t used = 0;
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t z = z0; z <= z1; ++z) {
            CellLink& link = item->links[static_cast<size_t>(used++)];
            CellLink*& head = cells[static_cast<size_t>(x * kCellsPerAxis + z)];
            link.prev = nullptr;
            link.next = head;
            if (head) head->prev = &link;
            head = &link;
        }
    }
    item->packedRange = PackRange(x0, z0, x1, z1);
    item->linkCount = used;
}

void cSpatialGrid::UnlinkFromCells(cSpatialGridItem* item) {
    if (item->linkCount == 0) return;
    const int32_t x0 = static_cast<int32_t>(item->packedRange & 0xFF);
    const int32_t z0 = static_cast<int32_t>((item->packedRange >> 8) & 0xFF);
    const int32_t x1 = static_cast<int32_t>((item->packedRange >> 16) & 0xFF);
    const int32_t z1 = static_cast<int32_t>(item->packedRange >> 24);
    int32_t used = 0;
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t z = z0; z <= z1; ++z) {
            CellLink& link = item->links[static_cast<size_t>(used++)];
            CellLink*& head = cells[static_cast<size_t>(x * kCellsPerAxis + z)];
            if (head == &link) head = link.next;
            if (link.prev) link.prev->next = link.next;
            if (link.next) link.next->prev = link.prev;
            link.prev = link.next = nullptr;
        }
    }
    item->linkCount = 0;
}

void cSpatialGrid::Insert(cSpatialGridItem* item, cSpatialGridItem* parent, bool isStatic) {
    if (!item) return;
    if (item->inGrid && item->grid) item->grid->Remove(item);
    item->isStatic = isStatic;
    item->CopyOwnerMatrices();
    item->grid = this;
    if (parent) {
        item->UpdateWorldBox();
        parent->AddChild(item);
        item->inGrid = true;
        return;
    }
    item->parentItem = nullptr;
    item->UpdateWorldBox();
    int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    const bool any = LinkRange(item->worldMin, item->worldMax, x0, z0, x1, z1);
    if (any && (x1 - x0 > 1 || z1 - z0 > 1)) {
        largeEntries.push_back(item);
        item->linkCount = 0;
        item->inGrid = true;
        return;
    }
    // An empty box (min above max) is in the list of cell entries but in no cell until a refresh
    // gives it one.
    if (any) LinkIntoCells(item, x0, z0, x1, z1);
    item->prevEntry = nullptr;
    item->nextEntry = firstEntry;
    if (firstEntry) firstEntry->prevEntry = item;
    firstEntry = item;
    item->inGrid = true;
}

void cSpatialGrid::Remove(cSpatialGridItem* item) {
    if (!item || !item->inGrid) return;
    // An entry held by another grid leaves that one.
    if (item->grid && item->grid != this) {
        item->grid->Remove(item);
        return;
    }
    if (item->parentItem) {
        item->LeaveParent();
    } else {
        auto large = std::find(largeEntries.begin(), largeEntries.end(), item);
        if (large != largeEntries.end()) {
            *large = largeEntries.back();
            largeEntries.pop_back();
        } else {
            UnlinkFromCells(item);
            if (item->prevEntry) item->prevEntry->nextEntry = item->nextEntry;
            if (item->nextEntry) item->nextEntry->prevEntry = item->prevEntry;
            if (firstEntry == item) firstEntry = item->nextEntry;
            item->prevEntry = item->nextEntry = nullptr;
        }
    }
    item->inGrid = false;
    item->grid = nullptr;
}

void cSpatialGrid::Refresh(cSpatialGridItem* item) {
    item->CopyOwnerMatrices();
    item->UpdateWorldBox();
    if (!item->parentItem) {
        int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        const bool any = LinkRange(item->worldMin, item->worldMax, x0, z0, x1, z1);
        if (!any) {
            UnlinkFromCells(item);
        } else if (item->linkCount == 0 || PackRange(x0, z0, x1, z1) != item->packedRange) {
            UnlinkFromCells(item);
            if (x1 - x0 > 1 || z1 - z0 > 1) {
                // Grown past four cells: it moves to the large entries, as an insertion would put it.
                if (item->prevEntry) item->prevEntry->nextEntry = item->nextEntry;
                if (item->nextEntry) item->nextEntry->prevEntry = item->prevEntry;
                if (firstEntry == item) firstEntry = item->nextEntry;
                item->prevEntry = item->nextEntry = nullptr;
                largeEntries.push_back(item);
            } else {
                LinkIntoCells(item, x0, z0, x1, z1);
            }
        }
    }
    for (cSpatialGridItem* child : item->children)
        Refresh(child);
}

void cSpatialGrid::Update() {
    updates.Record();
    for (cSpatialGridItem* item = firstEntry; item;) {
        // A refresh may move the entry to the large entries, out of this list.
        cSpatialGridItem* next = item->nextEntry;
        if (!item->isStatic) Refresh(item);
        item = next;
    }
}

bool cSpatialGrid::TestEntry(cSpatialGridItem* item, const cVector3& start, cVector3& currentEnd,
                             const cVector3& segMin, const cVector3& segMax, const cSpatialGridItem* ignore,
                             HitRecord& hit, int32_t kind) {
    if (kind > 0 && item->owner && !item->owner->IsType(kind)) return false;
    if (item == ignore) return false;
    if (!BoxesOverlap(item->worldMin, item->worldMax, segMin, segMax)) return false;
    if (!SegmentBoxOverlap(item->worldMin, item->worldMax, start, currentEnd)) return false;
    if (!item->SegmentHit(start, currentEnd, ignore, hit, kind)) return false;
    currentEnd = hit.hitPoint;
    return true;
}

bool cSpatialGrid::QuerySegment(const cVector3& start, const cVector3& end, const cSpatialGridItem* ignore,
                                HitRecord& hit, int32_t kind) {
    cVector3 currentEnd = end;
    const cVector3 segMin = Min3(start, end);
    const cVector3 segMax = Max3(start, end);
    bool result = false;
    int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    if (CellRange(segMin, segMax, x0, z0, x1, z1)) {
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t z = z0; z <= z1; ++z) {
                for (CellLink* link = cells[static_cast<size_t>(x * kCellsPerAxis + z)]; link;) {
                    // A shape's test may not change the grid, but keep the walk independent of it.
                    CellLink* next = link->next;
                    if (TestEntry(link->item, start, currentEnd, segMin, segMax, ignore, hit, kind)) result = true;
                    link = next;
                }
            }
        }
    }
    for (size_t i = 0; i < largeEntries.size(); ++i) {
        if (TestEntry(largeEntries[i], start, currentEnd, segMin, segMax, ignore, hit, kind)) result = true;
    }
    return result;
}

bool cSpatialGrid::QuerySegments(const cGridSegments& list, const cSpatialGridItem* ignore, HitRecord& hit) {
    const int32_t count = std::min<int32_t>(list.count, static_cast<int32_t>(list.segments.size()));
    if (count <= 0) return false;
    if (count == 1) return QuerySegment(list.segments[0].start, list.segments[0].end, ignore, hit, 0);
    for (int32_t i = 1; i < count; ++i) {
        const auto& segment = list.segments[static_cast<size_t>(i)];
        if (QuerySegment(segment.start, segment.end, ignore, hit, 0)) return true;
    }
    return false;
}

bool cSpatialGrid::QuerySegmentBoxes(const cVector3& start, const cVector3& end, const cSpatialGridItem* ignore1,
                                     const cSpatialGridItem* ignore2, HitRecord& hit, int32_t kind) {
    cVector3 currentEnd = end;
    const cVector3 segMin = Min3(start, end);
    const cVector3 segMax = Max3(start, end);
    bool result = false;
    int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    if (!CellRange(segMin, segMax, x0, z0, x1, z1)) return false;
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t z = z0; z <= z1; ++z) {
            for (CellLink* link = cells[static_cast<size_t>(x * kCellsPerAxis + z)]; link; link = link->next) {
                cSpatialGridItem* item = link->item;
                if (kind > 0 && item->owner && !item->owner->IsType(kind)) continue;
                if (item == ignore1 || item == ignore2) continue;
                if (!BoxesOverlap(item->worldMin, item->worldMax, segMin, segMax)) continue;
                cVector3 entry;
                if (!SegmentBoxEntry(entry, item->worldMin, item->worldMax, start, currentEnd)) continue;
                currentEnd = entry;
                hit.hitPoint = entry;
                hit.SetHitEntity(item->owner);
                result = true;
            }
        }
    }
    return result;
}

bool cSpatialGrid::SphereCollect(cSpatialGridItem* item, const cVector3& centre, float radius,
                                 const cSpatialGridItem* ignore, std::vector<HitRecord>& hits) {
    if (item == ignore) return false;
    bool result = false;
    HitRecord record;
    record.SetHitEntity(item->owner);
    if (item->SphereTest(centre, radius, ignore, record)) {
        hits.push_back(std::move(record));
        result = true;
    }
    for (cSpatialGridItem* child : item->children)
        if (SphereCollect(child, centre, radius, ignore, hits)) result = true;
    return result;
}

bool cSpatialGrid::QuerySphere(const cVector3& centre, float radius, const cSpatialGridItem* ignore,
                               std::vector<HitRecord>& hits) {
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z) || !std::isfinite(radius) ||
        radius < 0.0f)
        return false;
    const cVector3 extent{radius, radius, radius};
    bool result = false;
    int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    if (CellRange(centre - extent, centre + extent, x0, z0, x1, z1)) {
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t z = z0; z <= z1; ++z) {
                for (CellLink* link = cells[static_cast<size_t>(x * kCellsPerAxis + z)]; link; link = link->next) {
                    cSpatialGridItem* item = link->item;
                    // An entry in several cells is examined at the first cell it shares with the
                    // query's range only. The test writes nothing into the entry, so queries of
                    // several worker jobs may run at once.
                    const int32_t itemX0 = static_cast<int32_t>(item->packedRange & 0xFF);
                    const int32_t itemZ0 = static_cast<int32_t>((item->packedRange >> 8) & 0xFF);
                    if (x != std::max(itemX0, x0) || z != std::max(itemZ0, z0)) continue;
                    if (SphereCollect(item, centre, radius, ignore, hits)) result = true;
                }
            }
        }
    }
    for (size_t i = 0; i < largeEntries.size(); ++i)
        if (SphereCollect(largeEntries[i], centre, radius, ignore, hits)) result = true;
    return result;
}

bool cSpatialGrid::AnyShipInBox(const cVector3& boxMin, const cVector3& boxMax) const {
    int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    if (!CellRange(boxMin, boxMax, x0, z0, x1, z1)) return false;
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t z = z0; z <= z1; ++z)
            for (const CellLink* link = cells[static_cast<size_t>(x * kCellsPerAxis + z)]; link; link = link->next) {
                const cSpatialGridItem* item = link->item;
                if (item->owner && item->owner->IsType(EntityType::kShip) && item->OverlapsBox(boxMin, boxMax))
                    return true;
            }
    return false;
}

cSpatialGrid* GetSpatialGrid() {
    return cSpatialGrid::GetOrCreate();
}
