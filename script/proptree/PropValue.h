#pragma once
// One typed value of a property tree: an integer, float, text, boolean, enumerator, reference to a
// named object, subtree, vector or one of four arrays. A value lives in exactly one tree (its
// owner), which knows its name; the value owns its text, array data and subtree.
#include "core/String.h"
#include "core/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CEnum;
class CPropTree;

// Value types; the comment is the type word of the text format.
enum : int32_t {
    kPropInt = 0,        // I
    kPropFloat = 1,      // F
    kPropString = 2,     // S
    kPropBool = 3,       // B
    kPropEnum = 4,       // E, or LUA_S for an enumeration filled from a script table
    kPropRef = 5,        // R and the reference kind words
    kPropTree = 6,       // a subtree: no word
    kPropVector = 7,     // V3
    kPropBinary = 8,     // BIN
    kPropFloatArray = 9, // FA
    kPropIntArray = 10,  // IA
    kPropVec3Array = 11, // V3A
    kPropTypeCount = 12
};

// What kind of object a reference stands for; the words are those of the text format.
enum : int32_t {
    kRefAny = 0,       // R
    kRefLand,          // RLand
    kRefFort,          // RFort
    kRefShip,          // RShip
    kRefPlane,         // RPlane
    kRefPlaneShip,     // RPlnShp
    kRefLandPlaneShip, // RLPlnShp
    kRefPath,          // RPath
    kRefKindCount
};

// The type word of a reference kind ("R" for a kind out of range).
const char* RefKindWord(int32_t kind);

class CPropValue {
public:
    // The empty value of a type: 0, no text, false, the enumeration's lowest id, an empty subtree
    // or an empty array.
    explicit CPropValue(int32_t type = kPropInt, CEnum* enumeration = nullptr);
    ~CPropValue();
    CPropValue(const CPropValue&) = delete;
    CPropValue& operator=(const CPropValue&) = delete;

    int32_t Type() const { return type; }
    int32_t RefKind() const { return refKind; }
    int32_t GetInt() const;
    float GetFloat() const;
    bool GetBool() const;
    int32_t GetEnumId() const { return GetInt(); }
    CEnum* GetEnum() const { return enumeration; }
    cVector3 GetVector() const;
    // The subtree of a tree value, else null.
    CPropTree* GetTree() const { return tree.get(); }
    // S: the text, or null when the value has none.
    const char* GetTextData() const { return text.get(); }
    // R: the referenced object once resolved (not owned), and the name it was written with.
    void* GetTarget() const { return target; }
    void SetTarget(void* object) { target = object; }
    const char* GetRefText() const { return refText.get(); }
    bool IsResolvedRef() const { return type == kPropRef && target != nullptr; }
    // Arrays: the bytes and their size; the element count of FA, IA and V3A (0 for other types).
    const std::byte* GetArrayData() const { return arrayData.get(); }
    uint32_t GetArraySize() const { return arraySize; }
    uint32_t GetCount() const;
    const float* GetFloats() const { return reinterpret_cast<const float*>(arrayData.get()); }
    const int32_t* GetInts() const { return reinterpret_cast<const int32_t*>(arrayData.get()); }

    // S: its text; E: its enumerator's name (null when no enumerator has the id); any other type
    // the reference text, or "" when there is none.
    const char* GetString() const;
    // The display text; false, with text empty, when there is none (S without text, E with an
    // unknown id).
    bool GetText(cString& out) const;

    // Same type and equal payload; a subtree equals nothing.
    bool Equals(const CPropValue& other) const;
    // Copies the payload by this value's type; subtrees and the enumeration stay.
    void CopyPayload(const CPropValue& source);
    // A deep copy with the same order number, not in any tree.
    std::unique_ptr<CPropValue> Clone() const;
    // Becomes the empty value of type, unless it has the type already (for E: the enumeration).
    void SetType(int32_t newType, CEnum* newEnumeration);
    // S: a copy of the text. Other types set the id of that enumerator of the enumeration (an
    // unknown enumerator changes nothing).
    void SetText(const char* newText);
    void SetRef(const char* newText, void* newTarget, int32_t kind);
    // Payload writes that keep the type.
    void SetWord(int32_t word);
    void SetInt(int32_t value);
    void SetFloat(float value);
    void SetBool(bool value);
    void SetVector(const cVector3& value);
    // Array contents: copied from data, or adopted with AdoptArray (size in bytes).
    void SetBinary(const void* data, uint32_t bytes);
    void SetFloatArray(const float* data, uint32_t count);
    void SetIntArray(const int32_t* data, uint32_t count);
    void SetVec3Array(const cVector3* data, uint32_t count);
    void AdoptArray(std::unique_ptr<std::byte[]> data, uint32_t bytes);

    CPropTree* Owner() const { return owner; }
    int32_t Order() const { return order; }
    // Its name in its owner, or null when it is in no tree.
    const char* GetName() const;
    // The names from the root down, joined with "."; "" when it is in no tree.
    cString GetPath() const;
    bool Rename(const char* newName);

private:
    friend class CPropTree;

    void FreePayload();
    void CopyArray(const void* data, uint32_t bytes);

    int32_t type;
    int32_t refKind = kRefAny;
    // I, F, E and B keep their payload in the first word, V3 in all three.
    uint32_t words[3] = {};
    std::unique_ptr<char[]> text;
    std::unique_ptr<CPropTree> tree;
    void* target = nullptr;
    std::unique_ptr<char[]> refText;
    std::unique_ptr<std::byte[]> arrayData;
    uint32_t arraySize = 0;
    CEnum* enumeration = nullptr;
    CPropTree* owner = nullptr;
    int32_t order = 0;
};
