// The radio messages of a scene: ids without case, placeholders, subtitle lines, the voice's bank
// or stream by slot, and the message maps' load, unload and reload, with hostile map names.
#include "mission/MessageManager.h"

#include "support/TestPaths.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

class MessageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write(MMessageManager::kDialogGlobalsFile, "TempWaitBase = 1.5 TempCharWait = 0.1\n");
    }
    cScriptFolder folder;
    MMessageManager messages;
};

TEST_F(MessageManagerTest, PlaceholdersShowTheIdForItsReadingTimeAndIdsIgnoreCase) {
    folder.Write(MMessageManager::kMessagesFile, "Messages = { Warn_X = { text = 'x!' } }\n");
    messages.Load(true);
    EXPECT_EQ(messages.FindMessage(cString("warn_x")), messages.FindMessage(cString("WARN_X")));
    EXPECT_STREQ(messages.FindMessage(cString("warn_x"))->text.CStr(), "x!");
    RadioMessage* unknown = messages.FindMessage(cString("abc"));
    EXPECT_EQ(unknown, messages.FindMessage(cString("abc")));
    EXPECT_STREQ(unknown->text.CStr(), "abc");
    EXPECT_EQ(unknown->voiceState, -1);
    ASSERT_EQ(unknown->lines.size(), 1u);
    EXPECT_STREQ(unknown->lines[0].text.CStr(), "<abc>");
    EXPECT_FLOAT_EQ(unknown->lines[0].start, 0.0f);
    // 1.5 s and 0.1 s for each of the five characters of "<abc>".
    EXPECT_FLOAT_EQ(unknown->lines[0].end, 2.0f);
    EXPECT_TRUE(unknown->lines[0].alwaysShow);
}

TEST_F(MessageManagerTest, SubtitleLinesReadWithDefaultsAndAreKeptByADefinitionWithout) {
    folder.Write(MMessageManager::kMessagesFile,
                 "Messages = { m = { text = 't', subtitles = { {'1^one', 0.5, 2, 'OnEnd', true}, {'two'},"
                 " {nil, 3} , nil, {'never'} } } }\n");
    messages.Load(false);
    const RadioMessage* m = messages.Lookup(cString("m"));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->lines.size(), 3u);
    EXPECT_STREQ(m->lines[0].text.CStr(), "1^one");
    EXPECT_FLOAT_EQ(m->lines[0].start, 0.5f);
    EXPECT_FLOAT_EQ(m->lines[0].end, 2.0f);
    EXPECT_STREQ(m->lines[0].endScript.CStr(), "OnEnd");
    EXPECT_TRUE(m->lines[0].alwaysShow);
    EXPECT_STREQ(m->lines[1].text.CStr(), "two");
    EXPECT_FLOAT_EQ(m->lines[1].end, 0.0f);
    EXPECT_EQ(m->lines[1].endScript.Length(), 0);
    EXPECT_FALSE(m->lines[1].alwaysShow);
    EXPECT_EQ(m->lines[2].text.Length(), 0);
    EXPECT_FLOAT_EQ(m->lines[2].start, 3.0f);

    folder.Write(MMessageManager::kMessagesFile, "Messages = { M = { text = 'again' } }\n");
    messages.Load(false);
    EXPECT_STREQ(m->text.CStr(), "again");
    EXPECT_EQ(m->lines.size(), 3u);
}

