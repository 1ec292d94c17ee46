#pragma once
// The one spatial index of the running scene. Every entity that can be hit embeds a
// cSpatialGridItem, which it inserts when it enters the scene and removes when it leaves; weapons,
// cameras, scripts and the AI ask the grid for hits along segments. The grid covers the horizontal
// plane with 150 x 150 square cells of 400 units (-30,000 to 30,000 on x and z); y is not indexed.
// Entries of up to 2 x 2 cells live in per-cell lists, the few larger ones in a list of large
// entries, and parts of a unit hang below their parent entry and are reached only through it.
//
// World boxes are computed when an entry is inserted and when the step refreshes it, never by a
// query: the queries only read the entries, so the AI's worker jobs may run segment and sphere
// queries at the same time (the step's refresh runs on the main thread outside those jobs).
#include "core/Singleton.h"
#include "core/helpers/CallCounter.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <vector>

class HitRecord;
class SEntity;
class cSpatialGrid;

// A hit volume that an owner attaches to its grid entry; its box is in the owner's frame.
class cGridShape {
public:
    virtual ~cGridShape() = default;
    // True when the shape is hit between start and end (world points); then the hit point (and
    // whatever else the shape reports) is written into the record.
    virtual bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) = 0;
    // True when the shape touches the sphere.
    virtual bool SphereTest(const cVector3& centre, float radius, HitRecord& hit) { return false; }

    void GetBox(cVector3& outMin, cVector3& outMax) const {
        outMin = boxMin;
        outMax = boxMax;
    }
    void SetBox(const cVector3& newMin, const cVector3& newMax) {
        boxMin = newMin;
        boxMax = newMax;
    }

    cVector3 boxMin;
    cVector3 boxMax;
};

// An entity's entry in the grid. The owner attaches its shapes, sets the local box and inserts it;
// the owner removes it again before it goes (the destructor also takes a forgotten entry out).
class cSpatialGridItem {
public:
    static constexpr int32_t kMaxShapes = 10;

    explicit cSpatialGridItem(SEntity* owner = nullptr);
    virtual ~cSpatialGridItem();
    cSpatialGridItem(const cSpatialGridItem&) = delete;
    cSpatialGridItem& operator=(const cSpatialGridItem&) = delete;

    // Tests the segment against the world box first, then the shapes and the child entries.
    virtual bool SegmentTest(const cVector3& start, const cVector3& end, const cSpatialGridItem* ignore,
                             HitRecord& hit);
    // The shapes in order (each may shorten the segment), then, unless skipChildren, the children
    // whose world box the shortened segment crosses. On a hit the record's entity is the owner.
    bool SegmentHit(const cVector3& start, const cVector3& end, const cSpatialGridItem* ignore, HitRecord& hit,
                    int32_t skipChildren);
    // False when the sphere's box misses the world box on any axis; otherwise every shape is asked
    // (no early exit, so that each can report the parts it holds) and true when any touched. The
    // base does not read ignore; derived entries may.
    virtual bool SphereTest(const cVector3& centre, float radius, const cSpatialGridItem* ignore, HitRecord& hit);

    // Sets the box in the owner's frame, with its centre and half-extents.
    void SetLocalBox(const cVector3& newMin, const cVector3& newMax);
    void GetLocalBox(cVector3& outMin, cVector3& outMax) const {
        outMin = localMin;
        outMax = localMax;
    }
    void GetWorldBox(cVector3& outMin, cVector3& outMax) const {
        outMin = worldMin;
        outMax = worldMax;
    }
    // The union of the shapes' boxes; nothing without shapes.
    void SetLocalBoxFromShapes();
    // World box against a box; boxes that touch overlap.
    bool OverlapsBox(const cVector3& boxMin, const cVector3& boxMax) const;

    // Appends a shape; false (and nothing changes, but a log line) when the entry already holds 10.
    bool AddShape(cGridShape* shape);
    void ClearShapes() { shapeCount = 0; }
    int32_t GetShapeCount() const { return shapeCount; }
    cGridShape* GetShape(int32_t index) const { return shapes[static_cast<size_t>(index)]; }

    int32_t GetChildCount() const { return static_cast<int32_t>(children.size()); }
    cSpatialGridItem* GetChild(int32_t index) const { return children[static_cast<size_t>(index)]; }
    cSpatialGridItem* GetParent() const { return parentItem; }

    SEntity* GetOwner() const { return owner; }
    void SetOwner(SEntity* entity) { owner = entity; }
    bool InGrid() const { return inGrid; }
    bool IsStatic() const { return isStatic; }
    // The number of cells the entry is linked into (0 when a child, a large entry or outside).
    int32_t GetCellLinkCount() const { return linkCount; }
    const cMatrix4& GetWorldMatrix() const { return worldMatrix; }
    const cMatrix4& GetInverseWorldMatrix() const { return inverseWorldMatrix; }

private:
    friend class cSpatialGrid;

    struct CellLink {
        CellLink* prev = nullptr;
        CellLink* next = nullptr;
        cSpatialGridItem* item = nullptr;
    };

    // Copies the owner's matrices (identity without an owner).
    void CopyOwnerMatrices();
    void UpdateWorldBox();
    // Appends the child, grows this entry's local box (and its ancestors') around the child's.
    void AddChild(cSpatialGridItem* child);
    // Takes the entry out of its parent's children.
    void LeaveParent();

