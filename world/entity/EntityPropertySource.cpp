#include "world/entity/EntityPropertySource.h"

#include "script/proptree/PropTree.h"

SEntityPropertySource::SEntityPropertySource(const CPropTree& source) : kind(kKindTree), tree(source.Clone()) {}

SEntityPropertySource::SEntityPropertySource(std::unique_ptr<CPropTree> source)
    : kind(kKindTree), tree(std::move(source)) {}

SEntityPropertySource::SEntityPropertySource(const SEntityPropertySource& other)
    : kind(other.kind), tree(other.tree ? other.tree->Clone() : nullptr), startActive(other.startActive),
      saveIndex(other.saveIndex) {}

SEntityPropertySource::~SEntityPropertySource() = default;

std::unique_ptr<SEntityPropertySource> SEntityPropertySource::ForNetwork(bool startActive) {
    std::unique_ptr<SEntityPropertySource> source(new SEntityPropertySource);
    source->kind = kKindNetwork;
    source->startActive = startActive;
    return source;
}

std::unique_ptr<SEntityPropertySource> SEntityPropertySource::ForSave(int32_t index) {
    std::unique_ptr<SEntityPropertySource> source(new SEntityPropertySource);
    source->kind = kKindSaved;
    source->saveIndex = index;
    return source;
}
