#pragma once
// Minimal: records the font script, folder and font set it was asked to load and the language's
// font path; it lacks the fonts.
//
// The font manager, made on first use (GetFontManager).
#include "core/Singleton.h"
#include "core/String.h"

class cFontManager : public cSingleton<cFontManager> {
public:
    cFontManager() = default;
    ~cFontManager() override = default;

    // Reads the font script with the folder for the font set.
    void Load(const cString& script, const cString& folder, const cString& fontSet);

    // The folder the fonts load from, and the current language's font folder below it (empty for
    // the default fonts).
    void SetFolder(const cString& folderName, const cString& languageFontPath);

    const cString& Script() const { return script; }
    const cString& Folder() const { return folder; }
    const cString& FontSet() const { return fontSet; }
    const cString& FontPath() const { return fontPath; }

private:
    cString script;
    cString folder;
    cString fontSet;
    cString fontPath;
};

cFontManager* GetFontManager();
