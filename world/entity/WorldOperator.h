#pragma once
// Minimal: the list of all entities, the running flag, the per-frame entity update and the
// deferred deletion; it lacks the root and type lists, the ground-height query, the scripted
// matrix interpolators and the teardown.
//
// The container of the entities of the running scene. Entities leave it in two stages: once per
// frame MarkDeadForDeletion marks each finished top-level entity with its subtree (countdown 1),
// and at the end of every world step DeleteCountedDown counts the marks up and deletes an entity
// when its countdown reaches 3, that is at the end of the second step after the marking.
#include <cstdint>
#include <vector>

class SEntity;

class WorldOperator {
public:
    WorldOperator() = default;
    // Deletes every entity still listed, whole trees at a time.
    ~WorldOperator();
    WorldOperator(const WorldOperator&) = delete;
    WorldOperator& operator=(const WorldOperator&) = delete;

    // Links an entity at the end of the list of all entities / takes it off the list.
    void Append(SEntity* entity);
    void Unlink(SEntity* entity);

    // The per-frame operation of every active entity, in list order.
    void Update(float frameTime);
    // Marks each finished, unmarked entity whose parent is absent or not finished, with its subtree.
    void MarkDeadForDeletion();
    // Counts every marked entity's countdown up and deletes the entities whose countdown reaches 3.
    void DeleteCountedDown();

    SEntity* FirstEntity() const { return first; }
    int32_t EntityCount() const { return count; }

    // Cleared when the world is torn down; while clear the world step skips the session block.
    bool running = true;

private:
    SEntity* first = nullptr;
    SEntity* last = nullptr;
    int32_t count = 0;
    // The entities a deletion pass deletes; kept between passes so that a pass allocates nothing
    // once it has seen its largest batch.
    std::vector<SEntity*> dueForDeletion;
};

// Deletes the entity's descendants, depth first, and then the entity.
void DeleteEntityTree(SEntity* entity);
