#include "screens/ScreenHelpers.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiManager.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "scene/3dObject.h"
#include "support/FakeInputDevice.h"
#include "support/Narrow.h"
#include "tools/gui/FontWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ScreenHelpersTest, WrapIndexLandsOnTheOtherEnd) {
    const struct {
        int32_t value, lowest, count, expected;
    } cases[] = {
        {-1, 0, 3, 2},
        {3, 0, 3, 0},
        {1, 0, 3, 1},
        {0, 0, 3, 0},
        {2, 0, 3, 2},
        // Below a lowest other than 0 still gives count - 1; above the last gives lowest.
        {1, 2, 4, 3},
        {5, 2, 4, 2},
        {4, 2, 4, 2},
        {2, 2, 4, 2},
        {3, 2, 4, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapIndex(c.value, c.lowest, c.count), c.expected) << c.value << " " << c.lowest << " " << c.count;
}

TEST(ScreenHelpersTest, FilterNameCharacterBlanksAllButLettersDigitsAndBlank) {
    const struct {
        char16_t in;
        bool replaced;
    } cases[] = {
        {u'Q', false},
        {u'a', false},
        {u'z', false},
        {u'A', false},
        {u'Z', false},
        {u'0', false},
        {u'7', false},
        {u'9', false},
        {u' ', false},
        {0, false},
        // The neighbours of each range, and characters beyond them.
        {u'_', true},
        {u'-', true},
        {233, true},
        {u'@', true},
        {u'[', true},
        {u'`', true},
        {u'{', true},
        {u'/', true},
        {u':', true},
        {31, true},
        {u'!', true},
    };
    for (const auto& c : cases) {
        char16_t character = c.in;
        EXPECT_EQ(FilterNameCharacter(&character), c.replaced) << static_cast<int>(c.in);
        EXPECT_EQ(character, c.replaced ? u' ' : c.in) << static_cast<int>(c.in);
    }
    IgnoreAnswer(2); // a notice's callback: nothing to observe, it must merely be callable
}

TEST(ScreenHelpersTest, ButtonNewlyPressedOnlyOnTheDownEdge) {
    cFakeInputDevice mouse(cInputDevice::kMouse);
    mouse.downNow[1] = true;
    EXPECT_TRUE(IsButtonNewlyPressed(mouse, 1));
    mouse.downBefore[1] = true;
    EXPECT_FALSE(IsButtonNewlyPressed(mouse, 1)) << "held over two polls";
    mouse.downNow[1] = false;
    EXPECT_FALSE(IsButtonNewlyPressed(mouse, 1)) << "released at this poll";
    mouse.downNow[255] = true;
    EXPECT_TRUE(IsButtonNewlyPressed(mouse, 255));
    mouse.downNow[0] = true;
    EXPECT_FALSE(IsButtonNewlyPressed(mouse, -1));
    EXPECT_FALSE(IsButtonNewlyPressed(mouse, 256));
}

// A font whose glyphs advance 10 reference pixels (the blank 5) on an element 120 pixels wide.
class InputLineTest : public ::testing::Test {
protected:
    InputLineTest() {
        std::vector<sGlyphRecord> records;
        for (uint16_t code = 33; code < 127; ++code)
            records.push_back({code, 0.0f, 0.0f, 0.1f, 0.1f, 0, 10, 8});
        const std::vector<uint8_t> data = GlyphDataBytes(20, records);
        auto made = std::make_unique<cFont>("Test", 1.0f, 1.0f, false);
        made->ParseGlyphData(data.data(), data.size());
        GetFontManager()->AddFont(std::move(made));
        line.SetNode(new c3dObject("line"));
        line.SetFont("test");
        line.SetSize(0.125f, 0.5f);
    }
    ~InputLineTest() override {
        DestroyGuiManager();
        if (cFontManager::Instance()) {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete cFontManager::Instance();
        }
    }

    cGuiText line;
};

TEST_F(InputLineTest, WindowAroundTheCaret) {
    // "ab: " takes 35 pixels, so eight further characters fit (115) and a ninth breaks the line.
    const char* const alphabet = "abcdefghijklmnopqrst";
    const struct {
        const char* name;
        const char* text;
        int32_t caret;
        const char* shown;
        int32_t cursor;
    } cases[] = {
        {"fits whole", "hello", 2, "ab: hello", 6},
        {"caret at the end", alphabet, 20, "ab: mnopqrst", 12},
        {"caret at the start", alphabet, 0, "ab: abcdefgh", 4},
        {"caret inside", alphabet, 10, "ab: klmnopqr", 4},
        {"caret near the start", alphabet, 3, "ab: defghijk", 4},
    };
    for (const auto& c : cases) {
        FitInputLine(line, "ab: ", c.text, c.caret);
        EXPECT_EQ(Narrow(line.GetWideText()), c.shown) << c.name;
        EXPECT_EQ(line.GetLineCount(), 1) << c.name;
        EXPECT_EQ(line.GetCursorIndex(), c.cursor) << c.name;
    }
}

TEST_F(InputLineTest, PrefixWiderThanTheLineEnds) {
    // Sixteen characters without a blank take two lines whatever follows them.
    FitInputLine(line, "abcdefghijklmnop", "xyz", 3);
    EXPECT_EQ(Narrow(line.GetWideText()), "abcdefghijklmnop");
}

} // namespace
