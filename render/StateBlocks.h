#pragma once
// Shared state blocks: the render states, texture-stage states or sampler states a pass sets, as
// one reference-counted list with at most one entry per state (per stage and state). The renderer
// shares equal blocks (ShareRenderStateBlock and its twins hand every holder of an equal list the
// same object) and applies them by identity, so that a block applied again in a row costs
// nothing. Equal means the same entries in any order.
#include "core/RefCounted.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The same count, and every entry of a is in b (each block holds an entry per state only once).
template <class T> bool SameEntries(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (const T& entry : a)
        if (std::find(b.begin(), b.end(), entry) == b.end()) return false;
    return true;
}

class cRenderStateBlock : public cRefCounted {
public:
    struct sEntry {
        uint32_t state = 0;
        uint32_t value = 0;
        bool operator==(const sEntry&) const = default;
    };
    cRenderStateBlock() = default;
    // A new block (one reference) with the source's entries in its order.
    cRenderStateBlock(const cRenderStateBlock& source) : cRefCounted(), entries(source.entries) {}
    cRenderStateBlock& operator=(const cRenderStateBlock&) = delete;

    // Appends without looking for the state (the caller knows it is new).
    void Add(uint32_t state, uint32_t value) { entries.push_back({state, value}); }
    // Replaces the value of the state's entry, or appends one.
    void Set(uint32_t state, uint32_t value) {
        if (sEntry* entry = FindEntry(state))
            entry->value = value;
        else
            Add(state, value);
    }
    // Removes the state's entry by moving the last entry into its place.
    void Remove(uint32_t state) {
        if (sEntry* entry = FindEntry(state)) {
            *entry = entries.back();
            entries.pop_back();
        }
    }
    const sEntry* Find(uint32_t state) const { return const_cast<cRenderStateBlock*>(this)->FindEntry(state); }
    const std::vector<sEntry>& Entries() const { return entries; }
    bool Equals(const cRenderStateBlock& other) const { return SameEntries(entries, other.entries); }

private:
    sEntry* FindEntry(uint32_t state) {
        for (sEntry& entry : entries)
            if (entry.state == state) return &entry;
        return nullptr;
    }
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
    cStageStateBlock() = default;
    cStageStateBlock(const cStageStateBlock& source) : cRefCounted(), entries(source.entries) {}
    cStageStateBlock& operator=(const cStageStateBlock&) = delete;

    void Add(uint32_t stage, uint32_t type, uint32_t value) { entries.push_back({stage, type, value}); }
    void Set(uint32_t stage, uint32_t type, uint32_t value) {
        for (sEntry& entry : entries)
            if (entry.stage == stage && entry.type == type) {
                entry.value = value;
                return;
            }
        Add(stage, type, value);
    }
    // Removes every entry of the stage, each by moving the last entry into its place.
    void RemoveStage(uint32_t stage) {
        for (size_t i = 0; i < entries.size();) {
            if (entries[i].stage != stage) {
                ++i;
                continue;
            }
            entries[i] = entries.back();
            entries.pop_back();
        }
    }
    const sEntry* Find(uint32_t stage, uint32_t type) const {
        for (const sEntry& entry : entries)
            if (entry.stage == stage && entry.type == type) return &entry;
        return nullptr;
    }
    const std::vector<sEntry>& Entries() const { return entries; }
    bool Equals(const cStageStateBlock& other) const { return SameEntries(entries, other.entries); }

private:
    std::vector<sEntry> entries;
};

class cTextureStageBlock : public cStageStateBlock {};
class cSamplerBlock : public cStageStateBlock {};
