#include "gui/FontManager.h"

void cFontManager::Load(const cString& scriptName, const cString& folderName, const cString& set) {
    script = scriptName;
    folder = folderName;
    fontSet = set;
}

void cFontManager::SetFolder(const cString& folderName, const cString& languageFontPath) {
    folder = folderName;
    fontPath = languageFontPath;
}

cFontManager* GetFontManager() {
    return cFontManager::GetOrCreate();
}
