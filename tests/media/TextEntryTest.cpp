#include "media/TextEntry.h"

#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "platform/window/null/NullWindowSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class cRecordingEntry : public cTextEntry {
public:
    std::string events;

protected:
    void OnChanged() override { events += 'c'; }
    void OnEnter() override { events += 'E'; }
    void OnEscape() override { events += 'X'; }
    void OnUp() override { events += 'U'; }
};

class TextEntryTest : public ::testing::Test {
protected:
    void SetUp() override { cTextEntry::insertMode = true; }
    void TearDown() override {
        cTextEntry::insertMode = true;
        DestroySingletons();
    }
    void Type(const char* text) {
        for (const char* c = text; *c; ++c)
            entry.HandleInput(static_cast<uint8_t>(*c), false);
    }
    cRecordingEntry entry;
};

} // namespace

TEST_F(TextEntryTest, InsertOverwriteAndTheCursor) {
    Type("ab");
    entry.HandleInput(cTextEntry::kLeft, true);
    Type("c");
    EXPECT_STREQ(entry.GetText().CStr(), "acb");
    EXPECT_EQ(entry.GetCursor(), 2);
    entry.HandleInput(cTextEntry::kInsert, true);
    Type("d");
    EXPECT_STREQ(entry.GetText().CStr(), "acd");
    EXPECT_EQ(entry.GetCursor(), 3);
    Type("e"); // overwriting at the end appends
    EXPECT_STREQ(entry.GetText().CStr(), "acde");
    entry.HandleInput(cTextEntry::kHome, true);
    entry.HandleInput(cTextEntry::kDelete, true);
    EXPECT_STREQ(entry.GetText().CStr(), "cde");
}

TEST_F(TextEntryTest, EdgesSendNothingAndSpecialCharactersNotify) {
    entry.events.clear();
    entry.HandleInput(8, false); // Backspace at 0
    entry.HandleInput(cTextEntry::kLeft, true);
    entry.HandleInput(cTextEntry::kHome, true);
    entry.HandleInput(cTextEntry::kEnd, true); // the end of the empty text
    entry.HandleInput(cTextEntry::kDelete, true);
    entry.HandleInput(cTextEntry::kCapsLock, true);
    EXPECT_EQ(entry.events, "");
    entry.HandleInput(13, false);
    entry.HandleInput(27, false);
    entry.HandleInput(cTextEntry::kUp, true);
    EXPECT_EQ(entry.events, "EXU");
    // A character of fromChars past the end of toChars stays itself.
    entry.fromChars = cString(",;");
    entry.toChars = cString(".");
    Type("1,5;");
    EXPECT_STREQ(entry.GetText().CStr(), "1.5;");
    // Backspace takes the character before the cursor.
    entry.HandleInput(cTextEntry::kLeft, true);
    entry.HandleInput(8, false);
    EXPECT_STREQ(entry.GetText().CStr(), "1.;");
    EXPECT_EQ(entry.GetCursor(), 2);
}

TEST_F(TextEntryTest, TheWindowQueuesTypedTextWhileActive) {
    platform::InstallWindowSystem(std::make_unique<platform::cNullWindowSystem>());
    {
        cWin32Window window;
        window.Create(cString("t"), false, false, 0, 0, 64, 64, 0, nullptr);
        platform::cSysWindowSystem* system = platform::GetWindowSystem();
        system->SendMessage(window.GetHwnd(), platform::WM_CHAR, 'x', 0);
        // The element's filter refuses "q" and the space; a space is typed all the same.
        entry.SetActive(true, [](char c) { return c != 'q' && c != ' '; });
        EXPECT_TRUE(window.textInputEnabled);
        EXPECT_EQ(window.TextEventCount(), 0u); // what came before is dropped
        for (char c : std::string("aq z"))
            system->SendMessage(window.GetHwnd(), platform::WM_CHAR, static_cast<platform::WPARAM>(c), 0);
        entry.ProcessInput();
        EXPECT_STREQ(entry.GetText().CStr(), "a z");
        entry.SetActive(false);
        EXPECT_FALSE(window.textInputEnabled);
        EXPECT_STREQ(entry.GetText().CStr(), "a z");
    }
    platform::ShutdownWindowSystem();
}
