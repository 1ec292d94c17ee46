// The dialog box: displacing requests (dropped with answer 2, or queued until the box is free), the
// labels of each option set and slot, the answers of the inputs, the time-out with its script
// countdown, the slot check and the report to an unattended run.
#include "screens/DialogBox.h"

#include "core/AppClock.h"
#include "core/Automation.h"
#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "screens/Help.h"
#include "screens/ScreenTable.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Answers() {
    static std::vector<std::string> answers;
    return answers;
}

void AnswerOfA(int32_t answer) {
    Answers().push_back("a" + std::to_string(answer));
}

void AnswerOfB(int32_t answer) {
    Answers().push_back("b" + std::to_string(answer));
}

const char* ShownKey() {
    const sDialogRequest* shown = GetDialogBoxScreen()->Current();
    return shown ? shown->key.CStr() : "";
}

class DialogBoxTest : public ::testing::Test {
protected:
    void SetUp() override { Answers().clear(); }
    void TearDown() override {
        DestroySingletons();
        Answers().clear();
    }

    // The input reads the action as newly pressed until the next input update.
    static void Press(int32_t action) {
        cInputActionMap* input = GetInputManager();
        input->DefineAction(action, {-1}, false);
        input->InjectActionPress(action, 1.0f, cString());
    }

    GIDialogBox* box = GetDialogBoxScreen();
};

} // namespace

TEST_F(DialogBoxTest, ANewerRequestDropsOrQueuesTheOpenOne) {
    // Dropped: the callback hears 2 before the newer request shows.
    box->ShowRequest(2, cString("first"), sDialogRequest::kYesNo, AnswerOfA, cString());
    EXPECT_TRUE(box->IsShown());
    box->ShowRequest(1, cString("second"), sDialogRequest::kYesNo, AnswerOfB, cString());
    EXPECT_EQ(Answers(), std::vector<std::string>{"a2"});
    EXPECT_STREQ(ShownKey(), "second");
    EXPECT_FALSE(box->IsSlotOccupied(2));
    box->Answer(1);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"a2", "b1"}));
    EXPECT_FALSE(box->IsShown());
    EXPECT_EQ(box->Current(), nullptr);

    // Queued: it comes back once the newer one is answered, also when both name one slot.
    Answers().clear();
    for (int32_t newerSlot : {0, 4, 3}) {
        box->ShowRequest(3, cString("kept"), sDialogRequest::kYesNo, AnswerOfA, cString(), 0.0f, 0, cString(), false);
        box->ShowRequest(newerSlot, cString("newer"), sDialogRequest::kAcknowledge, AnswerOfB, cString());
        EXPECT_STREQ(ShownKey(), "newer") << newerSlot;
        EXPECT_EQ(box->ShownCount(), 2) << newerSlot;
        box->Answer(2);
        EXPECT_STREQ(ShownKey(), "kept") << newerSlot;
        EXPECT_EQ(box->ActiveSlot(), 3) << newerSlot;
        box->Answer(0);
        EXPECT_FALSE(box->IsShown()) << newerSlot;
    }
    EXPECT_EQ(Answers(), (std::vector<std::string>{"b2", "a0", "b2", "a0", "b2", "a0"}));
}

TEST_F(DialogBoxTest, ANoticeWithoutOptionsIsDroppedSilentlyAndANullCallbackIsAllowed) {
    box->ShowRequest(0, cString("saving"), sDialogRequest::kNotice, AnswerOfA, cString());
    EXPECT_FALSE(box->IsBlocking());
    EXPECT_TRUE(box->IsShown());
    box->ShowRequest(2, cString("failed"), sDialogRequest::kAcknowledge, nullptr, cString());
    EXPECT_TRUE(Answers().empty());
    EXPECT_TRUE(box->IsBlocking());
    box->EnqueueAllSlots();
    EXPECT_FALSE(box->IsShown());
    EXPECT_FALSE(box->IsBlocking());
}

