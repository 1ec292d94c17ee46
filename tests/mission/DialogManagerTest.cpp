// The radio dialogue queue: the choice of the next dialogue, the steps as the messages screen sees
// them, break and kill, and the awkward requests (negative or overshooting nextUnit, unknown step
// types, the lowest priority, no characters).
#include "mission/DialogManager.h"

#include "mission/DialogDisplay.h"
#include "mission/MessageManager.h"
#include "support/ScriptFolder.h"
#include "support/ScriptText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes what the queue hands the screen as one line per call.
class RecordingDialogDisplay : public cDialogDisplay {
public:
    void ShowDialogMessage(int32_t panel, const RadioMessage& message, float pause) override {
        Note("msg " + std::to_string(panel) + " " + message.text.CStr() + " " + Number(pause));
    }
    void SetPauseTimer(float seconds) override { Note("pause " + Number(seconds)); }
    void ClearPanelText(int32_t panel) override { Note("cleartext " + std::to_string(panel)); }
    void SetPanel(int32_t panel, bool shown, const cString& name, int32_t picture) override {
        Note("panel " + std::to_string(panel) + (shown ? " on " : " off ") + name.CStr() + " " +
             std::to_string(picture));
    }
    int32_t PanelCount() const override { return 1; }
    void ClearAllPanels() override { Note("clearall"); }
    void StopCurrentMessage() override { Note("stop"); }

    std::string Take() {
        std::string out = log;
        log.clear();
        return out;
    }

private:
    static std::string Number(float v) {
        char text[32];
        snprintf(text, sizeof text, "%g", v);
        return text;
    }
    void Note(const std::string& line) { log += line + ";"; }
    std::string log;
};

class DialogManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write(MDialogManager::kGlobalsFile,
                     "DialogCharacters = { Zed = {picture = 9}, admiral = {picture = 4}, Bob = {} }\n"
                     "DialogDefaultPauseTime = 0.5\n"
                     "DialogColors = { [2] = {255, 51, 0, 255}, x = {1, 1, 1, 1} }\n");
        dialogs.LoadGlobals();
        dialogs.SetDisplay(&display);
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    }
    void Start(const char* id, const std::string& table, float now = 0.0f) {
        ASSERT_TRUE(RunScriptText(context, "t = " + table)) << table;
        dialogs.Start(cString(id), context.Globals().Field("t"), now);
    }
    std::vector<std::string> Ids() const {
        std::vector<cString> ids;
        dialogs.GetActiveDialogIds(ids);
        std::vector<std::string> out;
        for (const cString& id : ids)
            out.emplace_back(id.CStr());
        return out;
    }

    cScriptFolder folder;
    MMessageManager messages;
    MDialogManager dialogs;
    RecordingDialogDisplay display;
    cScriptContext context;
};

TEST_F(DialogManagerTest, TheGlobalsGiveTheOpeningCharacterPicturesAndColours) {
    EXPECT_STREQ(dialogs.DefaultCharacter().CStr(), "admiral");
    EXPECT_EQ(dialogs.Picture(cString("ADMIRAL")), 4);
    EXPECT_EQ(dialogs.Picture(cString("Bob")), 0);
    EXPECT_EQ(dialogs.Picture(cString("nobody")), 0);
    EXPECT_FLOAT_EQ(dialogs.DefaultPause(), 0.5f);
    const auto& color = dialogs.Color(2);
    EXPECT_FLOAT_EQ(color[0], 1.0f);
    EXPECT_FLOAT_EQ(color[1], 0.2f);
    EXPECT_FLOAT_EQ(color[2], 0.0f);
    EXPECT_FLOAT_EQ(color[3], 1.0f);
    EXPECT_FLOAT_EQ(dialogs.Color(7)[0], 0.0f);
}

TEST_F(DialogManagerTest, TheNextDialogueGoesByPriorityThenRequestTimeThenId) {
    const struct {
        const char* first;
        const char* firstTable;
        const char* second;
        const char* secondTable;
        const char* plays;
    } cases[] = {
        {"low", "{priority = 1}", "high", "{priority = 5}", "high"},
        {"late", "{requestTime = 9}", "early", "{requestTime = 2}", "early"},
        {"b", "{requestTime = 1}", "A", "{requestTime = 1}", "A"},
        {"neg", "{priority = -3, requestTime = 1}", "neg2", "{priority = -3, requestTime = 0}", "neg2"},
    };
    for (const auto& c : cases) {
        MDialogManager queue;
        cScriptContext local;
        ASSERT_TRUE(local.Open(cScriptContext::kMaskBase));
        for (const auto& [id, table] : {std::pair{c.first, c.firstTable}, std::pair{c.second, c.secondTable}}) {
            ASSERT_TRUE(RunScriptText(local, std::string("t = ") + table));
            queue.Start(cString(id), local.Globals().Field("t"), 0.0f);
        }
        EXPECT_TRUE(queue.Update());
        EXPECT_STREQ(queue.ActDialogId().CStr(), c.plays) << c.first << " " << c.second;
    }
}

