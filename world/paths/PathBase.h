#pragma once
// An ordered list of points in the local space of an owning entity, with per-point segment data
// (direction, length, distance from the start) so that a position can be looked up by arc length,
// on the straight segments or on a smooth cubic curve through the points. Path entities hold one by
// value; units walk it point by point through a path cursor.
#include "core/math/Vector3.h"
#include "world/paths/PointColumns.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPropTree;
class cPropertySink;
class cPropertyVisitor;
class SEntity;

struct PathPoint {
    virtual ~PathPoint() = default;
    cVector3 position;
    // Unit vector towards the next point (see RebuildSegments).
    cVector3 direction;
    // Arc length from point 0.
    float distance = 0.0f;
    // Length of the segment that leaves this point.
    float length = 0.0f;
};

// The extra fields of a camera path's points, read from the scene for the movie cameras.
struct CameraPathPoint : PathPoint {
    int32_t pointType = 0;
    SEntity* rotRefEntity = nullptr;
    cVector3 rotRefPos;
    float rotRefRot[2] = {0.0f, 0.0f};
    float sustainBefore = 0.3f;
    float sustainAfter = 0.3f;
    float speed = 0.0f;
};

class PathBase {
public:
    // A squared distance at most this counts as zero.
    static constexpr float kZeroSquared = 1e-10f;
    // The largest float: the distance to a path without points.
    static constexpr float kNoDistance = 3.4028235e38f;
    // "Point%002i" keys: Point00 to Point99, then Point100 ...
    static constexpr int32_t kMaxScenePoints = 10000;

    explicit PathBase(SEntity* owner) : owner(owner) {}
    virtual ~PathBase() = default;
    PathBase(const PathBase&) = delete;
    PathBase& operator=(const PathBase&) = delete;

    // --- Edits (each leaves the segments stale); out-of-range indices change nothing and answer
    // false ---
    virtual bool SetPoint(int32_t index, const cVector3& position);
    virtual void AddPoint(const cVector3& position);
    // Before record index; index equal to the count appends.
    virtual bool InsertPoint(int32_t index, const cVector3& position);
    virtual bool DeletePoint(int32_t index);
    void Clear();

    // --- Loading and saving ---
    // "Group" and the points "PathPoints"/"PointNN"/"Pos" of the scene properties, then the
    // segments. A missing "PathPoints" or "Pos" adds nothing, with a log line.
    virtual void LoadFromProperties(const CPropTree& properties);
    // Points in order (a creation message's list), then the segments.
    void LoadFromList(const std::vector<cVector3>& points);
    // The vectors under the keys 0, 1, 2, ... of the open table, added in order.
    void LoadPoints(cPropertyVisitor& visitor);
    void SavePoints(cPropertySink& sink) const;
    // The section "_pathBaseEntity" with the points.
    void SavePathSection(cPropertySink& sink) const;
    // Reads the section "_pathBaseEntity" when there is one, then the segments.
    void LoadPathSection(cPropertyVisitor& visitor);

    // --- Queries ---
    SEntity* GetOwner() const { return owner; }
    int32_t GetPointCount() const { return static_cast<int32_t>(points.size()); }
    const PathPoint* GetPointRecord(int32_t index) const;
    const char* GetDebugName() const;
    int32_t group = 0;
    bool IsSegmentsValid() const { return segmentsValid; }

    // The point through the owner's world (or local) matrix; the origin outside the points.
    cVector3 GetPoint(int32_t index) const;
    cVector3 GetWorldPoint(int32_t index) const;
    // The world points of n indices, with the owner's matrix read once; the zero vector for an
    // index outside the points.
    void GetWorldPoints(cVector3* out, const int32_t* indices, int32_t n) const;
    // The points in the owner's local space, in path order, one column per coordinate.
    const PointColumns& LocalPoints() const { return positions; }
    cVector3 GetParentPoint(int32_t index) const;
    void SetWorldPoint(int32_t index, const cVector3& worldPoint);
    void AddWorldPoint(const cVector3& worldPoint);
    void InsertWorldPoint(int32_t index, const cVector3& worldPoint);

    void RebuildSegments();
    void EnsureSegments() {
        if (!segmentsValid) RebuildSegments();
    }
    float GetPointDistance(int32_t index) const;
    float GetTotalLength() const { return totalLength; }
    float GetLastPointDistance() const { return lastPointDistance; }
    bool IsClosed() const { return closed; }
    // The last point whose distance is at most s (0 for a path without points).
    int32_t GetSegmentAtDistance(float s) const;
    // Linear sampling in path space; s is clamped to the path.
    void GetPointAtDistance(float s, cVector3& position, cVector3* direction) const;
    void GetWorldPointAtDistance(float s, cVector3& position, cVector3* direction) const;
    // The point and the unit direction at s along the lap (0 .. total length; the last point
    // leads back to the first) in the frame of the owner's parent.
    void GetPointAt(float s, cVector3& position, cVector3& direction) const;
    // Cubic Hermite sampling (linear with fewer than 3 points).
    void GetSplinePointAtDistance(float s, cVector3& position, cVector3* tangent, bool openEnds) const;
    void GetWorldSplinePointAtDistance(float s, cVector3& position, cVector3* tangent, bool openEnds) const;
    // The nearest point (the first of equal distances); -1 without points.
    int32_t GetNearestPointIndex(const cVector3& point, float* distance) const;
    int32_t GetNearestWorldPointIndex(const cVector3& worldPoint, float* distance) const;
    // The smallest distance to the segments (no closing one).
    float GetDistanceToPoint(const cVector3& point) const;
    // The average of the points; the origin without points.
    cVector3 GetCentroid() const;
    // Every point's world height becomes h.
    void SetHeight(float h);

protected:
    virtual std::unique_ptr<PathPoint> NewPoint() const { return std::make_unique<PathPoint>(); }
    // The segment that holds the distance (the segment search of both samplers).
    int32_t FindSegment(float s) const;
    float ClampDistance(float s) const;

    std::vector<std::unique_ptr<PathPoint>> points;
    SEntity* owner;
    bool segmentsValid = true;
    float lastPointDistance = 0.0f;
    bool closed = false;
    float totalLength = 0.0f;

private:
    // Every record's position again, in path order and in contiguous columns: the per-step readers
    // (the cursors' look-ahead, the nearest-point search) walk them without following a pointer per
    // point. The edits above keep them equal to the records.
    PointColumns positions;
};

// A camera path: its points carry the movie cameras' fields.
class CameraPathPoints : public PathBase {
public:
    using PathBase::PathBase;
    // The points, then each point's camera fields.
    void LoadFromProperties(const CPropTree& properties) override;
    const CameraPathPoint* GetCameraPoint(int32_t index) const {
        return static_cast<const CameraPathPoint*>(GetPointRecord(index));
    }

protected:
    std::unique_ptr<PathPoint> NewPoint() const override { return std::make_unique<CameraPathPoint>(); }
};

// The side of a path entity that hands out its path.
class PathHolder {
public:
    virtual ~PathHolder() = default;
    virtual PathBase& Path() = 0;
};

// The path object of a path entity ("GamePath", "EntityPath", "NetPath", "CameraPath"); null for
// any other entity.
PathBase* GetEntityPath(SEntity* entity);
