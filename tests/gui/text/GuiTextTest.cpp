#include "gui/text/GuiText.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "scene/3dObject.h"
#include "tools/gui/FontWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A font whose every glyph advances 10 reference pixels with line height 20 (blank: 5).
class GuiTextTest : public ::testing::Test {
protected:
    GuiTextTest() {
        std::vector<sGlyphRecord> records;
        for (uint16_t code = 33; code < 127; ++code)
            records.push_back({code, 0.0f, 0.0f, 0.1f, 0.1f, 0, 10, 8});
        records.push_back({145, 0.0f, 0.0f, 0.1f, 0.1f, 0, 10, 8});
        const std::vector<uint8_t> data = GlyphDataBytes(20, records);
        auto made = std::make_unique<cFont>("Test", 1.0f, 1.0f, false);
        made->ParseGlyphData(data.data(), data.size());
        GetFontManager()->AddFont(std::move(made));
        auto upper = std::make_unique<cFont>("Upper", 1.0f, 1.0f, true);
        upper->ParseGlyphData(data.data(), data.size());
        GetFontManager()->AddFont(std::move(upper));
    }
    ~GuiTextTest() override {
        DestroyGuiManager();
        if (cFontManager::Instance()) {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete cFontManager::Instance();
        }
    }

    cGuiText* Make(float width, int32_t align = cGuiText::kLeft, bool multi = true) {
        auto* text = new cGuiText();
        text->SetNode(new c3dObject("t"));
        text->SetFont("test");
        text->SetSize(width, 0.5f);
        text->align = align;
        text->multiline = multi;
        owned.emplace_back(text);
        return text;
    }

    // The left edge (reference pixels) of each drawn character's quad, and its line (by top).
    static std::vector<std::pair<float, float>> Quads(const cGuiText& text) {
        std::vector<std::pair<float, float>> out;
        for (size_t i = 0; i < text.Vertices().size(); i += 4)
            out.push_back({std::round(text.Vertices()[i].x * 960.0f), std::round(text.Vertices()[i].y * 960.0f)});
        return out;
    }

    cLocText texts;
    std::vector<std::unique_ptr<cGuiText>> owned;
};

} // namespace

TEST_F(GuiTextTest, SingleLineAlignmentAndKeys) {
    texts.SetEntry("FE.title", u"Title");
    cGuiText* text = Make(120.0f / 960.0f, cGuiText::kRight, false);
    text->SetText("fe.TITLE", true);
    EXPECT_EQ(text->GetWideText(), u"Title");
    ASSERT_EQ(text->Vertices().size(), 20u);
    ASSERT_EQ(text->Indices().size(), 30u);
    EXPECT_EQ(Quads(*text).front().first, 70.0f);
    const int32_t builds = text->Builds();
    text->SetText("FE.TITLE", true);
    EXPECT_EQ(text->Builds(), builds) << "a key differing in case changes nothing";
    // Wider than the element: the start goes left of it.
    text->SetText(".abcdefghijklm", true);
    EXPECT_LT(Quads(*text).front().first, 0.0f);
    EXPECT_EQ(text->Indices()[6], 4);
    EXPECT_EQ(text->Indices()[11], 7);
    cGuiText* centre = Make(120.0f / 960.0f, cGuiText::kCenter, false);
    centre->SetText(".ab", true);
    EXPECT_EQ(Quads(*centre).front().first, 50.0f);
}

TEST_F(GuiTextTest, WrappingIndentsJustificationAndPitch) {
    const struct {
        const char* name;
        int32_t align;
        float width; // reference pixels
        const char* text;
        std::vector<std::pair<float, float>> quads; // x, scene y x 960
    } cases[] = {
        // Left keeps the leading blanks of a paragraph; a wrapped line starts at its first non-blank.
        {"indent", cGuiText::kLeft, 45, "  ab cd", {{0, 0}, {5, 0}, {10, 0}, {20, 0}, {30, 0}, {0, 17}, {10, 17}}},
        // Line pitch: 20 x 0.85 = 17 reference pixels (x 0.75 in scene y, x 960 / 720 here).
        {"pitch", cGuiText::kLeft, 30, "ab cd", {{0, 0}, {10, 0}, {20, 0}, {0, 17}, {10, 17}}},
        // A word longer than the width overflows by one character.
        {"long word", cGuiText::kLeft, 15, "abcdef", {{0, 0}, {10, 0}, {0, 17}, {10, 17}, {0, 34}, {10, 34}}},
        // Justified: blanks stretch to fill the line; the last line is left-aligned.
        {"justified",
         cGuiText::kJustified,
         60,
         "ab cd ef gh",
         {{0, 0}, {10, 0}, {20, 0}, {40, 0}, {50, 0}, {60, 0}, {0, 17}, {10, 17}, {20, 17}, {25, 17}, {35, 17}}},
        {"line feed", cGuiText::kLeft, 200, "ab\ncd", {{0, 0}, {10, 0}, {20, 0}, {0, 17}, {10, 17}}},
        {"right",
         cGuiText::kRight,
         60,
         "ab cd ef",
         {{15, 0}, {25, 0}, {35, 0}, {40, 0}, {50, 0}, {60, 0}, {40, 17}, {50, 17}}},
    };
    for (const auto& c : cases) {
        cGuiText* text = Make(c.width / 960.0f, c.align);
        text->SetText(c.text, false);
        std::vector<std::pair<float, float>> expected = c.quads;
        for (auto& quad : expected)
            quad.second = std::round(quad.second * 0.75f * 960.0f / 720.0f);
        EXPECT_EQ(Quads(*text), expected) << c.name;
    }
    cGuiText* spaced = Make(1.0f);
    spaced->distanceBetweenLines = 0.15f;
    spaced->SetText("a\nb", false);
    EXPECT_NEAR(spaced->Vertices()[8].y * 960.0f, 20.0f * 0.75f * 960.0f / 720.0f, 1e-3f);
    EXPECT_FLOAT_EQ(spaced->GetTextHeight(), 40.0f / 720.0f);
}

