#pragma once
// Minimal: a prototype answers its name, number, category and sort key and keeps its place in the
// global order list; it lacks the needs-target answer and the 26 order kinds.
//
// One kind of order that a unit can be given. Each kind is one object for the life of the program;
// orders point at it and are compared by that pointer.
#include <cstdint>

class UnitOrderType {
public:
    // Takes the next number (1, 2, ...; never reused) and joins the end of the global order list.
    UnitOrderType();
    // Leaves the global order list.
    virtual ~UnitOrderType();
    UnitOrderType(const UnitOrderType&) = delete;
    UnitOrderType& operator=(const UnitOrderType&) = delete;

    // The kind's script name, by which units accept orders.
    virtual const char* GetName() const { return "undefined command name"; }

    // The kind's category: 1 and 2 are attacks (IsAttackOrder).
    virtual int32_t GetCategory() const { return 0; }
    // The order of the kinds in a unit's list of accepted orders: 0 for all but one kind (1).
    virtual int32_t GetSortKey() const { return 0; }

    int32_t Id() const { return id; }

private:
    int32_t id = 0;
};
