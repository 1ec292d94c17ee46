#pragma once
// The executor of one queue position of a unit's command component: the path-follow parameters,
// a path cursor whose every move travels as a message, an offset that the formation code may add
// to every point, and the user path, the points the player draws for the unit on the map.
#include "units/paths/PathCursor.h"

#include <cstdint>

class MGameUnit;

// The cursor of an executor: it reads points with the formation offset added, and its moves are
// posted as MT_GAMEUNIT_SETCURPATHINDEX, so the index changes on every machine when the message is
// handled.
class MOrderPathCursor : public PathCursor {
public:
    explicit MOrderPathCursor(MGameUnit* owner) : owner(owner) {}
    MOrderPathCursor(const MOrderPathCursor&) = delete;
    MOrderPathCursor& operator=(const MOrderPathCursor&) = delete;
    // Copies the cursor's source, index, mode and direction from another.
    void CopyFrom(const PathCursor& other) { PathCursor::operator=(other); }
    // Takes a reference to another source, keeping the index, mode and direction.
    void ReplaceSource(PathIntf* newSource) { source.Assign(newSource); }

    void GetPoint(cVector3& out, int32_t index) const override;
    // Posts the move; the index itself changes when the message is handled.
    int32_t SetIndex(int32_t index) override;

    MGameUnit* owner;
    bool offsetEnabled = false;
    cVector3 offset;
};

class MOrderExecutor {
public:
    // User path points beyond the cursor's point at which further points are refused.
    static constexpr int32_t kMaxPointsAhead = 8;
    // Below this many points a point outside the playfield is clipped onto its edge.
    static constexpr int32_t kClipBelowPoints = 7;

    explicit MOrderExecutor(MGameUnit* owner) : owner(owner), pathCursor(owner) {}
    MOrderExecutor(const MOrderExecutor&) = delete;
    MOrderExecutor& operator=(const MOrderExecutor&) = delete;

    bool IsValid() const { return true; }
    const PointList& GetUserPath() const { return userPath; }
    // The cursor walks this executor's own user path.
    bool FollowsUserPath() const;
    int32_t GetFollowedUserPathIndex() const { return FollowsUserPath() ? GetUserPathPosition() : -1; }
    // The cursor's index while following the user path; else 0 with points, -1 without.
    int32_t GetUserPathPosition() const;
    void PostAddPathPoint(const cVector3& point);
    void PostRemovePathPoint();

    // Takes another executor's parameters, cursor and user path; a cursor that followed the other's
    // own user path follows this executor's copy.
    void Assign(const MOrderExecutor& other);
    // Appends a drawn point (restart: a new path, queued as a moveonpath order by the owner).
    void AddUserPathPoint(const cVector3& point, bool restart, int32_t position);
    // Removes the last point, keeping at least one.
    void RemoveLastUserPathPoint();

    MGameUnit* owner;
    int32_t followMode = PathCursor::kOneWay;
    int32_t startMode = PathCursor::kStartNearest;
    MOrderPathCursor pathCursor;
    PointList userPath;
};
