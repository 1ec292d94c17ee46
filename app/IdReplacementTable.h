#pragma once
// Minimal: the forward and reverse class substitutions; it lacks the class slots and the usage
// flags that the vehicle classes fill.
//
// The substitutions of vehicle classes, numbered by their index in the script table "VehicleClass":
// forward[a] is the class that replaces class a, reverse[b] the class that class b replaces; both
// map every class to itself until "replace a b" is given on the command line.
#include "core/Singleton.h"

#include <array>
#include <cstdint>

class cIdReplacementTable : public cSingleton<cIdReplacementTable> {
public:
    static constexpr int32_t kClassCount = 2048;

    cIdReplacementTable();
    ~cIdReplacementTable() override = default;

    // Class a is replaced by class b; false (nothing changes) unless both lie in 0..2047.
    bool Replace(int32_t a, int32_t b);
    // Every class maps to itself again.
    void ResetSubstitutions();
    int32_t Forward(int32_t id) const;
    int32_t Reverse(int32_t id) const;
    // Whether class id stands in for another class.
    bool IsClassChanged(int32_t id) const { return Reverse(id) != id; }

private:
    std::array<int32_t, kClassCount> forward;
    std::array<int32_t, kClassCount> reverse;
};

cIdReplacementTable* GetIdReplacementTable();