TEST_F(DialogBoxTest, TheLabelsFollowTheOptionSetAndTheQuitSlot) {
    const struct {
        int32_t slot, optionSet;
        // yes, no, accept, checkpoint: enabled, and the list's items in order.
        bool yes, no, accept, checkpoint;
        const char* yesLabel;
        const char* noLabel;
        std::vector<std::string> items;
    } cases[] = {
        {2, 1, true, true, false, false, "globals.yes", "globals.no", {"globals.yes", "globals.no"}},
        {4,
         4,
         true,
         true,
         false,
         true,
         "globals.yes",
         "globals.exittomenu",
         {"globals.yes", "globals.restartmission", "globals.exittomenu"}},
        {6, 1, true, true, false, false, "globals.exitgame", "globals.back", {"globals.exitgame", "globals.back"}},
        {1, 2, false, false, true, false, "globals.yes", "globals.no", {"globals.accept"}},
        {3, 3, false, false, false, false, "globals.yes", "globals.no", {}},
    };
    for (const auto& c : cases) {
        box->ShowRequest(c.slot, cString("question"), c.optionSet, nullptr, cString());
        const std::string what = "slot " + std::to_string(c.slot) + " set " + std::to_string(c.optionSet);
        EXPECT_EQ(box->IsOptionEnabled(GIDialogBox::kYes), c.yes) << what;
        EXPECT_EQ(box->IsOptionEnabled(GIDialogBox::kNo), c.no) << what;
        EXPECT_EQ(box->IsOptionEnabled(GIDialogBox::kAccept), c.accept) << what;
        EXPECT_EQ(box->IsOptionEnabled(GIDialogBox::kCheckpointOption), c.checkpoint) << what;
        EXPECT_STREQ(box->OptionLabel(GIDialogBox::kYes).CStr(), c.yesLabel) << what;
        EXPECT_STREQ(box->OptionLabel(GIDialogBox::kNo).CStr(), c.noLabel) << what;
        std::vector<std::string> items;
        for (const cString& item : box->OptionItems())
            items.emplace_back(item.CStr());
        EXPECT_EQ(items, c.items) << what;
        // The last item starts highlighted.
        EXPECT_EQ(box->SelectedOption(), static_cast<int32_t>(c.items.size()) - 1) << what;
    }
    // A caller's own label replaces the first label inserted, and a preselected item is highlighted.
    box->PushOptionLabel(cString("FE.save"));
    box->SetPreselectedOption(0);
    box->ShowRequest(0, cString("question"), sDialogRequest::kYesNo, AnswerOfA, cString());
    ASSERT_EQ(box->OptionItems().size(), 2u);
    EXPECT_STREQ(box->OptionItems()[0].CStr(), "FE.save");
    EXPECT_STREQ(box->OptionItems()[1].CStr(), "globals.no");
    EXPECT_EQ(box->SelectedOption(), 0);
    box->ChooseOption(0);
    EXPECT_EQ(Answers(), std::vector<std::string>{"a1"});
}

TEST_F(DialogBoxTest, InputsAnswerByTheOptionsOffered) {
    const struct {
        int32_t optionSet, action;
        const char* answer;
    } cases[] = {
        // Back is no where no is offered, accept where only accept is.
        {sDialogRequest::kYesNo, 75, "a0"},
        {sDialogRequest::kAcknowledge, 75, "a2"},
        {sDialogRequest::kCheckpoint, 245, "a3"},
        {sDialogRequest::kCheckpoint, 247, "a0"},
        {sDialogRequest::kAcknowledge, 248, "a2"},
        // The list's accept chooses the highlighted item: the last one, no.
        {sDialogRequest::kYesNo, 74, "a0"},
    };
    for (const auto& c : cases) {
        Answers().clear();
        box->ShowRequest(2, cString("question"), c.optionSet, AnswerOfA, cString());
        Press(c.action);
        box->Update(0.0f);
        EXPECT_EQ(Answers(), std::vector<std::string>{c.answer}) << c.optionSet << " " << c.action;
        EXPECT_FALSE(box->IsShown());
    }
    // The list moves up before it accepts: yes.
    Answers().clear();
    box->ShowRequest(2, cString("question"), sDialogRequest::kYesNo, AnswerOfA, cString());
    Press(76);
    box->Update(0.0f);
    EXPECT_EQ(box->SelectedOption(), 0);
    Press(74);
    box->Update(0.0f);
    EXPECT_EQ(Answers(), std::vector<std::string>{"a1"});
    // A notice offers nothing to answer.
    box->ShowRequest(3, cString("notice"), sDialogRequest::kNotice, AnswerOfA, cString());
    Press(75);
    box->Update(0.0f);
    EXPECT_TRUE(box->IsShown());
}

