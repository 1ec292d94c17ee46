#pragma once
// Minimal: the entity lists, the ground-height query, the per-frame entity update and the deferred
// deletion; it lacks the scripted matrix interpolators and the teardown steps of a world.
//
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

class SEntity;

class WorldOperator {
public:
    static constexpr int32_t kTypeListCount = 97;
    // The height of no ground.
    static constexpr float kNoGround = -1000.0f;

    WorldOperator() = default;
    // Deletes every entity still listed, whole trees at a time.
    ~WorldOperator();
    WorldOperator(const WorldOperator&) = delete;
    WorldOperator& operator=(const WorldOperator&) = delete;

    // Stores the value, clears the pointer and empties the lists of all entities and of roots.
    void Init(int32_t value);

    // The list of all entities.
    void Append(SEntity* entity);
    void Unlink(SEntity* entity);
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

    // The per-frame operation of every active entity, in list order; then the matrix interpolators.
    void Update(float frameTime);
    // Appends an interpolator that starts from the entity's local matrix at the world time now.
    void AddMatrixInterpolator(SEntity* entity, const cVector3& translation, const cVector3& rotation, float time);
    // Runs every interpolator at the world time now, dropping those that end.
    void UpdateInterpolators(float now);
    int32_t InterpolatorCount() const { return static_cast<int32_t>(interpolators.size()); }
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
