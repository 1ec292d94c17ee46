#pragma once
// The named template trees of the game, read at start-up from the ".enums" and ".props" files of
// a library folder, and the text format they are written in:
//
//   file            blocks, up to the end of the text
//   enum block      "enum" name "{" { enumerator "=" integer [";"] } "}"
//   properties      "properties" name [ "(" base { base } ")" ] "{" { entry } "}"
//   subtree entry   name "{" { entry } "}"
//   value entry     name "=" typed-value ";"
//
// Typed values: I integer; F float; S quoted texts (joined, each unescaped); B true|false;
// E enumeration ":" enumerator; LUA_S table ":" enumerator (an enumeration filled from a global
// script table); R|RLand|RFort|RShip|RPlane|RPlnShp|RLPlnShp|RPath quoted-name; V3 x y z;
// BIN count hex-bytes; FA count floats; IA count integers; V3A count "(" x y z ")"...
// Separators are ; { } = : ( ), the comma counts as a blank, and words compare without case.
//
// A block for a name that already exists extends its tree or enumeration (the later file wins
// on equal names); a base list merges earlier trees in, later bases over earlier ones.
#include "core/String.h"
#include "script/proptree/NameTable.h"
#include "script/proptree/PropTree.h"

#include <memory>

class cLexerBase;

class CPropTreeLibrary {
public:
    // Becomes the process's library (GetPropTreeLibrary) while it lives.
    CPropTreeLibrary();
    ~CPropTreeLibrary();
    CPropTreeLibrary(const CPropTreeLibrary&) = delete;
    CPropTreeLibrary& operator=(const CPropTreeLibrary&) = delete;

    bool Has(const char* name) const;
    // The tree of that name, or null.
    CPropTree* Find(const char* name) const;
    // Registers a tree under a name, replacing one of that name; returns the registered tree.
    CPropTree* Add(const char* name, std::unique_ptr<CPropTree> tree);
    int32_t Count() const { return trees.Count(); }
    // Calls visit(name, tree) for every tree in table order.
    template <class Visit> void ForEach(Visit&& visit) const {
        trees.ForEach([&](const auto& entry) { visit(entry.name.CStr(), *entry.value); });
    }

    // Every ".enums" file of the folder and its sub-folders, then every ".props" file. False when
    // a file could not be read to its end.
    bool LoadFiles(const cString& folder);
    bool LoadFolder(const cString& folder, const cString& extension);
    // Reads one file; false, reported, when it cannot be opened or breaks off inside a block.
    bool Load(const cString& fileName);
    // Reads the blocks of a text; the same as Load after the file is opened.
    bool Read(cLexerBase& lexer);

private:
    bool ReadEnumBlock(cLexerBase& lexer);
    bool ReadPropertiesBlock(cLexerBase& lexer);

    cNameTable<std::unique_ptr<CPropTree>> trees;
};

// The process's property-tree library, or null when none exists.
CPropTreeLibrary* GetPropTreeLibrary();
