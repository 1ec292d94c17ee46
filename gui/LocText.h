#pragma once
// Minimal: keeps the language and the names of its text files; it lacks the text tables, so every
// key looks up as missing and shows as its own name, and the "#" escapes inside texts.
//
// The text tables, created by the application's Init and deleted by its Deinit.
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "core/WString.h"

#include <vector>

class cLocText : public cRegisteredSingleton<cLocText> {
public:
    cLocText() = default;
    ~cLocText() override = default;

    // Switches the tables to the language.
    void SetLanguage(const cString& name) { language = name; }
    // A name already listed (in any case) is not added again: every scene load adds its tables.
    void AddFile(const cString& name) {
        for (const cString& file : files)
            if (file.EqualsNoCase(name.CStr())) return;
        files.push_back(name);
    }
    void Load() { loaded = true; }

    // The localised text of a key. Keys joined by "|" give their texts one after another; a part
    // beginning with "." is the literal text after the dot, and a part beginning with "^" is shown in
    // capitals. A key without a text shows as the key itself.
    cWString GetText(const cString& key) const;

    const cString& Language() const { return language; }
    const std::vector<cString>& Files() const { return files; }
    bool IsLoaded() const { return loaded; }

private:
    cString language;
    std::vector<cString> files;
    bool loaded = false;
};
