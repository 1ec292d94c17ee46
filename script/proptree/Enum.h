#pragma once
// A named enumeration: enumerator names (compared without regard to case) mapped to integer ids.
// Property values of type E hold an id and the enumeration it belongs to, so files show the name
// while code works with the id. Enumerations of kind "E" come from "enum" blocks of the
// property-tree library; those of kind "LUA_S" are filled from the records of a script table.
#include "core/String.h"
#include "core/StringArray.h"
#include "script/proptree/NameTable.h"

#include <cstdint>

class cLexerBase;
class cScriptContext;

class CEnum {
public:
    // The longest enumeration name kept, terminator included.
    static constexpr int32_t kNameSize = 128;
    // The longest enumerator name an "enum" block gives, terminator included.
    static constexpr int32_t kEnumeratorSize = 512;

    // Empty: lowest id 9999, highest id 0, kind "E", no name.
    CEnum();
    CEnum(const CEnum&) = delete;
    CEnum& operator=(const CEnum&) = delete;

    // Adds an enumerator; a name already present (in any case) keeps its first id and the bounds
    // stay as they were.
    void Add(const char* name, int32_t id);
    // Adds an enumerator one above the highest id, or 0 when the highest id is negative or the
    // largest int32.
    void AddNext(const char* name);
    // The enumerator's id; false, with id 0, when the name is missing.
    bool IdOf(const char* name, int32_t& id) const;
    bool Has(const char* name) const;
    // The first name in table order with that id, "" for an entry without text, null when none.
    const char* NameOf(int32_t id) const;
    // Becomes the enumeration of kind "LUA_S" named after a global script table of the context:
    // each record's field "Name" (in its log text: "nil" when missing) with the record's key as
    // id, in the order the script state walks the table. Stays empty when there is no such table.
    void LoadFromScript(const char* tableName, cScriptContext* context);
    // Reads the body of an "enum" block up to and including its "}"; the lexer stands after the
    // "{". False, reported with the file and line, when the text ends inside the block.
    bool Parse(cLexerBase& lexer);
    // Empties names, then appends every enumerator name in table order, sorted without regard to
    // case when asked.
    void GetNames(cStringArray& names, bool sort) const;

    int32_t LowestId() const { return lowestId; }
    int32_t HighestId() const { return highestId; }
    int32_t Count() const { return enumerators.Count(); }
    const cString& Kind() const { return kind; }
    void SetKind(const char* text) { kind = cString(text); }
    const cString& Name() const { return name; }
    // Keeps at most kNameSize - 1 characters.
    void SetName(const char* text);

private:
    cNameTable<int32_t> enumerators;
    int32_t lowestId = 9999;
    int32_t highestId = 0;
    cString kind;
    cString name;
};
