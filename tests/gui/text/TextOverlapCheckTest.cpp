#include "gui/text/TextOverlapCheck.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiClipBox.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiGroup.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "scene/3dObject.h"
#include "support/ScriptFolder.h"
#include "tools/gui/FontWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every glyph advances 10 reference pixels (of 960 across) and draws 8; a line is 20 (of 720) high.
// "ABC" thus inks 28 / 960 = 0.029 across and 20 / 720 = 0.028 down from its corner.
class TextOverlapCheckTest : public ::testing::Test {
protected:
    TextOverlapCheckTest() {
        std::vector<sGlyphRecord> records;
        for (uint16_t code = 33; code < 127; ++code)
            records.push_back({code, 0.0f, 0.0f, 0.1f, 0.1f, 0, 10, 8});
        const std::vector<uint8_t> data = GlyphDataBytes(20, records);
        auto made = std::make_unique<cFont>("Test", 1.0f, 1.0f, false);
        made->ParseGlyphData(data.data(), data.size());
        GetFontManager()->AddFont(std::move(made));
    }
    ~TextOverlapCheckTest() override {
        root.reset();
        DestroyGuiManager();
        if (cFontManager::Instance()) {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete cFontManager::Instance();
        }
    }

    // A left-aligned single line in a box 0.3 wide, far wider than its ink.
    cGuiText* Add(cGuiElement* parent, float x, float y, const char* name = "T") {
        auto* text = new cGuiText();
        text->SetNode(new c3dObject(name));
        text->SetName(cString(name));
        text->SetFont("test");
        text->SetSize(0.3f, 0.04f);
        text->multiline = false;
        text->align = cGuiText::kLeft;
        text->SetPosition(x, y, 0.0f);
        parent->AddChild(text);
        text->SetWideText(u"ABC");
        return text;
    }

    // A shown element is one with a drawn node.
    static std::unique_ptr<cGuiGroup> Root() {
        auto group = std::make_unique<cGuiGroup>();
        group->SetNode(new c3dObject("root"));
        return group;
    }

    std::unique_ptr<cGuiGroup> root = Root();
};

TEST_F(TextOverlapCheckTest, OnlyTextsWhoseGlyphsCrossCount) {
    struct sCase {
        const char* what;
        float x, y;
        bool overlaps;
    };
    // The first text stands at (0.1, 0.1); the second as below.
    const sCase cases[] = {
        {"glyphs crossed", 0.115f, 0.11f, true},
        {"inside the first's box but right of its ink", 0.135f, 0.1f, false},
        {"the row below, edge to edge", 0.1f, 0.1f + 20.0f / 720.0f, false},
        {"a row a third of a line lower", 0.1f, 0.1f + 7.0f / 720.0f, true},
        {"a row four fifths of a line lower", 0.1f, 0.1f + 16.0f / 720.0f, true},
        {"just left of the first", 0.1f - 0.031f, 0.1f, false},
    };
    for (const sCase& c : cases) {
        root = Root();
        const cGuiText* first = Add(root.get(), 0.1f, 0.1f, "First_Text");
        const cGuiText* second = Add(root.get(), c.x, c.y, "Second_Text");
        const auto found = cTextOverlapCheck::Find(*root);
        ASSERT_EQ(found.size(), c.overlaps ? 1u : 0u) << c.what;
        if (c.overlaps) {
            EXPECT_EQ(found[0].first, first) << c.what;
            EXPECT_EQ(found[0].second, second) << c.what;
        }
    }
}

TEST_F(TextOverlapCheckTest, HiddenEmptyAndClippedTextsDrawNothingToOverlap) {
    Add(root.get(), 0.1f, 0.1f);
    cGuiText* hidden = Add(root.get(), 0.11f, 0.105f);
    hidden->SetVisible(false);
    cGuiText* empty = Add(root.get(), 0.11f, 0.105f);
    empty->SetWideText(u"");
    cGuiText* faded = Add(root.get(), 0.11f, 0.105f);
    faded->SetAlpha(0.0f);
    // A clip box from y 0.2 to 0.25: its text lies below it, scrolled out, over a text outside.
    auto* clip = new cGuiClipBox();
    clip->SetNode(new c3dObject("clip"));
    clip->SetPosition(0.0f, 0.2f, 0.0f);
    clip->SetSize(1.0f, 0.05f);
    root->AddChild(clip);
    Add(clip, 0.5f, 0.1f);
    Add(root.get(), 0.5f, 0.3f);
    EXPECT_TRUE(cTextOverlapCheck::Find(*root).empty());
    // Shown again, the hidden one is found; a hidden parent hides its texts.
    hidden->SetVisible(true);
    EXPECT_EQ(cTextOverlapCheck::Find(*root).size(), 1u);
    root->SetVisible(false);
    EXPECT_TRUE(cTextOverlapCheck::Find(*root).empty());
}

