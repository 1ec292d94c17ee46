#pragma once
// The states of an AI state machine by name, and the save and load of which one is current. A
// machine saves the position of its current state as "stateIndex"; loading makes the state at that
// position current and tells it so through OnEnter, the state's entry operation.
#include "core/properties/PropertySinkRef.h"
#include "core/properties/PropertyVisitorRef.h"

#include <cstdint>
#include <vector>

template <class TState> class cNamedStateList {
public:
    struct cEntry {
        const char* name;
        TState* state;
    };

    void Add(const char* name, TState* state) { entries.push_back({name, state}); }
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
    const cEntry& operator[](int32_t i) const { return entries[static_cast<size_t>(i)]; }

    // The position of the first entry holding the state, or -1.
    int32_t IndexOfState(const TState* state) const {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].state == state) return static_cast<int32_t>(i);
        return -1;
    }
    const char* GetStateName(const TState* state) const {
        const int32_t i = IndexOfState(state);
        return i < 0 ? "undefined state name" : entries[static_cast<size_t>(i)].name;
    }

    void Save(cPropertySinkRef sink, const TState* current) const {
        sink.WriteField("stateIndex", cTypedValue::Int(IndexOfState(current)));
    }
    // A saved index outside the list (-1 when the saved state was not listed) leaves current as it
    // was and answers false.
    bool Load(cPropertyVisitorRef visitor, TState*& current) const {
        int32_t index = -1;
        visitor.Read("stateIndex", cTypedRef::Int(&index));
        if (index < 0 || index >= Count()) return false;
        current = entries[static_cast<size_t>(index)].state;
        if (current) current->OnEnter();
        return true;
    }

private:
    std::vector<cEntry> entries;
};
