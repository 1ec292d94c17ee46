#pragma once
// A value passed between game code and script functions: a number, a string, a boolean, an entity
// (by its 16-bit id), a C pointer, nil, or a whole table held as an ordered map. Copies are deep.
// cScriptArgList reads such values from a script stack and Push puts one back.
#include "core/String.h"

#include <cstdint>
#include <map>
#include <memory>

class cScriptState;
class cScriptArg;

// The key of a map entry: an integer or a string. Every integer key sorts before every string
// key; integers by value, strings byte by byte as unsigned characters.
class cScriptKey {
public:
    static constexpr int32_t kKindInteger = 0;
    static constexpr int32_t kKindString = 1;

    cScriptKey() = default;
    static cScriptKey FromInt(int32_t value);
    static cScriptKey FromString(const cString& text);

    // The string itself, or the integer written with "%d".
    cString GetText() const;
    bool operator<(const cScriptKey& other) const;

    int32_t kind = kKindInteger;
    cString text;
    int32_t number = 0;
};

using cScriptMap = std::map<cScriptKey, cScriptArg>;

class cScriptArg {
public:
    static constexpr int32_t kTypeUnset = -1;
    static constexpr int32_t kTypeNumber = 0;
    static constexpr int32_t kTypeString = 1;
    static constexpr int32_t kTypeBool = 2;
    static constexpr int32_t kTypeEntity = 3;
    static constexpr int32_t kTypePointer = 4;
    static constexpr int32_t kTypeMap = 5;
    static constexpr int32_t kTypeNil = 6;

    // Unset.
    cScriptArg() = default;
    cScriptArg(const cScriptArg& other);
    cScriptArg& operator=(const cScriptArg& other);
    virtual ~cScriptArg();

    static cScriptArg FromNumber(float value);
    static cScriptArg FromNumber(int32_t value);
    static cScriptArg FromBool(bool value);
    static cScriptArg FromString(const cString& text);
    // The entity's id through the installed entity conversions; 0 for no entity.
    static cScriptArg FromEntity(void* entity);
    static cScriptArg FromEntityId(uint16_t id);
    static cScriptArg FromPointer(void* pointer);
    static cScriptArg FromMap(const cScriptMap& map);
    static cScriptArg Nil();

    // Each setter first releases the old value.
    void SetNumber(float value);
    void SetNumberFromInt(int32_t value);
    void SetBool(bool value);
    void SetString(const cString& text);
    void SetEntityId(uint16_t id);
    void SetEntity(void* entity);
    void SetPointer(void* pointer);
    void SetMap(const cScriptMap& map);
    void SetNil();
    // Releases the value; the argument becomes unset.
    void Clear();

    // Pushes exactly one value: a number, a string, a boolean, the entity's table ("thisTable"
    // under the id as decimal text; nil for id 0), a light userdata, a new table filled from the
    // map, or nil (also for an unset argument). The caller makes room for the one value; what the
    // push needs besides is checked here.
    void Push(const cScriptState& state) const;
    // Number "%f", string in double quotes, map "{Map}", otherwise empty.
    cString GetText() const;
    // Appends the full text form: number "%f", string in double quotes, pointer " <C Ptr>", map
    // "{" key "=" value ";" ... "}", nil "<NIL>"; booleans, entities and unset append nothing.
    void AppendText(cString& out) const;

    int32_t Type() const { return type; }
    float Number() const { return type == kTypeNumber ? number : 0.0f; }
    bool Bool() const { return type == kTypeBool && flag; }
    const cString& String() const { return text; }
    uint16_t EntityId() const { return type == kTypeEntity ? entityId : 0; }
    void* Pointer() const { return type == kTypePointer ? pointer : nullptr; }
    // The map of a map argument, else null.
    const cScriptMap* Map() const { return type == kTypeMap ? map.get() : nullptr; }

private:
    // Pushes a map's entries into the table on top.
    static void FillTable(const cScriptState& state, const cScriptMap& entries);

    int32_t type = kTypeUnset;
    union {
        void* pointer = nullptr;
        float number;
        bool flag;
        uint16_t entityId;
    };
    cString text;
    std::unique_ptr<cScriptMap> map;
};