TEST_F(MessageManagerTest, AVoiceFindsItsBankInTheEnabledSlotElseItsStream) {
    // Party 1 speaks in slot 2, the second party's folder.
    folder.Write("sound/messages/english/japanese/crew/a.fsb", "");
    folder.Write("sound/messages/english/japanese/b.fsb", "");
    folder.Write("sound/messages/english/english/c.fsb", "");
    folder.Write("sound/messages/streamed_dialogs/c.fsb", "");
    folder.Write(MMessageManager::kMessagesFile,
                 "Messages = { a = { voice = 'a', actor = 'crew' }, b = { voice = 'b', actor = 'crew/' },"
                 " c = { voice = 'c' }, d = { voice = 'd' }, none = { text = 'quiet' },"
                 " t = { voice = 'tutorials/t01' } }\n");
    messages.SetLocalParty(1);
    messages.SetVoiceFolderName(cString("authentic"));
    // With the folder "authentic" the slot folders move there too: only the stream and the voice
    // name change for t; read the bank cases under "english".
    messages.Load(true);
    EXPECT_STREQ(messages.Lookup(cString("t"))->voice.CStr(), "tutorials/authentic/t01");
    messages.SetVoiceFolderName(cString("english"));
    messages.Load(true);
    const struct {
        const char* id;
        int32_t voiceState;
        bool needsStream;
        const char* streamPath;
    } cases[] = {
        {"a", 0, false, ""},
        {"b", 0, false, ""},
        // A bank in a slot that is not enabled is not the party's voice: the stream plays.
        {"c", 0, true, "sound/messages/streamed_dialogs/c.fsb"},
        {"d", 0, true, ""},
        {"none", -1, false, ""},
    };
    for (const auto& c : cases) {
        const RadioMessage* m = messages.Lookup(cString(c.id));
        ASSERT_NE(m, nullptr) << c.id;
        EXPECT_EQ(m->voiceState, c.voiceState) << c.id;
        EXPECT_EQ(m->needsStream, c.needsStream) << c.id;
        EXPECT_STREQ(m->streamPath.CStr(), c.streamPath) << c.id;
    }
    // A stream once found stays the message's, whatever voice a later definition names.
    folder.Write("sound/messages/streamed_dialogs/c2.fsb", "");
    folder.Write(MMessageManager::kMessagesFile, "Messages = { c = { voice = 'c2' } }\n");
    messages.Load(true);
    EXPECT_STREQ(messages.Lookup(cString("c"))->streamPath.CStr(), "sound/messages/streamed_dialogs/c.fsb");
    EXPECT_EQ(VoiceSlotForParty(0), 1);
    EXPECT_EQ(VoiceSlotForParty(1), 2);
    EXPECT_EQ(VoiceSlotForParty(7), 3);
}

TEST_F(MessageManagerTest, AMapLoadsOnceUnloadsToMarkedRecordsAndLoadsAnew) {
    const std::string path = MMessageManager::MessageMapPath(cString("m03")).CStr();
    EXPECT_EQ(path, "Scripts/datatables/messagemaps/m03.lua");
    folder.Write(path, "Messages = { [1] = { one = { text = 'first' } }, [2] = { two = { text = 'second', "
                       "voice = 'v' } } }\n");
    folder.Write("sound/messages/other/v.fsb", "");
    messages.UnloadMessageMap(cString("m03"), 2);
    EXPECT_EQ(messages.Lookup(cString("two")), nullptr);
    EXPECT_TRUE(messages.LoadMessageMap(cString("m03"), 2));
    EXPECT_TRUE(messages.IsMapLoaded(cString("M03"), 2));
    EXPECT_EQ(messages.Lookup(cString("one")), nullptr);
    const RadioMessage* two = messages.Lookup(cString("two"));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->voiceState, 0);
    // Slot 3 serves the maps.
    EXPECT_FALSE(two->needsStream);
    // A loaded map is not read again.
    folder.Write(path, "Messages = { [2] = { two = { text = 'changed' } } }\n");
    EXPECT_TRUE(messages.LoadMessageMap(cString("m03"), 2));
    EXPECT_STREQ(two->text.CStr(), "second");
    messages.UnloadMessageMap(cString("m03"), 2);
    EXPECT_FALSE(messages.IsMapLoaded(cString("m03"), 2));
    EXPECT_STREQ(two->text.CStr(), "second (Unloaded message!)");
    EXPECT_EQ(two->voiceState, -1);
    EXPECT_STREQ(two->voice.CStr(), "v");
    EXPECT_TRUE(messages.LoadMessageMap(cString("m03"), 2));
    EXPECT_STREQ(two->text.CStr(), "changed");
}

