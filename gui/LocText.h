#pragma once
// Minimal: keeps the language and the names of its text files; it lacks the text tables and the
// look-up of localised texts.
//
// The text tables, created by the application's Init and deleted by its Deinit.
#include "core/RegisteredSingleton.h"
#include "core/String.h"

#include <vector>

class cLocText : public cRegisteredSingleton<cLocText> {
public:
    cLocText() = default;
    ~cLocText() override = default;

    // Switches the tables to the language.
    void SetLanguage(const cString& name) { language = name; }
    void AddFile(const cString& name) { files.push_back(name); }
    void Load() { loaded = true; }

    const cString& Language() const { return language; }
    const std::vector<cString>& Files() const { return files; }
    bool IsLoaded() const { return loaded; }

private:
    cString language;
    std::vector<cString> files;
    bool loaded = false;
};
