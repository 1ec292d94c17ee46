#pragma once
// The setting of the element-kind tests: the layouts of tests/data/gui/ in a script folder, a font
// whose every glyph advances 12 reference pixels on lines of 36, the text tables, a renderer on the
// scripted device, and the GUI manager with its two highlight frames.
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "tools/gui/FontWriter.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

class cGuiKindTest : public ::testing::Test {
protected:
    struct cTestWindow : cWin32Window {
        using cWindowBase::ApplySize;
    };

    cGuiKindTest() {
        AddEvenFont("Test", 33);
        folder.Write("interface/_Highlight.lua", DataFile("highlight"));
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        GetGuiManager()->Init();
    }
    ~cGuiKindTest() override {
        DestroyGuiManager();
        if (cFontManager::Instance()) {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete cFontManager::Instance();
        }
    }

    static std::string DataFile(const std::string& name) {
        std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/tests/data/gui/" + name + ".lua");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The layout of tests/data/gui/<name>.lua as a shown screen.
    cGuiLayer* Load(const std::string& name) {
        folder.Write("interface/" + name + ".lua", DataFile(name));
        cGuiLayer* layer = GetGuiManager()->GetScreen(name.c_str());
        if (layer) layer->SetVisible(true);
        return layer;
    }
    template <class T> static T* Find(const cGuiElement* parent, const char* name) {
        return parent ? static_cast<T*>(parent->FindChild(name)) : nullptr;
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cTestWindow window;
    cLocText texts;
};