// The pack build's walk reads a map under each other language, loaded and unloaded again, before
// the map's own load; a map already loaded walks nothing.
TEST_F(MessageManagerTest, TheLanguageWalkReadsAMapOncePerOtherLanguageBeforeItsOwnLoad) {
    folder.Write(MMessageManager::MessageMapPath(cString("m04")).CStr(),
                 "Messages = { [1] = { hail = { text = 'ahoy', voice = 'v' } } }\n");
    std::vector<std::string> seen;
    messages.SetLanguageWalk([&](const std::function<void(const cString&)>& visit) {
        for (const char* language : {"german", "french"}) {
            visit(cString(language));
            const RadioMessage* hail = messages.Lookup(cString("hail"));
            seen.push_back(std::string(language) + ":" + (hail ? hail->text.CStr() : "-") + ":" +
                           std::to_string(hail ? hail->voiceState : 9));
        }
    });
    ASSERT_TRUE(messages.LoadMessageMap(cString("m04"), 1));
    EXPECT_EQ(seen, (std::vector<std::string>{"german:ahoy (Unloaded message!):-1", "french:ahoy (Unloaded message!):-1"}));
    const RadioMessage* hail = messages.Lookup(cString("hail"));
    ASSERT_NE(hail, nullptr);
    EXPECT_STREQ(hail->text.CStr(), "ahoy");
    EXPECT_EQ(hail->voiceState, 0);
    ASSERT_TRUE(messages.LoadMessageMap(cString("m04"), 1));
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(MessageManagerTest, MapNamesThatAreNoPlainFileNamesLoadNothing) {
    folder.Write("Scripts/datatables/secret.lua", "Messages = { [1] = { leaked = { text = 'x' } } }\n");
    folder.Write("Scripts/datatables/messagemaps/ok_map-2.lua", "Messages = { [0] = { fine = { text = 'y' } } }\n");
    for (const char* name : {"../secret", "a/b", "a\\b", "", "m.lua", "m 1", "m#1"}) {
        EXPECT_FALSE(messages.LoadMessageMap(cString(name), 1)) << name;
        EXPECT_FALSE(messages.IsMapLoaded(cString(name), 1)) << name;
    }
    EXPECT_EQ(messages.Lookup(cString("leaked")), nullptr);
    EXPECT_TRUE(messages.LoadMessageMap(cString("ok_map-2"), 0));
    EXPECT_NE(messages.Lookup(cString("fine")), nullptr);
    // Missing files and tables load nothing and say so.
    EXPECT_TRUE(messages.LoadMessageMap(cString("absent"), 1));
    folder.Write(MMessageManager::kMessagesFile, "Messages = 4 error('x')");
    messages.Load(true);
}

TEST_F(MessageManagerTest, TheShippedTablesLoadAndHoldEveryWarningText) {
    auto shipped = [](const std::string& name) {
        std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    folder.Write(MMessageManager::kMessagesFile, shipped("messages.lua"));
    folder.Write(MMessageManager::kDialogGlobalsFile, shipped("dialogglobals.lua"));
    folder.Write("Scripts/datatables/messagemaps/demo01.lua", shipped("messagemaps/demo01.lua"));
    messages.Load(true);
    EXPECT_GT(messages.ReadingBase(), 0.0f);
    EXPECT_GT(messages.ReadingPerCharacter(), 0.0f);
    const std::string warnings = shipped("warnings.lua");
    for (size_t at = warnings.find("\"warn_"); at != std::string::npos; at = warnings.find("\"warn_", at + 1)) {
        const std::string id = warnings.substr(at + 1, warnings.find('"', at + 1) - at - 1);
        // An id with the unit word's escape is said with each of the default words in its place.
        const size_t escape = id.find('$');
        std::vector<std::string> said = {id};
        if (escape != std::string::npos) {
            said.clear();
            for (const char* word :
                 {"warn_word_enemy_ship", "warn_word_enemy_plane", "warn_word_own_ship", "warn_word_own_plane"})
                said.push_back(id.substr(0, escape) + word + id.substr(escape + 1));
        }
        for (const std::string& one : said) {
            const RadioMessage* m = messages.Lookup(cString(one.c_str()));
            ASSERT_NE(m, nullptr) << one;
            EXPECT_GT(m->text.Length(), 0) << one;
        }
    }
    EXPECT_TRUE(messages.LoadMessageMap(cString("demo01"), 1));
    ASSERT_NE(messages.Lookup(cString("demo01_intro")), nullptr);
    EXPECT_EQ(messages.Lookup(cString("demo01_intro"))->lines.size(), 2u);
}

} // namespace
