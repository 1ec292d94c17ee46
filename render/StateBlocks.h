#pragma once
// Shared state blocks: the render states, texture-stage states or sampler states a pass sets, as
// one reference-counted list. The renderer shares equal blocks (ShareRenderStateBlock and its
// twins hand every holder of an equal list the same object) and applies them by identity, so that
// a block applied again in a row costs nothing.
#include "core/RefCounted.h"

#include <cstdint>
#include <vector>

class cRenderStateBlock : public cRefCounted {
public:
    struct sEntry {
        uint32_t state = 0;
        uint32_t value = 0;
        bool operator==(const sEntry&) const = default;
    };
    void Add(uint32_t state, uint32_t value) { entries.push_back({state, value}); }
    const std::vector<sEntry>& Entries() const { return entries; }
    // The same states with the same values in the same order.
    bool Equals(const cRenderStateBlock& other) const { return entries == other.entries; }

private:
    std::vector<sEntry> entries;
};

// Entries {stage or sampler, state type, value}: the shape of texture-stage and sampler blocks.
class cStageStateBlock : public cRefCounted {
public:
    struct sEntry {
        uint32_t stage = 0;
        uint32_t type = 0;
        uint32_t value = 0;
        bool operator==(const sEntry&) const = default;
    };
    void Add(uint32_t stage, uint32_t type, uint32_t value) { entries.push_back({stage, type, value}); }
    const std::vector<sEntry>& Entries() const { return entries; }
    bool Equals(const cStageStateBlock& other) const { return entries == other.entries; }

private:
    std::vector<sEntry> entries;
};

class cTextureStageBlock : public cStageStateBlock {};
class cSamplerBlock : public cStageStateBlock {};
