#include "gui/FontManager.h"

void cFontManager::Load(const cString& scriptName, const cString& folderName, const cString& set) {
    script = scriptName;
    folder = folderName;
    fontSet = set;
}

cFontManager* GetFontManager() {
    return cFontManager::GetOrCreate();
}
