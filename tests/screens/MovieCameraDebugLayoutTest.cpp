// The movie-camera screen's debug layout on the game's own file: its four elements start hidden;
// the deck position the camera takes shows its name in pink and the recorded limit's arrow shows
// turned by its quarter turns, each for 1.5 s of real time.
#include "screens/MovieCamera.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MovieCameraDebugLayoutTest : public ::testing::Test {
protected:
    MovieCameraDebugLayoutTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "GUI_moviecamera_debug"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        GetGuiManager()->Init();
        texts.SetEntry("deck.bridge", u"Bridge");
    }
    ~MovieCameraDebugLayoutTest() override {
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }
    static cGuiElement* Element(const char* name) {
        cGuiElement* root = cGuiManager::Instance()->FindLayer(cString("GUI_moviecamera_debug"));
        return root ? root->FindChild(name) : nullptr;
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cWin32Window window;
    cLocText texts;
};

} // namespace

TEST_F(MovieCameraDebugLayoutTest, TheDeckNameAndTheEditArrowShowForOneAndAHalfSeconds) {
    GIMovieCamera screen;
    screen.Create();
    std::vector<cGuiElement*> roots;
    screen.CollectElements(roots);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0], cGuiManager::Instance()->FindLayer(cString("GUI_moviecamera_debug")));
    cGuiElement* name = Element("DeckPosName_Text");
    cGuiElement* arrow = Element("TempEditArrow_Icon");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(arrow, nullptr);
    for (const char* hidden : {"TargetNames_Text", "DeckPosName_Text", "TempEditCursor_Icon", "TempEditArrow_Icon"})
        EXPECT_FALSE(Element(hidden)->IsShown()) << hidden;

    screen.ShowDeckPositionName("deck.bridge");
    EXPECT_TRUE(name->IsShown());
    EXPECT_EQ(dynamic_cast<cGuiText*>(name)->GetWideText(), u"Bridge") << "the name is a text key";
    EXPECT_FLOAT_EQ(name->GetColor().y, 0.75f);
    EXPECT_FLOAT_EQ(name->GetColor().x, 1.0f);
    // Three quarter turns.
    screen.ShowEditArrow(3);
    EXPECT_TRUE(arrow->IsShown());
    EXPECT_NEAR(arrow->GetRotate(), 3.0f * 1.5707964f, 1e-5f);
    EXPECT_FLOAT_EQ(arrow->GetColor().w, 1.0f);

    // 1.4 s on both still show; past 1.5 s both are gone.
    screen.Update(1.0f);
    screen.Update(0.4f);
    EXPECT_TRUE(name->IsShown());
    EXPECT_TRUE(arrow->IsShown());
    screen.Update(0.2f);
    EXPECT_FALSE(name->IsShown());
    EXPECT_FALSE(arrow->IsShown());

    // A new name restarts its own time only.
    screen.ShowEditArrow(1);
    screen.Update(1.0f);
    screen.ShowDeckPositionName("deck.bridge");
    screen.Update(0.6f);
    EXPECT_FALSE(arrow->IsShown());
    EXPECT_TRUE(name->IsShown());
}
