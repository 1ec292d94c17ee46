#pragma once
// The vocabulary shared by the readers and writers of named values: keys (a name, an integer index
// or a float index), type codes, typed values (a type and the value itself) and typed references (a
// type and a pointer to the variable that holds the value).
#include <cstdint>

class cString;
struct cVector3;
struct cVector4;
struct cMatrix4;

// Key kinds.
constexpr int32_t kKeyName = 0;
constexpr int32_t kKeyIndex = 1;
constexpr int32_t kKeyFloatIndex = 2;

// Type codes; per code: the variable a reference points to | the payload a value carries.
constexpr int32_t kTypeString = 0;     // cString      | pointer to C text
constexpr int32_t kTypeInt = 1;        // int32_t      | int32_t
constexpr int32_t kTypeFloat = 2;      // float        | float
constexpr int32_t kTypeBool = 3;       // bool         | bool
constexpr int32_t kTypeEntity = 4;     // entity ptr   | entity pointer
constexpr int32_t kTypeVector3 = 5;    // cVector3     | pointer to a cVector3
constexpr int32_t kTypeVector2 = 6;    // two floats   | pointer to two floats
constexpr int32_t kTypeMatrix4 = 7;    // cMatrix4     | pointer to a cMatrix4
constexpr int32_t kTypeVector4 = 8;    // cVector4     | pointer to a cVector4
constexpr int32_t kTypeNone = 9;       // nothing      | nothing
constexpr int32_t kTypeIntAsText = 10; // int32_t      | int32_t (kept in tables as decimal text)
constexpr int32_t kTypeCount = 11;

struct cPropertyKey {
    int32_t kind = kKeyName;
    union {
        const char* name;
        int32_t index;
        float floatIndex;
    };

    cPropertyKey(const char* keyName) : kind(kKeyName), name(keyName) {}
    static cPropertyKey Index(int32_t i) {
        cPropertyKey key(nullptr);
        key.kind = kKeyIndex;
        key.index = i;
        return key;
    }
    static cPropertyKey FloatIndex(float f) {
        cPropertyKey key(nullptr);
        key.kind = kKeyFloatIndex;
        key.floatIndex = f;
        return key;
    }
};

struct cTypedValue {
    int32_t type = kTypeNone;
    union {
        const char* text;
        int32_t intValue;
        float floatValue;
        bool boolValue;
        void* entity;
        const void* pointer;
    };

    cTypedValue() : pointer(nullptr) {}
    static cTypedValue Text(const char* t) {
        cTypedValue v(kTypeString);
        v.text = t;
        return v;
    }
    static cTypedValue Int(int32_t i) {
        cTypedValue v(kTypeInt);
        v.intValue = i;
        return v;
    }
    static cTypedValue Float(float f) {
        cTypedValue v(kTypeFloat);
        v.floatValue = f;
        return v;
    }
    static cTypedValue Bool(bool b) {
        cTypedValue v(kTypeBool);
        v.boolValue = b;
        return v;
    }
    static cTypedValue Entity(void* e) {
        cTypedValue v(kTypeEntity);
        v.entity = e;
        return v;
    }
    static cTypedValue IntAsText(int32_t i) {
        cTypedValue v(kTypeIntAsText);
        v.intValue = i;
        return v;
    }
    // Vectors and matrices travel by pointer (codes 5 to 8).
    static cTypedValue Pointer(int32_t type, const void* p) {
        cTypedValue v(type);
        v.pointer = p;
        return v;
    }

    // Compared by this value's type: texts without case (a null text equals only a null text),
    // words exactly, vectors and matrices component by component; type 9 always equal, unknown
    // codes never. Writers use it to leave out values that equal their default.
    bool Equals(const cTypedValue& other) const;

private:
    explicit cTypedValue(int32_t code) : type(code), pointer(nullptr) {}
};

struct cTypedRef {
    int32_t type = kTypeNone;
    void* pointer = nullptr;

    cTypedRef() = default;
    cTypedRef(int32_t type, void* pointer) : type(type), pointer(pointer) {}
    static cTypedRef String(cString* s) { return {kTypeString, s}; }
    static cTypedRef Int(int32_t* i) { return {kTypeInt, i}; }
    static cTypedRef Float(float* f) { return {kTypeFloat, f}; }
    static cTypedRef Bool(bool* b) { return {kTypeBool, b}; }
    // The variable is an entity pointer.
    static cTypedRef Entity(void** e) { return {kTypeEntity, e}; }
    static cTypedRef Vector3(cVector3* v) { return {kTypeVector3, v}; }
    static cTypedRef Vector2(float* xy) { return {kTypeVector2, xy}; }
    static cTypedRef Matrix4(cMatrix4* m) { return {kTypeMatrix4, m}; }
    static cTypedRef Vector4(cVector4* v) { return {kTypeVector4, v}; }
    static cTypedRef IntAsText(int32_t* i) { return {kTypeIntAsText, i}; }

    // Sets the variable from the value's payload, read as this reference's type: a C text is
    // copied into the string (null gives the empty string), vectors and matrices are copied from
    // the pointed values (a null pointer changes nothing), type 9 does nothing.
    void Assign(const cTypedValue& value) const;
};

// The plain values of one group as a reader lists them.
struct cTypedValueList {
    static constexpr int32_t kCapacity = 250;
    cTypedValue entries[kCapacity];
    int32_t count = 0;

    // Appends one value; false (and nothing stored) when the list is full.
    bool Append(const cTypedValue& value) {
        if (count >= kCapacity) return false;
        entries[count++] = value;
        return true;
    }
};
