#pragma once
// The container of the entities of the running world: the list of all entities and the list of
// roots (both intrusive: the entities link themselves through their own world and sibling links),
// the list of counted roots (roots whose subtree counter A is not 0) and one list per type code,
// which entity classes join and leave themselves.
//
// Entities leave it in two stages: once per frame MarkDeadForDeletion marks each detached entity
// whose parent is absent or not detached, with its subtree (countdown 1), and at the end of every
// world step DeleteCountedDown counts the marks up and deletes an entity when its countdown
// reaches 3, that is at the end of the second step after the marking.
#include "world/entity/MatrixInterpolator.h"

#include <array>
#include <cstdint>
#include <list>
#include <vector>

class HitRecord;
class SEntity;
class cPropertySink;
class cPropertyVisitor;
struct cVector3;

class WorldOperator {
public:
    static constexpr int32_t kTypeListCount = 97;
    // The height of no ground.
    static constexpr float kNoGround = -1000.0f;

    WorldOperator() = default;
    // Deletes every entity still listed (ClearObjects).
    ~WorldOperator();
    WorldOperator(const WorldOperator&) = delete;
    WorldOperator& operator=(const WorldOperator&) = delete;

    // Stores the value, clears the pointer and empties the lists of all entities and of roots.
    void Init(int32_t value);

    // The list of all entities.
    void Append(SEntity* entity);
    // Takes the entity off the list; an entity that is not on it is left alone.
    void Unlink(SEntity* entity);
    // Deletes every listed entity, whole trees at a time, until the list is empty.
    void ClearObjects();
    SEntity* FirstEntity() const { return first; }
    int32_t EntityCount() const { return count; }

    // The list of roots (linked through the roots' sibling links).
    void AppendRoot(SEntity* entity);
    void UnlinkRoot(SEntity* entity);
    SEntity* FirstRoot() const { return firstRoot; }
    int32_t RootCount() const { return rootCount; }

    // Roots whose subtree counter A is not 0.
    void JoinCountedRoots(SEntity* entity);
    void LeaveCountedRoots(SEntity* entity);
    const std::list<SEntity*>& CountedRoots() const { return countedRoots; }

    // The lists by type code: joined at the end, left by a search from the head. Codes outside
    // 0..96 are ignored (and read as an empty list).
    void JoinTypeList(int32_t code, SEntity* entity);
    void LeaveTypeList(int32_t code, SEntity* entity);
    const std::list<SEntity*>& TypeList(int32_t code) const;
    // The same members in the same order, held contiguously: for walks that read every member
    // many times a step (a plane's neighbour refresh reads every ship and plane), where the list's
    // scattered nodes cost more than the distance tests.
    const std::vector<SEntity*>& TypeArray(int32_t code) const;

    // The highest ground of the landscapes (list 68) under (x, z); false and -1000 when none
    // answers above -1000.
    bool GetHeightAt(const float point[3], float& height) const;
    // The landscape with the highest ground above -1000 under (x, z), or null; of equal heights
    // the one nearer the head of the list.
    SEntity* GetTerrainPieceAt(const float point[3]) const;
    // The ground normal of that landscape into normal; false (normal untouched) without one.
    bool GetSurfaceNormalAt(const float point[3], float normal[3]) const;

    // True when the ground under either end stands above that end, or a landscape's ground cuts the
    // segment between them (line of sight).
    bool IsSegmentBlocked(const cVector3& a, const cVector3& b) const;
    // The spatial grid's nearest hit along the segment, skipping the entity's own grid item; a type
    // code above 0 keeps only entities of that type. False without a grid.
    static bool QuerySegment(const cVector3& a, const cVector3& b, HitRecord& hit, SEntity* skip, int32_t type);
    static bool QuerySegment(int32_t type, const cVector3& a, const cVector3& b, HitRecord& hit, SEntity* skip) {
        return QuerySegment(a, b, hit, skip, type);
    }
    // The spatial grid's records of everything the sphere touches (skipping the entity's grid item),
    // each stamped with the source, the centre, the radius and the flag (full damage in range).
    static bool QuerySphere(std::vector<HitRecord>& hits, const cVector3& centre, float radius, bool flag,
                            SEntity* source, SEntity* skip);

    // The per-frame operation of every active entity, in list order; then the matrix interpolators.
    void Update(float frameTime);
    // Appends an interpolator that starts from the entity's local matrix at the world time now.
    void AddMatrixInterpolator(SEntity* entity, const cVector3& translation, const cVector3& rotation, float time);
    // Runs every interpolator at the world time now, dropping those that end.
    void UpdateInterpolators(float now);
    int32_t InterpolatorCount() const { return static_cast<int32_t>(interpolators.size()); }
    const std::list<MatrixInterpolator>& Interpolators() const { return interpolators; }
    // The table "matrixInterpolators" with one table per interpolator, by index from 0.
    void SaveInterpolators(cPropertySink& writer) const;
    // Appends one interpolator per indexed table found, from 0 up while the index exists. A record
    // whose entity does not resolve is dropped.
    void LoadInterpolators(cPropertyVisitor& reader);
    // Takes the running world down while its entities still work: every root removed, the removals
    // flushed, the frozen trees deactivated, three more empty frames for whatever the removals
    // started, and the interpolators dropped. What is left is deleted with the operator. Only for
    // the running world's operator (the flushes run on it).
    void Teardown();
    // Marks each detached, unmarked entity whose parent is absent or not detached, with its subtree.
    void MarkDeadForDeletion();
    // Counts every marked entity's countdown up and deletes the entities whose countdown reaches 3.
    void DeleteCountedDown();

    // Cleared when the world is torn down; while clear the world step skips the session block.
    bool running = true;
    int32_t initValue = 0;
    void* initPointer = nullptr;

private:
    SEntity* first = nullptr;
    SEntity* last = nullptr;
    int32_t count = 0;
    SEntity* firstRoot = nullptr;
    SEntity* lastRoot = nullptr;
    int32_t rootCount = 0;
    std::list<SEntity*> countedRoots;
    std::array<std::list<SEntity*>, kTypeListCount> typeLists;
    // Kept equal to typeLists by JoinTypeList and LeaveTypeList.
    std::array<std::vector<SEntity*>, kTypeListCount> typeArrays;
    // The entities a deletion pass deletes; kept between passes so that a pass allocates nothing
    // once it has seen its largest batch.
    std::vector<SEntity*> dueForDeletion;
    std::list<MatrixInterpolator> interpolators;
};

// Deletes the entity's descendants, depth first, and then the entity.
void DeleteEntityTree(SEntity* entity);
