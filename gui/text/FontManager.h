#pragma once
// The fonts, read from the script table "Fonts" (font name to scale_ratio, alphatexturescale,
// uppercase_only and datafiles[1] = {Data, GFX, AlphaTexture}); made on first use
// (GetFontManager), and found by name.
#include "core/Singleton.h"
#include "core/String.h"
#include "gui/text/Font.h"

#include <memory>
#include <vector>

class cFontManager : public cSingleton<cFontManager> {
public:
    cFontManager() = default;
    ~cFontManager() override;

    // Runs the font script (and its content variants) in a state of its own and loads every font
    // of its "Fonts" table from folder + fontPath.
    void LoadFonts(const cString& scriptName, const cString& folderName, const cString& fontPathName);
    // The first font of the name, without regard to case; null when there is none.
    cFont* FindFont(const cString& name) const;
    // Loads every font again from the folder and font path (a language change).
    void ReloadFonts(const cString& folderName, const cString& fontPathName);
    void GetFontNames(std::vector<cString>& names) const;
    // Takes over a font made elsewhere (tests, tools).
    cFont* AddFont(std::unique_ptr<cFont> font);

    const cString& Script() const { return script; }
    const cString& Folder() const { return folder; }
    const cString& FontPath() const { return fontPath; }
    size_t FontCount() const { return fonts.size(); }

private:
    cString script;
    cString folder;
    cString fontPath;
    std::vector<std::unique_ptr<cFont>> fonts;
};

cFontManager* GetFontManager();
