#pragma once
// A handle to one script value of a cScriptContext's state: the globals table, one slot of the Lua
// stack, or a call frame (cScriptFrame). Handles are plain objects held in locals of native code.
// A handle on a slot it pushed itself is tracked by its context: when the last tracked handle of a
// slot is released the slot leaves the stack, and tracked handles above it move down with their
// values. Native code may so hold several handles, release them in any order and still leave the
// stack as it found it.
//
// No operation raises a script error: a field of a value that is not a table reads as nil and a
// store into one is dropped (see ScriptGetTable), so handles may be used outside protected calls.
#include "core/String.h"
#include "core/properties/TypedValue.h"

#include <cstddef>
#include <cstdint>

class cScriptContext;
struct cVector3;
struct cVector4;

// A field name given as a C text or an engine string, passed on without a copy; null is "".
struct cScriptName {
    const char* text;
    cScriptName(const char* name) : text(name ? name : "") {}
    cScriptName(const cString& name) : text(name.CStr()) {}
};

// The one rule for a number used as a whole-number key: an exact whole value within 32 bits
// (2.5 or 2^31 are not, and no float narrowing decides it).
bool ToWholeNumber(double value, int32_t& out);

class cScriptValue {
public:
    static constexpr int32_t kKindEmpty = 0;
    static constexpr int32_t kKindGlobals = 1;
    static constexpr int32_t kKindSlot = 2;
    static constexpr int32_t kKindFrame = 3;

    // An empty handle.
    cScriptValue() = default;
    // A handle of kind on index; a frame remembers the stack height as its base. A tracked handle
    // is recorded with its context.
    cScriptValue(cScriptContext* context, int32_t kind, int32_t index, bool tracked);
    // A copy of a tracked handle is tracked too: the two share the slot.
    cScriptValue(const cScriptValue& other);
    cScriptValue& operator=(const cScriptValue& other);
    ~cScriptValue() { Release(); }

    // Forgets the value: a tracked handle is dropped from its context, which removes the slot from
    // the stack when no other handle shares it and removeSlot is set. The handle becomes empty.
    void Release(bool removeSlot = true);
    bool IsValid() const { return kind != kKindEmpty; }
    bool IsInvalid() const { return kind == kKindEmpty; }

    // The Lua type code: -1 for an empty handle, 5 (table) for the globals and for frames.
    int32_t GetType() const;
    bool IsNil() const { return GetType() == 0; }
    bool IsBool() const { return GetType() == 1; }
    bool IsLightUserdata() const { return GetType() == 2; }
    bool IsNumber() const { return GetType() == 3; }
    bool IsString() const { return GetType() == 4; }
    bool IsTable() const { return GetType() == 5; }
    bool IsFunction() const { return GetType() == 6; }
    // A number whose value in single precision has no fraction.
    bool IsInteger() const;
    // A number without fraction within 32 bits, judged by its exact value (ToInt goes through a
    // float, which rounds fractions near large numbers to whole ones): true with out set, else false.
    bool GetWholeNumber(int32_t& out) const;
    // A string byte for byte equal to text.
    bool Equals(const char* text) const;

    // Plain conversions of a stack slot (an empty handle gives false, 0 or null).
    bool ToBool() const;
    float ToFloat() const;
    // ToFloat truncated toward zero (so not exact above 2^24).
    int32_t ToInt() const;
    // The text of a string or of a number (which Lua converts in its slot), else null.
    const char* ToString() const;
    void* ToUserdata() const;
    const void* ToPointer() const;
    // The value when the slot holds that very type (a number is no boolean, a numeric string no
    // number), else the default.
    bool ToBoolOr(bool defaultValue) const;
    float ToFloatOr(float defaultValue) const;
    int32_t ToIntOr(int32_t defaultValue) const;
    void ToStringOr(cString& out, const char* defaultText) const;

    // value[n] as a tracked handle on the new top. On a frame: argument n counted from 0, as an
    // untracked handle on its slot. The globals read globals[n]; an empty handle gives an empty one.
    cScriptValue Index(int32_t n) const;
    cScriptValue At(int32_t n) const { return Index(n); }
    // value[name] as a tracked handle on the new top; a frame looks the name up in the globals.
    cScriptValue Field(cScriptName name) const;
    cScriptValue FieldString(const cString& name) const { return Field(name); }
    cScriptValue FieldText(const char* name) const { return Field(name); }
    // Table iteration: First starts, Next continues; true while a pair was produced, and then key
    // and value are tracked handles on the two top slots. At the end both handles are empty.
    // Test a key with IsString or IsNumber before converting it: ToString on a number key would
    // change the key and break the walk. A value that is not a table yields no pair.
    bool First(cScriptValue& key, cScriptValue& value) const;
    bool Next(cScriptValue& key, cScriptValue& value) const;
    // Pushes a copy of the value (a frame pushes the globals, an empty handle nil).
    void Push() const;