TEST_F(DialogBoxTest, ATimeOutCountsTheScriptGlobalDownAndAnswersForThePlayer) {
    lua_State* state = luaL_newstate();
    cScriptContext context;
    context.Attach(state);
    SetGameScriptContext(&context);
    auto* clock = new cAppClock();
    clock->SetFixedStep(500);
    clock->Tick();

    box->ShowRequest(2, cString("vote"), sDialogRequest::kYesNo, AnswerOfA, cString(), 10.0f, 1, cString("secs"));
    std::vector<int> counted;
    for (int half = 0; half < 24 && Answers().empty(); ++half) {
        clock->Tick();
        box->Update(0.5f);
        lua_getfield(state, LUA_GLOBALSINDEX, "secs");
        counted.push_back(static_cast<int>(lua_tointeger(state, -1)));
        lua_pop(state, 1);
    }
    // The whole seconds left, rounded down: 9.5 s left read 9. After 10 s the time is not yet past:
    // the global reads 0; half a second later the box answers 1.
    EXPECT_EQ(counted, (std::vector<int>{9, 9, 8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0}));
    EXPECT_EQ(Answers(), std::vector<std::string>{"a1"});
    SetGameScriptContext(nullptr);
    lua_close(state);
}

TEST_F(DialogBoxTest, SlotsOutsideZeroToSixAreRefused) {
    cDebugLogCapture log;
    for (int32_t slot : {7, -1, 100}) {
        box->ShowRequest(slot, cString("stray"), sDialogRequest::kYesNo, AnswerOfA, cString());
        box->EnqueueSlot(slot);
        EXPECT_FALSE(box->IsSlotOccupied(slot)) << slot;
    }
    EXPECT_FALSE(box->IsShown());
    EXPECT_TRUE(log.Has("GIDialogBox: request for slot 7 refused"));
    // A record without a slot is refused the same way.
    sDialogRequest request;
    request.key = cString("no slot");
    request.optionSet = sDialogRequest::kYesNo;
    box->ShowRequest(request);
    EXPECT_FALSE(box->IsShown());
    box->ShowRequest(6, cString("quit"), sDialogRequest::kYesNo, AnswerOfA, cString());
    EXPECT_TRUE(box->IsSlotOccupied(6));
}

TEST_F(DialogBoxTest, TheBoxReportsToAnUnattendedRunWhichAnswersIt) {
    // The screen pass updates the box before the screens below it.
    ASSERT_EQ(cScreenTable::Instance()->Get(GInterface::GIID_DIALOGBOX), box);
    cAutomation* automation = cAutomation::GetOrCreate();
    automation->mode = cAutomation::kModeLoadTest;
    automation->countdown = 2;
    box->ShowRequest(2, cString("question"), sDialogRequest::kYesNo, AnswerOfA, cString());
    UpdateInterfaces(0.0f);
    EXPECT_TRUE(Answers().empty());
    UpdateInterfaces(0.0f);
    EXPECT_EQ(Answers(), std::vector<std::string>{"a1"});
    // A hidden box reports nothing.
    UpdateInterfaces(0.0f);
    EXPECT_EQ(automation->countdown, cAutomation::kCountdown);
}

TEST_F(DialogBoxTest, TheHelpLineStepsAsideForTheBoxAndComesBackAfterIt) {
    GIHelp help;
    help.Create();
    ASSERT_EQ(FindHelpLine(), &help);
    // Up under the question (the pause menu's line in play): gone while the box asks, over a second
    // question too, and back once the box is free.
    help.Show();
    box->ShowRequest(4, cString("quit?"), sDialogRequest::kYesNo, AnswerOfA, cString());
    EXPECT_FALSE(help.IsShown());
    box->ShowRequest(2, cString("notice"), sDialogRequest::kAcknowledge, AnswerOfB, cString());
    EXPECT_FALSE(help.IsShown());
    box->Answer(GIDialogBox::kAnswerAccept);
    EXPECT_TRUE(help.IsShown());
    // Not up before, and no menu below: it stays away.
    help.Hide();
    box->ShowRequest(4, cString("quit?"), sDialogRequest::kYesNo, AnswerOfA, cString());
    box->Answer(GIDialogBox::kAnswerNo);
    EXPECT_FALSE(help.IsShown());
}