TEST_F(DialogManagerTest, StepsReachTheScreenInOrderWithPausesPanelsAndTheEnd) {
    Start("d", "{ sequence = { {type = 'setpanel', name = 'Cpt', character = 'Zed', panel = 2}, {message = 'hello'},"
               " {type = 'PAUSE', time = 2}, {type = 'hidepanel'}, {type = 'msg', message = 'bye'},"
               " {type = 'dance'}, {type = 'pause', time = 0.2} } }");
    // Opening step, set panel (on panel 0 whatever the table says), then the first message.
    EXPECT_TRUE(dialogs.Update());
    EXPECT_EQ(display.Take(), "cleartext 0;cleartext 0;panel 0 on Cpt 9;msg 0 hello 0.5;");
    EXPECT_EQ(dialogs.DialogState(), 1);
    // The pause step waits its time less the pause the screen has already waited.
    EXPECT_TRUE(dialogs.Update());
    EXPECT_EQ(display.Take(), "panel 0 on Cpt 9;pause 1.5;");
    EXPECT_TRUE(dialogs.Update());
    EXPECT_EQ(display.Take(), "panel 0 off Cpt 9;msg 0 bye 0.5;");
    // The unknown type was skipped; a pause below the default waits nothing more.
    EXPECT_TRUE(dialogs.Update());
    EXPECT_EQ(display.Take(), "panel 0 off Cpt 9;pause -0.3;");
    EXPECT_FALSE(dialogs.Update());
    EXPECT_EQ(display.Take(), "clearall;");
    EXPECT_EQ(dialogs.DialogState(), 0);
    EXPECT_EQ(dialogs.QueuedCount(), 0u);
}

TEST_F(DialogManagerTest, APlayingDialogueIsNeverCutAndAWaitingOneStartsAfterIt) {
    Start("first", "{ sequence = { {message = 'a'}, {message = 'b'} } }");
    EXPECT_TRUE(dialogs.Update());
    Start("urgent", "{ priority = 100, sequence = { {message = 'u'} } }");
    EXPECT_TRUE(dialogs.Update());
    EXPECT_STREQ(dialogs.ActDialogId().CStr(), "first");
    display.Take();
    // first has finished: urgent starts after the panels are cleared.
    EXPECT_TRUE(dialogs.Update());
    EXPECT_STREQ(dialogs.ActDialogId().CStr(), "urgent");
    EXPECT_EQ(display.Take(), "clearall;cleartext 0;panel 0 on  4;msg 0 u 0.5;");

    // A dialogue that becomes active past its first step shows its panels and waits a frame.
    Start("resumed", "{ nextUnit = 2, sequence = { {message = 'r1'}, {message = 'r2'} } }");
    EXPECT_TRUE(dialogs.Update());
    EXPECT_STREQ(dialogs.ActDialogId().CStr(), "resumed");
    EXPECT_EQ(display.Take(), "clearall;panel 0 off  -1;");
    EXPECT_TRUE(dialogs.Update());
    EXPECT_EQ(display.Take(), "panel 0 off  -1;msg 0 r2 0.5;");
}

TEST_F(DialogManagerTest, BreakAndKill) {
    Start("a", "{ sequence = { {message = 'a1'}, {message = 'a2'} } }");
    Start("b", "{ requestTime = 5, sequence = { {message = 'b1'} } }");
    Start("c", "{ requestTime = 6, sequence = { {message = 'c1'} } }");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(dialogs.Update());
    // A waiting dialogue goes at once; the playing one finishes its step and then ends.
    dialogs.Break(cString("C"));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"a", "b"}));
    dialogs.Break(cString("a"));
    display.Take();
    EXPECT_TRUE(dialogs.Update());
    EXPECT_EQ(display.Take(), "");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(dialogs.Update());
    EXPECT_STREQ(dialogs.ActDialogId().CStr(), "b");
    // Killing the playing one cuts its message; the unknown id does nothing.
    dialogs.Kill(cString("nope"));
    dialogs.Kill(cString("B"));
    EXPECT_EQ(display.Take(), "clearall;cleartext 0;panel 0 on  4;msg 0 b1 0.5;stop;");
    EXPECT_EQ(dialogs.DialogState(), 0);
    EXPECT_FALSE(dialogs.Update());
}

TEST_F(DialogManagerTest, AwkwardRequests) {
    // A negative nextUnit starts at the opening step; one past the end is finished at once.
    Start("neg", "{ nextUnit = -5, sequence = { {message = 'm'} } }");
    EXPECT_EQ(dialogs.Find(cString("neg"))->nextUnit, 0);
    EXPECT_TRUE(dialogs.Update());
    EXPECT_EQ(display.Take(), "cleartext 0;panel 0 on  4;msg 0 m 0.5;");
    dialogs.Clear();
    display.Take();
    Start("over", "{ nextUnit = 40, sequence = { {message = 'm'} } }");
    EXPECT_TRUE(dialogs.Update());
    EXPECT_EQ(display.Take(), "");
    EXPECT_FALSE(dialogs.Update());
    EXPECT_EQ(dialogs.QueuedCount(), 0u);
    // Only dialogues at the lowest priority: none starts, and no dialogue appears under no id.
    Start("floor", "{ priority = -1e10, sequence = { {message = 'm'} } }");
    Start("below", "{ priority = -1e11 }");
    EXPECT_FALSE(dialogs.Update());
    EXPECT_FALSE(dialogs.Update());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"below", "floor"}));
    Start("", "{}");
    EXPECT_EQ(dialogs.QueuedCount(), 2u);
}

TEST_F(DialogManagerTest, ARestartedIdAppendsItsStepsAndAnEmptyCharacterListOpensWithNone) {
    Start("d", "{ nextUnit = 1, priority = 3, sequence = { {message = 'm'} } }");
    Start("d", "{ sequence = { {message = 'n'} } }");
    const DialogRequest* request = dialogs.Find(cString("d"));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->StepCount(), 4);
    EXPECT_EQ(request->nextUnit, 0);
    EXPECT_FLOAT_EQ(request->priority, 0.0f);

    folder.Write(MDialogManager::kGlobalsFile, "DialogCharacters = {}\n");
    MDialogManager bare;
    bare.LoadGlobals();
    EXPECT_EQ(bare.DefaultCharacter().Length(), 0);
    EXPECT_FLOAT_EQ(bare.DefaultPause(), 0.0f);
}

} // namespace