TEST_F(TextOverlapCheckTest, TextsOfLayersShownTogetherAreComparedAndNamedByTheirLayers) {
    cScriptFolder folder;
    folder.Write("interface/GUI_low.lua", "GuiScreen = { Priority = 100 }\n");
    folder.Write("interface/GUI_high.lua", "GuiScreen = { Priority = 900 }\n");
    cGuiLayer* low = GetGuiManager()->GetScreen("GUI_low");
    cGuiLayer* high = GetGuiManager()->GetScreen("GUI_high");
    ASSERT_TRUE(low && high);
    low->SetVisible(true);
    high->SetVisible(true);
    // An objective's line, a box laid over it from the other layer and a second line of the lower
    // layer over the first.
    Add(low, 0.1f, 0.1f, "Objective_Text");
    Add(high, 0.115f, 0.11f, "Hint_Text");
    Add(low, 0.5f, 0.5f, "First_Text");
    Add(low, 0.51f, 0.5f, "Second_Text");
    // Each layer alone shows one overlap: its own.
    EXPECT_EQ(cTextOverlapCheck::Find(*low).size(), 1u);
    EXPECT_TRUE(cTextOverlapCheck::Find(*high).empty());
    int32_t checked = 0;
    const auto found = cTextOverlapCheck::Find({low, high}, &checked);
    EXPECT_EQ(checked, 4);
    ASSERT_EQ(found.size(), 2u);
    std::vector<std::string> described;
    for (const auto& overlap : found)
        described.emplace_back(cTextOverlapCheck::Describe(overlap).CStr());
    std::sort(described.begin(), described.end());
    EXPECT_EQ(described, (std::vector<std::string>{"GUI_high: Hint_Text over GUI_low: Objective_Text",
                                                   "GUI_low: Second_Text over First_Text"}));
    // An opaque panel of the upper layer over the lower layer's two lines hides them: they no
    // longer count. A translucent one, or one that covers them only in part, hides nothing.
    auto* panel = new cGuiFrameBox();
    panel->SetNode(new c3dObject("panel"));
    panel->SetName(cString("Popup_FrameBox"));
    panel->SetPosition(0.45f, 0.45f, 0.0f);
    panel->SetSize(0.2f, 0.2f);
    high->AddChild(panel);
    const struct {
        float alpha, width;
        size_t found;
    } panels[] = {{1.0f, 0.2f, 1u}, {0.6f, 0.2f, 2u}, {1.0f, 0.07f, 2u}};
    for (const auto& p : panels) {
        panel->SetColor(0.1f, 0.1f, 0.2f, p.alpha);
        panel->SetSize(p.width, 0.2f);
        EXPECT_EQ(cTextOverlapCheck::Find({low, high}).size(), p.found) << p.alpha << " " << p.width;
    }
    // The panel lies over what comes before it, not what comes after it.
    panel->SetColor(0.1f, 0.1f, 0.2f, 1.0f);
    panel->SetSize(0.2f, 0.2f);
    EXPECT_EQ(cTextOverlapCheck::Find({high, low}).size(), 2u);
    // A hidden layer lays nothing over the others.
    high->SetVisible(false);
    EXPECT_EQ(cTextOverlapCheck::Find({low, high}).size(), 1u);
}

// A popup's panel over part of a long line of the screen under it: the popup's own text on the
// panel lies over the covered part only, which does not show, so nothing is drawn over anything;
// where the popup's text reaches past the panel onto the line it is.
TEST_F(TextOverlapCheckTest, APopupsTextOverTheCoveredPartOfALineBelowIsNoOverlap) {
    cScriptFolder folder;
    folder.Write("interface/GUI_low.lua", "GuiScreen = { Priority = 100 }\n");
    folder.Write("interface/GUI_popup.lua", "GuiScreen = { Priority = 900 }\n");
    cGuiLayer* low = GetGuiManager()->GetScreen("GUI_low");
    cGuiLayer* popup = GetGuiManager()->GetScreen("GUI_popup");
    ASSERT_TRUE(low && popup);
    low->SetVisible(true);
    popup->SetVisible(true);
    // Ten glyphs from 0.5: ink to 0.5 + 98 / 960 = 0.602.
    Add(low, 0.5f, 0.5f, "Description_Text")->SetWideText(u"ABCDEFGHIJ");
    auto* panel = new cGuiFrameBox();
    panel->SetNode(new c3dObject("panel"));
    panel->SetPosition(0.45f, 0.45f, 0.0f);
    panel->SetSize(0.11f, 0.2f);
    panel->SetColor(0.1f, 0.1f, 0.2f, 1.0f);
    popup->AddChild(panel);
    cGuiText* label = Add(popup, 0.52f, 0.5f, "Label_Text");
    EXPECT_TRUE(cTextOverlapCheck::Find({low, popup}).empty()) << "0.52 to 0.549 lies on the panel, to 0.56";
    label->SetPosition(0.55f, 0.5f, 0.0f);
    EXPECT_EQ(cTextOverlapCheck::Find({low, popup}).size(), 1u) << "0.55 to 0.579 reaches past it";
}

} // namespace