TEST_F(GuiTextTest, FitToWidthShortensWithDots) {
    cGuiText* text = Make(1.0f, cGuiText::kLeft, false);
    EXPECT_EQ(text->FitToWidth(u"abc", 30.0f / 960.0f), u"abc");
    EXPECT_EQ(text->FitToWidth(u"abcdefgh", 60.0f / 960.0f), u"abc...");
    // A width below the three dots gives the dots alone (no 16-bit wrap-around).
    EXPECT_EQ(text->FitToWidth(u"abcdefgh", 10.0f / 960.0f), u"...");
    EXPECT_EQ(text->FitToWidth(u"abcdefgh", -1.0f), u"...");
    text->SetTextWithWidth("abcdefgh", 60.0f / 960.0f, false);
    EXPECT_EQ(text->GetWideText(), u"abc...");
}

TEST_F(GuiTextTest, StateColoursShadowsCursorAndLimits) {
    cGuiText* text = Make(0.5f);
    text->SetStateColour(1, {0.5f, 0.5f, 0.5f, 0.8f});
    text->ApplyStateColour(1);
    EXPECT_NEAR(text->GetColor().x, 0.5f + 72.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(text->GetColor().w, 0.8f);
    text->SetDisabled(true);
    EXPECT_FLOAT_EQ(text->GetColor().w, 0.5f);
    text->ApplyStateColour(1);
    EXPECT_NEAR(text->GetColor().x, 72.0f / 255.0f, 1e-6f) << "disabled, raised for focus";

    text->SetDefaultShadow(1);
    EXPECT_TRUE(text->IsShadowed());
    EXPECT_EQ(text->GetShadowColour().x, 1.0f);
    text->SetDefaultShadow(2);
    EXPECT_EQ(text->GetShadowColour().x, 0.0f);
    text->SetDefaultShadow(-1);
    EXPECT_FALSE(text->IsShadowed());

    // The cursor on an empty text sits at the start with the blank glyph.
    text->SetCursorMode(1);
    text->SetCursorPosition(5);
    EXPECT_EQ(text->GetCursorIndex(), 0);
    ASSERT_EQ(text->CursorQuad().size(), 4u);
    text->SetText("abc", false);
    text->SetCursorPosition(2);
    EXPECT_FLOAT_EQ(text->GetCursorX(), 20.0f / 960.0f);

    // Upper-case fonts; no font: an empty element; past 16,383 characters only those are laid out.
    cGuiText* upper = Make(1.0f);
    upper->SetFont("upper");
    upper->SetText("abc", false);
    EXPECT_EQ(upper->GetWideText(), u"ABC");
    cGuiText* fontless = Make(1.0f);
    fontless->SetFont("missing");
    fontless->SetText("abc", false);
    EXPECT_TRUE(fontless->Vertices().empty());
    EXPECT_EQ(fontless->GetTextHeight(), 0.0f);
    cGuiText* huge = Make(1.0f, cGuiText::kLeft, false);
    huge->SetText(cString(std::string(20000, 'x').c_str()), false);
    EXPECT_EQ(huge->Vertices().size(), cGuiText::kMaxCharacters * 4);
    EXPECT_EQ(*std::max_element(huge->Indices().begin(), huge->Indices().end()), cGuiText::kMaxCharacters * 4 - 1);
}

TEST_F(GuiTextTest, LanguageChangesRetranslateTexts) {
    texts.SetEntry("globals.quit", u"Quit");
    // A text of a loaded screen, as the manager's refresh finds it by walking the layers.
    cGuiLayer* layer = GetGuiManager()->GetScreen("Texts", true, false);
    auto* text = new cGuiText();
    text->SetNode(new c3dObject("quit_Text"));
    layer->AddChild(text);
    text->SetFont("test");
    text->SetSize(1.0f, 0.5f);
    text->SetText("globals.quit", true);
    EXPECT_EQ(text->GetWideText(), u"Quit");
    texts.SetEntry("globals.quit", u"Ende");
    text->SetText("globals.quit", true);
    EXPECT_EQ(text->GetWideText(), u"Quit") << "the same key is not looked up again";
    GetGuiManager()->RefreshTexts();
    EXPECT_EQ(text->GetWideText(), u"Ende");
    EXPECT_STREQ(text->GetTextKey().CStr(), "globals.quit");
    // A new language empties the table (no files are listed here): the key shows as itself.
    texts.SetLanguage("german");
    EXPECT_EQ(text->GetWideText(), u"globals.quit");
    texts.SetEntry("globals.quit", u"Beenden");
    texts.SetLanguage("GERMAN");
    EXPECT_EQ(text->GetWideText(), u"globals.quit") << "the same language in other case changes nothing";
    ASSERT_NE(texts.Find("globals.quit"), nullptr) << "nor empties the table";
}

TEST_F(GuiTextTest, VerticalPlacementHitRectanglesAndTheShadowsPlace) {
    // "ab": 20 reference pixels wide, one line 20 high, in an element 100 pixels wide and 0.5 high.
    const struct {
        int32_t align;
        int32_t vertical;
        float shift; // scene units the quads move down
    } placements[] = {
        {cGuiText::kLeft, cGuiText::kTop, 0.0f},
        // (0.75 x 0.5 - 20 x 0.75 / 720) x 0.5 = (0.375 - 0.0208333) / 2
        {cGuiText::kLeft, cGuiText::kMiddle, 0.1770833f},
        {cGuiText::kLeft, cGuiText::kBottom, 0.3541667f},
    };
    for (const auto& p : placements) {
        cGuiText* text = Make(100.0f / 960.0f, p.align);
        text->verticalAlign = p.vertical;
        text->SetText("ab", false);
        ASSERT_EQ(text->Vertices().size(), 8u);
        EXPECT_NEAR(text->Vertices()[0].y, p.shift, 1e-6f) << p.vertical;
        EXPECT_NEAR(text->Vertices()[2].y, p.shift + 20.0f * 0.75f / 720.0f, 1e-6f) << p.vertical;
    }

    // The mouse rectangle (0.1, 0.2) .. (0.3, 0.7) fitted to the text: w = 20 / 960 plus a margin
    // of 0.012 across, t = 20 / 720 down.
    const struct {
        int32_t align;
        int32_t vertical;
        bool fit;
        float left, top, right, bottom;
    } rects[] = {
        {cGuiText::kLeft, cGuiText::kTop, true, 0.1f, 0.2f, 0.1328333f, 0.2277778f},
        {cGuiText::kCenter, cGuiText::kMiddle, true, 0.1775833f, 0.4361111f, 0.2224167f, 0.4638889f},
        {cGuiText::kRight, cGuiText::kBottom, true, 0.2671667f, 0.6722222f, 0.3f, 0.7f},
        {cGuiText::kJustified, cGuiText::kTop, true, 0.1f, 0.2f, 0.3f, 0.2277778f},
        {cGuiText::kCenter, cGuiText::kBottom, false, 0.1f, 0.6722222f, 0.3f, 0.7f},
    };
    for (const auto& r : rects) {
        cGuiText* text = Make(100.0f / 960.0f, r.align);
        text->verticalAlign = r.vertical;
        text->fitHitRect = r.fit;
        text->SetText("ab", false);
        float left = 0.1f, top = 0.2f, right = 0.3f, bottom = 0.7f;
        text->AdjustHitRect(left, top, right, bottom);
        const std::string what = std::to_string(r.align) + "/" + std::to_string(r.vertical);
        EXPECT_NEAR(left, r.left, 1e-6f) << what;
        EXPECT_NEAR(top, r.top, 1e-6f) << what;
        EXPECT_NEAR(right, r.right, 1e-6f) << what;
        EXPECT_NEAR(bottom, r.bottom, 1e-6f) << what;
    }

    // The shadow sits 20 / 720 x offset right and down, half a unit behind or in front.
    cGuiText* text = Make(0.5f);
    text->SetText("ab", false);
    text->SetShadow(true, false, 0.5f, {0.0f, 0.0f, 0.0f, 1.0f});
    ASSERT_NE(text->GetShadowNode(), nullptr);
    EXPECT_EQ(text->GetShadowNode()->GetParent(), text->GetNode());
    const cMatrix4& behind = text->GetShadowNode()->GetLocalMatrix();
    EXPECT_NEAR(behind.Row(3).x, 20.0f / 720.0f * 0.5f, 1e-7f);
    EXPECT_NEAR(behind.Row(3).y, 20.0f / 720.0f * 0.5f, 1e-7f);
    EXPECT_FLOAT_EQ(behind.Row(3).z, 0.5f);
    text->SetShadow(true, true, 0.5f, {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(text->GetShadowNode()->GetLocalMatrix().Row(3).z, -0.5f);
    text->SetShadow(false, true, 0.5f, {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(text->GetShadowNode()->GetParent(), nullptr) << "no shadow: detached";
}
