#pragma once
// Minimal: records the font script, folder and font set it was asked to load; it lacks the fonts.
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

    const cString& Script() const { return script; }
    const cString& Folder() const { return folder; }
    const cString& FontSet() const { return fontSet; }

private:
    cString script;
    cString folder;
    cString fontSet;
};

cFontManager* GetFontManager();