    SEntity* owner;
    bool isStatic = false;
    std::array<CellLink, 4> links;
    // Lowest x, lowest z, highest x, highest z cell of the cells linked into, one byte each.
    uint32_t packedRange = 0;
    int32_t linkCount = 0;
    cSpatialGridItem* prevEntry = nullptr;
    cSpatialGridItem* nextEntry = nullptr;
    cMatrix4 worldMatrix;
    cMatrix4 inverseWorldMatrix;
    std::array<cGridShape*, kMaxShapes> shapes{};
    int32_t shapeCount = 0;
    std::vector<cSpatialGridItem*> children;
    cSpatialGridItem* parentItem = nullptr;
    int32_t indexInParent = -1;
    cVector3 localMin;
    cVector3 localMax;
    cVector3 centre;
    cVector3 halfExtents;
    cVector3 worldMin;
    cVector3 worldMax;
    bool inGrid = false;
    // The grid that holds the entry while inGrid.
    cSpatialGrid* grid = nullptr;
};

// Up to 8 segments for QuerySegments.
struct cGridSegments {
    struct Segment {
        cVector3 start;
        cVector3 end;
    };
    std::array<Segment, 8> segments{};
    int32_t count = 0;
};

class cSpatialGrid : public cSingleton<cSpatialGrid> {
public:
    static constexpr int32_t kCellsPerAxis = 150;
    static constexpr float kCellSize = 400.0f;

    cSpatialGrid();
    // Entries still held are let go (their in-grid flag cleared), so that their owners may go later.
    ~cSpatialGrid() override;
    cSpatialGrid(const cSpatialGrid&) = delete;
    cSpatialGrid& operator=(const cSpatialGrid&) = delete;

    // Inserts an entry whose owner, shapes and local box are set: under the parent when one is
    // given, else into the cells its world box covers (among the large entries when it spans more
    // than 2 cells along x or z). An entry already in a grid is removed first.
    void Insert(cSpatialGridItem* item, cSpatialGridItem* parent, bool isStatic);
    // Nothing when the entry is not in the grid.
    void Remove(cSpatialGridItem* item);
    // The per-step pass: refreshes every non-static cell entry (matrices, world box, cells).
    void Update();

    // The nearest hit along the segment. With kind > 0 only entries whose owner is of that type (or
    // that have no owner) are tested, and their children are not.
    bool QuerySegment(const cVector3& start, const cVector3& end, const cSpatialGridItem* ignore, HitRecord& hit,
                      int32_t kind = 0);
    // One segment: that segment; several: the second to the last in order, true at the first hit.
    bool QuerySegments(const cGridSegments& segments, const cSpatialGridItem* ignore, HitRecord& hit);
    // The nearest entry box along the segment (shapes and children are not tested, large entries
    // are not visited); the hit point is where the segment enters the box.
    bool QuerySegmentBoxes(const cVector3& start, const cVector3& end, const cSpatialGridItem* ignore1,
                           const cSpatialGridItem* ignore2, HitRecord& hit, int32_t kind = 0);
    // Every entry whose shapes touch the sphere, one record each (its entity the entry's owner, the
    // parts the shapes report) appended to hits; the children of a touched or untouched entry are
    // asked too, those of the ignored entry are not. Large entries are visited as well, so that a
    // blast beside a wide base reaches it. Each entry is examined once per query, whichever query
    // came before in the frame; the query keeps no marks in the entries or the grid, so several
    // may run at once. False, with nothing appended, when nothing touched or the centre or radius
    // is not finite or the radius negative.
    bool QuerySphere(const cVector3& centre, float radius, const cSpatialGridItem* ignore,
                     std::vector<HitRecord>& hits);

    // Whether a ship's world box overlaps the box (touching counts); only the cell entries under
    // the box are asked.
    bool AnyShipInBox(const cVector3& boxMin, const cVector3& boxMax) const;

    // The cell index of a coordinate (not clamped: below 0 or above 149 outside the square).
    static int32_t CellIndex(float v);
    int32_t LargeEntryCount() const { return static_cast<int32_t>(largeEntries.size()); }
    // The entries of a cell, head first (for tests and debug views).
    std::vector<cSpatialGridItem*> CellEntries(int32_t x, int32_t z) const;

    const cCallCounter& Updates() const { return updates; }

private:
    using CellLink = cSpatialGridItem::CellLink;

    void LinkIntoCells(cSpatialGridItem* item, int32_t x0, int32_t z0, int32_t x1, int32_t z1);
    void UnlinkFromCells(cSpatialGridItem* item);
    void Refresh(cSpatialGridItem* item);
    // The cells a query visits: the lower ends raised to 0, the upper ones lowered to 149; false
    // when that leaves none (a box wholly beyond one side of the square).
    static bool CellRange(const cVector3& boxMin, const cVector3& boxMax, int32_t& x0, int32_t& z0, int32_t& x1,
                          int32_t& z1);
    // The cells an entry is linked into: each end clamped to the square; false for an empty box.
    static bool LinkRange(const cVector3& boxMin, const cVector3& boxMax, int32_t& x0, int32_t& z0, int32_t& x1,
                          int32_t& z1);
    // The tests of the segment query for one entry.
    bool TestEntry(cSpatialGridItem* item, const cVector3& start, cVector3& currentEnd, const cVector3& segMin,
                   const cVector3& segMax, const cSpatialGridItem* ignore, HitRecord& hit, int32_t kind);
    // The sphere test of the entry and, recursively, of its children, appending a record per touch.
    bool SphereCollect(cSpatialGridItem* item, const cVector3& centre, float radius, const cSpatialGridItem* ignore,
                       std::vector<HitRecord>& hits);

    std::vector<CellLink*> cells;
    std::vector<cSpatialGridItem*> largeEntries;
    cSpatialGridItem* firstEntry = nullptr;
    cCallCounter updates;
};

// The grid, created on first use.
cSpatialGrid* GetSpatialGrid();
