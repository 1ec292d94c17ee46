#pragma once
// The localised text tables: every text the player sees is looked up by a key such as
// "globals.quit". One instance, created by the application's Init and deleted by its Deinit, holds
// the texts of the current language, read from "lockit/<language>.lan" (with its content variants,
// numbered continuations "<language>.lan0" ... and ".lanx" case tables).
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "core/WString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class cScriptContext;

class cLocText : public cRegisteredSingleton<cLocText> {
public:
    // Limits of one record of a text file; longer fields are cut to them.
    static constexpr size_t kMaxKeyBytes = 151; // group, dot and key
    static constexpr size_t kMaxKeyChars = 149;
    static constexpr size_t kMaxTextUnits = 9998;
    static constexpr int32_t kBuckets = 4096;
    // A "#" escape naming a script variable translates its value again; a value whose text holds
    // the same escape would never end, so the nesting stops here.
    static constexpr int32_t kMaxEscapeDepth = 8;

    cLocText();
    ~cLocText() override;

    // Switches to the language (ignored when it is the current one, without regard to case):
    // empties the table, reads the language's files when text files were named, and has the GUI
    // translate every text element again.
    void SetLanguage(const cString& name);
    // Names a text table. The names only gate SetLanguage: every read takes the language's file. A
    // name already listed (in any case) is not added again, since every scene load names its tables.
    void AddTextFile(const cString& name);
    // Reads the language's files over the table; without force only while the table is empty.
    void Load(bool force = false);
    // Empties the list of text-file names and the table.
    void Clear();

    // Appends the text of key to out. Keys joined by "|" give their texts one after another; a part
    // beginning with "." is the literal text after the dot, one beginning with "^" is upper-cased,
    // and a key without a text shows as the key itself. Inside texts "##" is a line break, "#:#" a
    // "#", and "#path#" the translation of the script global at the dotted path.
    void GetText(std::u16string& out, const cString& key) const;
    cWString GetText(const cString& key) const;

    // Through the case table, else the ordinary upper-case conversion.
    char16_t UpperChar(char16_t unit) const;
    void UpperText(std::u16string& text) const;

    // Parses the records of a text file's bytes into the table; a record cut short by the end of
    // the data is dropped. Answers the count of records stored.
    int32_t ParseTextFile(const uint8_t* data, size_t size);
    // Replaces the case table by the pairs of a ".lanx" file's bytes.
    void ParseCaseTable(const uint8_t* data, size_t size);
    // Stores one text, replacing the text of an existing entry of the key.
    void SetEntry(const cString& key, const std::u16string& text);
    // The text of the key, or null.
    const std::u16string* Find(std::string_view key) const;

    // The script state whose globals "#path#" escapes read; the game's when none is set.
    void SetScriptContext(cScriptContext* context) { scriptContext = context; }

    const cString& GetLanguage() const { return language; }
    const cString& Language() const { return language; }
    const std::vector<cString>& Files() const { return files; }
    int32_t EntryCount() const { return entryCount; }
    // Whether a read has run since the table was last emptied.
    bool IsLoaded() const { return loaded; }
    size_t CasePairs() const { return caseFrom.size(); }

    // The bucket of a key: h = h * 131 + byte over the key, ASCII letters lower-cased and other bytes
    // taken as signed, modulo 4096.
    static uint32_t HashKey(std::string_view key);

private:
    struct Entry {
        std::string key;
        std::u16string text;
    };

    void ReadLanguageFiles();
    // Reads a text file's content variants, then the file itself, then its case table.
    void ReadTextFile(const cString& name);
    void ReadCaseTable(const cString& name);
    void AppendPart(std::u16string& out, std::string_view part, int32_t depth) const;
    void Resolve(std::u16string& out, std::string_view key, int32_t depth) const;
    void ClearTable();

    cString language;
    std::vector<cString> files;
    // The head of a bucket is its back: a new entry is appended there (an insertion at the front
    // would move the whole bucket per entry), and lookups compare only within one bucket, from the
    // head.
    std::vector<std::vector<Entry>> buckets;
    int32_t entryCount = 0;
    bool loaded = false;
    std::vector<char16_t> caseFrom;
    std::vector<char16_t> caseTo;
    cScriptContext* scriptContext = nullptr;
    // The keys asked for without a text, each logged once.
    mutable std::unordered_set<std::string> missingLogged;
};
