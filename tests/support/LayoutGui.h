#pragma once
// The GUI on the scripted renderer, with a font "Main" and the named layouts of the game's own data
// (data/interface/<name>.lua; the highlight and the pointer left empty), for the tests of one screen
// on its real layout. Made before the screen under test and gone after it.
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"

#include <initializer_list>
#include <string>

class cLayoutGui {
public:
    explicit cLayoutGui(std::initializer_list<const char*> layouts) {
        AddEvenFont("Main");
        for (const char* name : layouts)
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        GetGuiManager()->Init();
    }
    ~cLayoutGui() {
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }
    cLayoutGui(const cLayoutGui&) = delete;
    cLayoutGui& operator=(const cLayoutGui&) = delete;

private:
    struct cTestWindow : cWin32Window {
        using cWindowBase::ApplySize;
    };
    cScriptedRenderer gl;
    cScriptFolder folder;
    cTestWindow window;
    cLocText texts;
};
