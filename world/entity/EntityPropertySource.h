#pragma once
// Where an entity's first initialisation phase reads its state from; deleted at the end of
// SEntity::InitAll. Kind 1 owns a copy of the entity's property tree from the scene file; kind 2
// carries the start-active value of an entity created from a network message; kind 3 names the
// entity's table among the saved entities (_savedata._entities[index]).
#include <cstdint>
#include <memory>

class CPropTree;

class SEntityPropertySource {
public:
    static constexpr int32_t kKindTree = 1;
    static constexpr int32_t kKindNetwork = 2;
    static constexpr int32_t kKindSaved = 3;

    // Kind 1 with a private clone of the tree.
    explicit SEntityPropertySource(const CPropTree& tree);
    // Kind 1 taking the tree over.
    explicit SEntityPropertySource(std::unique_ptr<CPropTree> tree);
    // Kind 1 clones the source's tree; kinds 2 and 3 copy their value.
    SEntityPropertySource(const SEntityPropertySource& other);
    SEntityPropertySource& operator=(const SEntityPropertySource&) = delete;
    virtual ~SEntityPropertySource();

    static std::unique_ptr<SEntityPropertySource> ForNetwork(bool startActive);
    static std::unique_ptr<SEntityPropertySource> ForSave(int32_t index);

    int32_t Kind() const { return kind; }
    // Kind 1: the tree; null otherwise.
    CPropTree* Tree() const { return tree.get(); }
    // Kind 2: the start-active value.
    bool StartActive() const { return startActive; }
    // Kind 3: the index into the saved entities.
    int32_t SaveIndex() const { return saveIndex; }

private:
    SEntityPropertySource() = default;

    int32_t kind = 0;
    std::unique_ptr<CPropTree> tree;
    bool startActive = false;
    int32_t saveIndex = 0;
};
