#pragma once
// The frame through which every script function of the game reads its arguments and pushes its
// results. Argument n counts from 0 (the script's first argument).
//
// Plain kinds convert as scripts expect: a missing or unreadable number is 0, an integer is the
// number truncated toward zero, every value but nil and false is true, a number reads as its text.
// Entity, vector, target and list arguments are tables; one that is no table, or an entity table
// that names no live entity, marks the call failed. A failed call raises the script error
// "<name> failed: argument N" (N counted from 1), but only after the body has returned and every
// handle of the frame is gone: Lua is C, and its error jumps over whatever C++ frames are live.
//
// An entity table is trusted only when its "Ptr" is the entity that now holds the table's "ID": a
// script may keep the table of an entity that has since been destroyed, and its "Ptr" then points
// at freed memory.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "script/ScriptContext.h"

#include <cstdint>
#include <vector>

class SEntity;
class cScriptValueArray;
struct OrderTarget;
struct lua_State;

class cBindingFrame {
public:
    cBindingFrame(lua_State* state, const char* name);
    cBindingFrame(const cBindingFrame&) = delete;
    cBindingFrame& operator=(const cBindingFrame&) = delete;

    // The number of arguments.
    int32_t Count() const { return frame.Base(); }
    bool Has(int32_t n) const { return n < frame.Base(); }
    // The raw argument (an untracked handle on its slot).
    cScriptValue At(int32_t n) const { return frame.At(n); }
    lua_State* State() const { return context.State(); }
    cScriptContext& Context() { return context; }
    const char* Name() const { return name; }

    // --- Plain kinds ---
    float Number(int32_t n) const;
    int32_t Integer(int32_t n) const;
    bool Bool(int32_t n) const;
    // The text of a string or number argument, else null.
    const char* Text(int32_t n) const;
    // The text, or "" when the argument has none.
    cString String(int32_t n) const;

    // --- Tables ---
    // The live entity that the table names; null (and the call failed) for anything else.
    SEntity* Entity(int32_t n);
    // As Entity, but a value that names no live entity is simply null: for the functions whose
    // own rules test the entity.
    SEntity* OptionalEntity(int32_t n) const;
    // The "x", "y" and "z" entries of a table (a missing one is 0); a value that is no table fails.
    cVector3 Vector(int32_t n);
    // A table with "ID" is an entity target (empty when it names no live entity), a table without
    // it a point; a value that is no table fails.
    void Target(int32_t n, OrderTarget& target);
    // Every value of the table read as an entity, nulls included, in iteration order.
    void EntityList(int32_t n, std::vector<SEntity*>& entities);
    // Copies of the arguments from position first to the last, tables to a depth of 4, for a call
    // made later; out is left empty when there are none.
    void CopyArguments(int32_t first, cScriptValueArray& out) const;
    // Marks argument n failed; returns 0 so a body can end with `return frame.Fail(n);`.
    int32_t Fail(int32_t n);
    bool Failed() const { return failedArgument >= 0; }
    int32_t FailedArgument() const { return failedArgument; }

    // --- Results ---
    void PushNil() { frame.PushNil(); }
    void PushBool(bool value) { frame.PushBool(value); }
    void PushFloat(float value) { frame.PushFloat(value); }
    void PushInt(int32_t value) { frame.PushInt(value); }
    void PushText(const char* text) { frame.PushText(text); }
    void PushString(const cString& text) { frame.PushString(text); }
    // The entity's "thisTable" entry; nil for null or an entity without one.
    void PushEntity(SEntity* entity);
    // A new table {x, y, z}.
    void PushVector(const cVector3& v);
    cScriptValue NewTable() { return frame.NewTable(); }
    // The number of values pushed since the frame opened.
    int32_t Results() const { return frame.Count(); }

    // The live entity that a table value names (its "Ptr" checked against its "ID"), or null.
    static SEntity* LiveEntityOf(const cScriptValue& table);

private:
    const char* name;
    cScriptContext context;
    cScriptFrame frame;
    int32_t failedArgument = -1;
};

using BindingBody = int32_t (*)(cBindingFrame& frame);

// Runs the body in a frame of its own and returns its result count, or raises the call's failure
// once the frame is gone.
int RunBinding(lua_State* state, const char* name, BindingBody body);

// Defines the script function luaQK_<name> around a body that takes the frame `f`.
#define SCRIPT_BINDING(name)                                                                                           \
    static int32_t Body_##name(cBindingFrame& f);                                                                      \
    int luaQK_##name(lua_State* state) {                                                                               \
        return RunBinding(state, #name, Body_##name);                                                                  \
    }                                                                                                                  \
    static int32_t Body_##name(cBindingFrame& f)
