#pragma once
// A unit's place on a path source: the point the walk heads for, the way the walk continues at
// the ends and its direction.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"
#include "units/paths/PathIntf.h"

#include <cstdint>
#include <optional>

class PathCursor {
public:
    // Modes: 1 one way, 2 back and forth, 3 loop.
    static constexpr int32_t kOneWay = 1;
    static constexpr int32_t kBackAndForth = 2;
    static constexpr int32_t kLoop = 3;
    // Start kinds: 5 from the point found for the position walking forward, 6 the first point,
    // 7 a random direction, 8 walking backward.
    static constexpr int32_t kStartNearest = 5;
    static constexpr int32_t kStartFirst = 6;
    static constexpr int32_t kStartRandom = 7;
    static constexpr int32_t kStartBackward = 8;

    PathCursor() = default;
    PathCursor(const PathCursor& other) = default;
    PathCursor& operator=(const PathCursor& other) = default;
    virtual ~PathCursor() = default;

    // The source's point (a negative index: the current one); the zero vector without a source or
    // outside its points.
    virtual void GetPoint(cVector3& out, int32_t index) const;
    // Moves to index when the source has points and index is at most the last one (a negative
    // index is taken; reads then give the zero vector); returns index.
    virtual int32_t SetIndex(int32_t index);
    // The base cursor's move, whatever a derived cursor does with SetIndex.
    int32_t SetIndexDirect(int32_t index) { return PathCursor::SetIndex(index); }

    int32_t NextIndex();
    void Advance() { SetIndex(NextIndex()); }
    void PeekNextPoint(cVector3& out) { GetPoint(out, NextIndex()); }
    // The reach step; true when the walk is finished.
    bool AdvanceWhenReached(float x, float z, float radius, bool lookAhead, float heading, float minFactor,
                            bool advanceWhenNone);
    bool IsEmpty() const { return !source || source->GetCount() <= 0; }
    bool IsFinished() const;
    int32_t GetLastIndex() const { return source ? source->GetCount() - 1 : -1; }
    std::optional<cVector3> GetFinalPoint() const;
    // Takes a reference to the source (null: none).
    void Start(PathIntf* newSource, int32_t newMode, int32_t startKind, const cVector3& position);
    void Reset();
    void Save(cPropertySink& sink) const;
    void Load(cPropertyVisitor& visitor);

    PathIntf* Source() const { return source.Get(); }
    int32_t Index() const { return index; }
    int32_t Mode() const { return mode; }
    bool Forward() const { return forward; }

protected:
    cRefPtr<PathIntf> source;
    int32_t index = 0;
    int32_t mode = kOneWay;
    bool forward = true;
};