    // Elements 1.. of the value as floats; missing elements read as 0.
    void GetVector2(float out[2]) const;
    cVector3 GetVector3() const;
    cVector4 GetVector4() const;
    // The default for an empty handle or a slot that holds no table.
    cVector3 GetVector3Or(const cVector3& defaultValue) const;
    // Also the default when element 5 exists.
    cVector4 GetVector4Or(const cVector4& defaultValue) const;
    // Elements 1 to 4 as red, green, blue and alpha of 0xAARRGGBB: each truncated toward zero and
    // its low 8 bits taken.
    uint32_t GetColor() const;
    // Follows a dotted path from this value; an element whose name reads as an integer is also
    // found by that index. found is false when a part is empty or a step met a non-table; a missing
    // last key gives found true and a nil handle.
    void FieldPath(cScriptValue& out, const char* path, bool& found) const;

    // Stores into value[n] and value[name] (the globals for the globals handle and for frames).
    void SetIndexNil(int32_t n) const;
    void SetIndexBool(int32_t n, bool value) const;
    void SetIndexFloat(int32_t n, float value) const;
    void SetIndexInt(int32_t n, int32_t value) const;
    void SetIndexPointer(int32_t n, void* value) const;
    void SetIndexNewTable(int32_t n) const;
    void SetIndexValue(int32_t n, const cScriptValue& value) const;
    // A null text stores nil.
    void SetIndexText(int32_t n, const char* text) const;
    void SetIndexString(int32_t n, const cString& text) const;
    void SetFieldNil(cScriptName name) const;
    void SetFieldBool(cScriptName name, bool value) const;
    void SetFieldFloat(cScriptName name, float value) const;
    void SetFieldInt(cScriptName name, int32_t value) const;
    void SetFieldPointer(cScriptName name, void* value) const;
    void SetFieldNewTable(cScriptName name) const;
    void SetFieldValue(cScriptName name, const cScriptValue& value) const;
    void SetFieldText(cScriptName name, const char* text) const;
    void SetFieldString(cScriptName name, const cString& text) const;

    // Typed access by key: a name, an integer index or a float index truncated toward zero. Other
    // key kinds give an empty handle and store nothing.
    cScriptValue GetChild(cPropertyKey key) const;
    void NewTableAt(cPropertyKey key) const;
    // Stores a typed value in its script form (see the type codes in TypedValue.h).
    void SetTyped(cPropertyKey key, const cTypedValue& value) const;
    // Converts this value into the referenced variable by the reference's type.
    void ReadInto(cTypedRef variable) const;

    // Texts of the value (ScriptValueText.cpp). TypeName: ScriptTypeName of GetType. ToText, for
    // logs: numbers as "%f" of their float. ToDisplayText: a number without fraction as an integer,
    // a light userdata as "ptr". Both accept every handle, the empty one ("none") included.
    cString TypeName() const;
    cString ToText() const;
    cString ToDisplayText() const;
    // ToDisplayText of the value at the dotted path (FieldPath), or "invalid" when the path does not
    // resolve.
    cString PathToText(const cString& path) const;

    cScriptContext* Context() const { return context; }
    int32_t Kind() const { return kind; }
    // Kind 2: the absolute stack index; the globals: their pseudo-index; a frame: 1; empty: -1.
    int32_t StackIndex() const { return index; }
    bool IsTracked() const { return tracked; }

protected:
    // The stack height when a frame was opened.
    int32_t frameBase = 0;

private:
    friend class cScriptContext;

    struct lua_State* State() const;
    // The stack index at which the value can be read or indexed as a table: the slot, or the
    // globals for the globals and frames; 0 for an empty handle.
    int32_t TableIndex() const;
    // Makes this handle a tracked handle on the slot at index.
    void BecomeSlot(cScriptContext* owner, int32_t slotIndex);
    cScriptValue FieldOf(const char* name, size_t length) const;
    // Pushes nothing and gives false when the handle cannot be stored into; else the index of the
    // target table, with room for three more values.
    bool BeginStore(struct lua_State*& state, int32_t& target) const;
    float ElementFloat(int32_t n) const;
    // value[n] or value[name] = the value that pushValue(state) pushes.
    template <class PushValue> void StoreIndex(int32_t n, PushValue pushValue) const;
    template <class PushValue> void StoreField(const char* name, PushValue pushValue) const;

    cScriptContext* context = nullptr;
    int32_t kind = kKindEmpty;
    int32_t index = -1;
    bool tracked = false;
    // While tracked: the slot number under which the context lists the handle, and the next
    // tracked handle of the context.
    int32_t slot = 0;
    cScriptValue* nextTracked = nullptr;
};
