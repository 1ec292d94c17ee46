#pragma once
// A property tree: a named set of typed values (CPropValue), where a value can hold a further
// tree, read back by dotted path ("g_Terrain.g_StaticShadowTexture"). Trees carry the parameters
// of scene objects and of the world set-up; the library's templates and every scene file are
// written in its text format. Names compare without regard to case; a tree owns its values and a
// subtree value its subtree, so deleting a root deletes the whole hierarchy.
//
// The children live in the engine's 64-bucket name table, and every walk over them (merges,
// reference resolution, the dump) follows the table's order: bucket by bucket, newest first
// within a bucket. Each value also carries an order number, handed out as values are added, which
// the diff writer sorts by.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "script/proptree/NameTable.h"
#include "script/proptree/PropValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cLexerBase;
class cScriptValue;
class cTextWriter;
class CPropTreeLibrary;

class CPropTree {
public:
    using Children = cNameTable<std::unique_ptr<CPropValue>>;
    // Finds the object a reference names; null when there is none.
    using Resolver = void* (*)(const char* text, void* user);

    CPropTree() = default;
    ~CPropTree() = default;
    CPropTree(const CPropTree&) = delete;
    CPropTree& operator=(const CPropTree&) = delete;

    // A deep copy; each value keeps its order number, the copy's counter starts at 0.
    std::unique_ptr<CPropTree> Clone() const;

    // The value at a dotted path, or null (also when the path runs through a value that is not a
    // subtree). Two dots in a row look for an empty name.
    CPropValue* Find(const char* path) const;
    // A direct child of that name exists; the name is not split at dots.
    bool HasKey(const char* name) const;

    // Takes the value; a child of that name (in any case) is deleted and replaced, keeping the name
    // text it was added with. A value without order number takes the next one.
    CPropTree& AddValue(const char* name, std::unique_ptr<CPropValue> value);
    CPropTree& SetInt(const char* name, int32_t value);
    CPropTree& SetFloat(const char* name, float value);
    CPropTree& SetString(const char* name, const char* text);
    CPropTree& SetBool(const char* name, bool value);
    CPropTree& SetEnum(const char* name, CEnum* enumeration, int32_t id);
    // Adds nothing when the enumeration has no such enumerator.
    CPropTree& SetEnum(const char* name, CEnum* enumeration, const char* enumerator);
    CPropTree& SetRef(const char* name, const char* text, void* target, int32_t kind);
    // Adopts the subtree (an empty one when null).
    CPropTree& SetTree(const char* name, std::unique_ptr<CPropTree> subtree);
    CPropTree& SetVector(const char* name, const cVector3& value);
    CPropTree& SetVector(const char* name, float x, float y, float z);
    // An FA value of the matrix's 16 floats, row by row.
    CPropTree& SetMatrix(const char* name, const cMatrix4& matrix);
    // Arrays copied from the caller's elements.
    CPropTree& SetBinary(const char* name, const void* data, uint32_t bytes);
    CPropTree& SetFloatArray(const char* name, const float* data, uint32_t count);
    CPropTree& SetIntArray(const char* name, const int32_t* data, uint32_t count);
    CPropTree& SetVec3Array(const char* name, const cVector3* data, uint32_t count);
    // An array value of type (BIN, FA, IA or V3A) that adopts the bytes.
    CPropTree& AdoptArray(const char* name, int32_t type, std::unique_ptr<std::byte[]> data, uint32_t bytes);

    // Removes and deletes the direct child; false when there is none.
    bool Remove(const char* name);
    // The name the script readers use for Remove.
    bool RemoveProperty(const char* name) { return Remove(name); }
    // Removes and deletes the child that is this value.
    bool RemoveValue(const CPropValue* value);
    // True at once when the names are equal without case; false when the new name is taken or
    // the old one missing.
    bool RenameChild(const char* oldName, const char* newName);

    // Deletes every value, then adds a deep copy of each of other's values.
    void Assign(const CPropTree& other);
    // For each source name present here: subtrees recurse, values of the same type take the
    // source's payload. Nothing is added.
    void CopyValuesFrom(const CPropTree& source);
    // Names missing here get deep copies; subtrees recurse; other values take the source's payload
    // unless keepExisting is set.
    void MergeFrom(const CPropTree& source, bool keepExisting);
    // Removes every value equal to other's value of the same name; subtrees recurse and go when
    // they end up empty.
    void RemoveEqual(const CPropTree& other);
    // Removes every value whose name other has with the same type; subtrees as in RemoveEqual.
    void RemoveCommon(const CPropTree& other);
    // Removes every name that reference has not, level by level.
    void Prune(const CPropTree& reference);

    // Empties list, then fills it with the children by ascending order number; returns the count.
    int32_t GetValuesInOrder(std::vector<CPropValue*>& list) const;
    // Resolves the references without target; see PropTree.cpp. False when one of this level
    // failed.
    bool ResolveReferences(Resolver resolver, void* user);
    // The name of the value that holds this tree; null for a root.
    const char* GetName() const;
    CPropValue* ParentValue() const { return parentValue; }
    const Children& GetChildren() const { return children; }
    int32_t Count() const { return children.Count(); }

    // Reads the rest of a properties block (an optional base list when a library is given, then
    // "{" entries "}") into this tree. With numbersRequired, I and F read their number without
    // testing the token first. False, reported with the file and line, when the text ends inside
    // the block or blocks nest deeper than kMaxPropBlockDepth; what was read stays.
    bool Parse(cLexerBase& lexer, bool numbersRequired, CPropTreeLibrary* library);
    // Passes over a braced block; false when the text ends inside it.
    static bool SkipBlock(cLexerBase& lexer);

    // The tree's body in the text format, from " {" to "}", children ordered by name.
    void Write(cTextWriter& stream) const;
    // The same, leaving out the leaves that base holds with equal values.
    void WriteDiff(cTextWriter& stream, const CPropTree* base) const;
    // One value line: name " = " type part " ;".
    static void WriteValue(const char* name, const CPropValue& value, cTextWriter& stream);
    // Copies a script table into the tree, pair by pair: the key's text names the property (the
    // old one of that name is removed first), a table becomes a subtree, an integral number an I
    // value, a boolean B, another number F and a string S; other values set nothing. Tables nested
    // deeper than kMaxPropBlockDepth or met again inside themselves are left out and reported;
    // false then.
    bool LoadScriptTable(const cScriptValue& table);

    // The debug dump, to the diagnostic log or appended to out.
    void Dump(int32_t depth) const;
    void Dump(int32_t depth, std::string& out) const;

private:
    friend class CPropValue;

    bool ParseBlock(cLexerBase& lexer, bool numbersRequired, CPropTreeLibrary* library, int32_t depth);
    Children::Entry* FindEntryOf(const CPropValue* value) const;
    // RemoveCommon with sameType, else RemoveEqual.
    void RemoveMatching(const CPropTree& other, bool sameType);
    // path holds the tables being copied, outermost first.
    bool LoadScriptTableLevel(const cScriptValue& table, std::vector<const void*>& path);

    Children children;
    int32_t nextOrder = 0;
    CPropValue* parentValue = nullptr;
};
