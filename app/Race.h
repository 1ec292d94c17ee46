#pragma once
// The races table: the sides of the war, numbered by a small index, each with a display name and
// a colour. The game object's data-table loading reads "Scripts\datatables\Races.lua" (a global
// table "Races" keyed by race index, each entry {Name = text, Color = {r, g, b}}) into one
// process-wide vector of records; the scene's end deletes the records again, keeping the
// vector's length, so the slots are empty by the next load.
#include "core/String.h"

#include <cstdint>

class cScriptValue;

class MRace {
public:
    explicit MRace(int32_t index) : index(index) {}
    virtual ~MRace() = default;

    // name = value.Name (empty when it is not a text); color = value.Color[1..3] as floats (0 for
    // a missing table or element); marks the record loaded.
    virtual void Load(const cScriptValue& value);
    virtual bool IsValid() const { return true; }

    int32_t Index() const { return index; }
    const cString& Name() const { return name; }
    const float* Color() const { return color; }
    bool IsLoaded() const { return loaded != 0; }

private:
    int32_t index;
    cString name;
    float color[3] = {0.0f, 0.0f, 0.0f};
    int32_t loaded = 0;
};

// Race indices run from 0 below this; the table has no room for others.
constexpr int32_t kMaxRaceCount = 256;

// Runs "Scripts\datatables\Races.lua" in a private base-library state and builds a record for
// each entry of "Races", growing the vector with empty slots as far as the largest index. A record
// already in a slot is deleted first. Entries whose key is not a whole number from 0 to
// kMaxRaceCount - 1, or whose value is not a table, are skipped with a line in the diagnostic log;
// a missing file or global builds nothing.
void LoadRaces();
// Deletes every record and empties its slot; the vector keeps its length.
void DestroyRaces();
// The record of the race, or null for an empty slot or an index outside the vector.
MRace* GetRace(int32_t index);
// The vector's length.
int32_t GetRaceSlotCount();
