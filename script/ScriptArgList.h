#pragma once
// Values read from a script stack into script arguments: the results of a chunk or of a script
// call, or the arguments a script function was given. Tables become maps down to a depth limit.
// Every read appends one argument per stack index, also when the value read stays unset.
#include "script/ScriptValueArray.h"

#include <cstdint>

class cScriptState;

class cScriptArgList {
public:
    explicit cScriptArgList(const cScriptState* state = nullptr) : state(state) {}
    virtual ~cScriptArgList() = default;
    cScriptArgList(const cScriptArgList&) = delete;
    cScriptArgList& operator=(const cScriptArgList&) = delete;

    // Attaches the list to a state; when one was attached before, the values are cleared first.
    void Attach(const cScriptState* newState);
    // Clears the values and forgets the state, when one is attached.
    void Detach();

    // Reads the value at index into target (see the .cpp for the conversions); at depth >= limit
    // the target is left as it was.
    void ReadValue(cScriptArg& target, int32_t index, int32_t depth, int32_t limit) const;
    // The top n values, bottom first; n below 1 (or above the height) reads from index 1.
    void ReadResults(int32_t n, int32_t limit);
    // The values at indexes 1 to count (to the top for -1).
    void ReadStack(int32_t count, int32_t limit);
    // The values at indexes start (at least 1) to end (the top when end is 0 or less).
    void ReadRange(int32_t start, int32_t end, int32_t limit);
    // Appends the full text of every value, with nothing between them.
    void AppendText(cString& out) const;

    const cScriptState* State() const { return state; }
    cScriptValueArray& Values() { return values; }
    const cScriptValueArray& Values() const { return values; }
    int32_t Count() const { return values.Count(); }
    const cScriptArg& operator[](int32_t i) const { return values[i]; }

private:
    void ReadIndexes(int32_t first, int32_t last, int32_t limit);

    const cScriptState* state;
    cScriptValueArray values;
};
