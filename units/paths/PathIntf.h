#pragma once
// A path source: a small reference-counted object that tells how many points a path has and
// where point i lies, over a path entity's path or a plain list of points (a route drawn on the
// map, or a list given by a script). Units hold a source through their path cursor.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <vector>

class PathBase;
struct cMatrix4;
class SEntity;
class cPropertySink;
class cPropertyVisitor;

using PointList = std::vector<cVector3>;

class PathIntf : public cRefCounted {
public:
    // A source's points as columns, with the matrix that places them in the world (null: they are
    // world points already): point i, (x[i], y[i], z[i]), through the matrix is what GetPoint(i)
    // gives.
    struct PointSpan {
        const float* x = nullptr;
        const float* y = nullptr;
        const float* z = nullptr;
        int32_t count = 0;
        const cMatrix4* matrix = nullptr;
    };

    virtual void GetPoint(cVector3& out, int32_t index) const = 0;
    // The points of n indices, each as GetPoint gives it: sources that must look their path up
    // first do so once for the whole run.
    virtual void GetPoints(cVector3* out, const int32_t* indices, int32_t n) const;
    virtual int32_t GetCount() const = 0;
    // Fills span and answers true when the source can hand its points out as columns; readers of
    // many points (the cursor's look-ahead) then need no call per point. The span holds until the
    // path or its owner next changes. The list sources answer false.
    virtual bool GetPointSpan(PointSpan& span) const { return false; }
    // The nearest point to the position, or the next one when the position has already passed it
    // on the way there (in the horizontal plane).
    int32_t FindStartIndex(const cVector3& position, bool forward) const;
    // -1 without points.
    virtual int32_t FindNearestIndex(const cVector3& position) const;
    virtual void GetLastPoint(cVector3& out) const;
    virtual void Load(cPropertyVisitor& visitor) = 0;
    // "type" and the source's own values.
    virtual void Save(cPropertySink& sink) const = 0;
    virtual const PointList* GetPointList() const { return nullptr; }
    virtual PathBase* GetPath() const { return nullptr; }
};

// A source over a list that another object owns and keeps alive for as long as the source lives.
class SimplePathRefIntf : public PathIntf {
public:
    explicit SimplePathRefIntf(const PointList* list) : list(list) {}
    void GetPoint(cVector3& out, int32_t index) const override;
    int32_t GetCount() const override { return list ? static_cast<int32_t>(list->size()) : 0; }
    void Load(cPropertyVisitor&) override {}
    void Save(cPropertySink& sink) const override;
    const PointList* GetPointList() const override { return list; }

private:
    const PointList* list;
};

// A source with its own list.
class SimplePathIntf : public PathIntf {
public:
    SimplePathIntf() = default;
    explicit SimplePathIntf(PointList points) : points(std::move(points)) {}
    void GetPoint(cVector3& out, int32_t index) const override;
    int32_t GetCount() const override { return static_cast<int32_t>(points.size()); }
    void Load(cPropertyVisitor& visitor) override;
    void Save(cPropertySink& sink) const override;
    const PointList* GetPointList() const override { return &points; }

private:
    PointList points;
};

// A source over the path of a path entity. It names the entity by its id, so a path whose entity
// went is no path (the source never holds a pointer into a deleted entity).
class EntityPathIntf : public PathIntf {
public:
    explicit EntityPathIntf(PathBase* path);
    void GetPoint(cVector3& out, int32_t index) const override;
    void GetPoints(cVector3* out, const int32_t* indices, int32_t n) const override;
    int32_t GetCount() const override;
    bool GetPointSpan(PointSpan& span) const override;
    int32_t FindNearestIndex(const cVector3& position) const override;
    void GetLastPoint(cVector3& out) const override;
    // "pathID": an entity reference.
    void Load(cPropertyVisitor& visitor) override;
    void Save(cPropertySink& sink) const override;
    PathBase* GetPath() const override;

private:
    void SetOwner(SEntity* entity);
    // The owner's game id (0: the pointer alone names it, for entities without an id).
    uint16_t ownerId = 0;
    SEntity* owner = nullptr;
    // The owner's path, which lives as long as the owner (checked through the id before each use).
    PathBase* path = nullptr;
};

// Each returns a new source holding its one reference (the caller's).
PathIntf* MakeSimplePathRefIntf(const PointList* list);
PathIntf* MakeSimplePathIntf(const PointList& list);
PathIntf* MakeEntityPathIntf(PathBase* path);
// Reads "type": "entity" or "simple" (without case) make that source, which then loads from the
// same visitor; any other type makes none (null).
PathIntf* LoadPathIntf(cPropertyVisitor& visitor);

// --- Point lists ---
void SavePointList(const PointList& list, cPropertySink& sink);
// Reads the keys 0, 1, 2, ... while they exist; at most kMaxLoadedPoints.
void LoadPointList(PointList& list, cPropertyVisitor& visitor);
constexpr int32_t kMaxLoadedPoints = 65536;
// Removes every point outside the playfield rectangle; nothing without a game object.
void TrimPointListToPlayfield(PointList& list);
// Walking from the second-to-last point down to fromIndex (negative counts as 0), drops each point
// whose distance to the point now following it is below 32; earlier points and the last stay.
void ThinPointList(PointList& list, int32_t fromIndex);
constexpr float kThinDistance = 32.0f;
