// The pause menu on its own layouts: the remembered entry, the greyed tips entry without hints, the
// input of the main list and of the tips pages, and the tips pages' tree of hint categories (a
// mission category sorted first under its plain name, a category that opens at once and closes at
// the next visit, the slider of 16 and 17 rows, the new-hint marks cleared as a hint is read, and
// the side's texts of a hint with their fallbacks and its script command).
#include "screens/map/Pause.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "gui/text/TextOverlapCheck.h"
#include "media/GuiSoundPlayer.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "mission/HintSystem.h"
#include "mission/Objective.h"
#include "mission/Objectives.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/ScreenTable.h"
#include "screens/map/PauseMenuHost.h"
#include "screens/views/OptionsView.h"
#include "support/DataLayout.h"
#include "support/DebugLogCapture.h"
#include "support/EvenFont.h"
#include "support/FakeHintHost.h"
#include "support/FakeInputDevice.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "tools/gui/FontWriter.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct cTestPauseHost : cPauseMenuHost {
    void SetMenuMode(bool on) override { menuMode = on; }
    std::vector<int32_t> ActionSet(int32_t) const override { return actionSet3; }
    void SetActionSet(int32_t n, std::vector<int32_t> ids) override {
        if (n == 3) actionSet3 = std::move(ids);
    }
    void StoreCheckpoint() override {}
    bool IsEngineMoviePlaying() const override { return moviePlaying; }
    MObjectives* LocalObjectives() override { return objectives; }
    int32_t LocalSide() const override { return side; }
    bool HasScoreboard() const override { return false; }

    bool menuMode = false;
    bool moviePlaying = false;
    int32_t side = 0;
    MObjectives* objectives = nullptr;
    std::vector<int32_t> actionSet3;
};

// Gameplay hints g1 to g16 (g2 with an Allied text, g3 with a Japanese title only), two mission
// hints and a hint of another type.
std::string HintFile() {
    std::string text = "HintSystemMessages = { SYSTEM = { Gameplay = {\n";
    for (int n = 1; n <= 16; ++n) {
        const std::string id = "g" + std::to_string(n);
        text += "{ id = \"" + id + "\", Title = \"t." + id + "\", Description = \"d." + id + "\", LuaCommand = \"c_" +
                id + "()\"";
        if (n == 2) text += ", AlliedTitle = \"at.g2\", AlliedDescription = \"ad.g2\", AlliedLuaCommand = \"ac_g2()\"";
        if (n == 3) text += ", JapaneseTitle = \"jt.g3\"";
        text += " },\n";
    }
    text += "{ id = \"m1\", Title = \"t.m1\", Description = \"d.m1\", missionspecific = true },\n"
            "{ id = \"m2\", Title = \"t.m2\", missionspecific = true },\n"
            "{ id = \"w1\", Title = \"t.w1\", Description = \"d.w1\", Type = \"hints.weapon_hint\" },\n"
            "} } }\n";
    return text;
}

class PauseScreenTest : public ::testing::Test {
protected:
    PauseScreenTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "_DialogueBox", "_DialogueFarBlackPlane", "_Help", "_Backgrounds",
                                 "GUI_pause_single", "GUI_pause_tip", "GUI_pause_objectives"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write("Scripts/datatables/HintSystemMessages.lua", HintFile());
        GetGuiManager()->Init();
        GetInputManager();
        help.Create();
        MHintSystem* hints = GetHintSystem();
        hints->SetHost(&hintHost);
        hints->Load();
    }
    ~PauseScreenTest() override {
        pause.reset();
        g_OptionsView.reset();
        if (MHintSystem* hints = MHintSystem::Instance()) hints->SetHost(nullptr);
        DestroyBackgroundsScreen();
        DestroyDialogBoxScreen();
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete MHintSystem::Instance();
        delete cFontManager::Instance();
    }

    // The hints the player has met in this mission: they are known, and new.
    static void Meet(std::initializer_list<const char*> ids) {
        for (const char* id : ids)
            GetHintSystem()->ShowHintForced(cString(id));
    }
    GIPause& MakePause() {
        pause = std::make_unique<GIPause>();
        pause->SetHost(&host);
        pause->Create();
        return *pause;
    }
    GIPause& OpenPause() {
        GIPause& screen = pause ? *pause : MakePause();
        screen.Open();
        return screen;
    }
    // One frame of the screen with the action down.
    void FrameWith(int32_t action) {
        cInputActionMap* input = GetInputManager();
        input->DefineAction(action, {-1}, false);
        input->InjectActionPress(action, 1.0f, cString());
        pause->Update(0.02f);
        input->Update(0.0f);
    }
    static cString RowText(const cGuiElement* row) {
        for (const cGuiElement* child : row->Children())
            if (child->GetName().EqualsNoCase("hint_Text")) return static_cast<const cGuiText*>(child)->GetTextKey();
        return cString();
    }
    static bool RowMarked(const cGuiElement* row) {
        for (const cGuiElement* child : row->Children())
            if (child->GetName().EqualsNoCase("felkialtojel_Text")) return child->IsShown();
        return false;
    }
    // The texts of the hint list's visible rows.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const cGuiElement* row : pause->HintList()->GetItemList())
            out.push_back(RowText(row).CStr());
        return out;
    }
    void Highlight(int32_t visibleRow) {
        pause->HintList()->SelectIndex(visibleRow);
        pause->UpdateTipPage();
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cLocText texts;
    GIHelp help;
    FakeHintHost hintHost;
    cTestPauseHost host;
    std::unique_ptr<GIPause> pause;
};

constexpr int32_t kBack = GIPause::kBackAction;
constexpr int32_t kPause = GIPause::kPauseAction;

} // namespace

TEST_F(PauseScreenTest, TheMenuRemembersOptionsGreysTipsWithoutHintsAndResumesOnThePauseInput) {
    cGuiSoundPlayer* sounds = GetGuiSoundPlayer();
    sounds->request.fill(false);
    GIPause& screen = OpenPause();
    // Opening sounds as a menu's start.
    EXPECT_TRUE(sounds->request[cGuiSoundPlayer::kStart]);
    sounds->request.fill(false);
    ASSERT_NE(screen.MainList(), nullptr);
    ASSERT_EQ(screen.MainList()->GetItemList().size(), 7u);
    // No hint met yet: the tips entry is greyed and the new-tips marks stay hidden.
    EXPECT_TRUE(screen.Entry(GIPause::kTips)->IsDisabled());
    screen.Update(0.02f);
    EXPECT_FALSE(screen.LeftMark()->IsShown());
    EXPECT_FALSE(screen.RightMark()->IsShown());
    EXPECT_EQ(cInputActionMap::Instance()->GetLayerLevel(GIPause::kInputRequester), 5);

    // Options: the menu makes way and remembers the entry for the next opening.
    screen.ChooseEntry(GIPause::kOptions);
    EXPECT_FALSE(screen.IsShown());
    ASSERT_NE(g_OptionsView, nullptr);
    EXPECT_TRUE(g_OptionsView->IsActive());
    screen.Open();
    EXPECT_EQ(screen.MainList()->GetSelectedIndex(), GIPause::kOptions);
    // The pause input resumes, and the next opening starts on "resume" again.
    sounds->request.fill(false);
    FrameWith(kPause);
    EXPECT_FALSE(screen.IsShown());
    EXPECT_TRUE(sounds->request[cGuiSoundPlayer::kStart]) << "leaving sounds as the opening does";
    EXPECT_EQ(cInputActionMap::Instance()->GetLayerLevel(GIPause::kInputRequester), 0);
    screen.Open();
    EXPECT_EQ(screen.MainList()->GetSelectedIndex(), GIPause::kResume);

    // A hint met makes the tips entry choosable and lights the marks beside it; an in-engine
    // movie greys it again.
    Meet({"g1"});
    screen.Open();
    EXPECT_FALSE(screen.Entry(GIPause::kTips)->IsDisabled());
    screen.Update(0.02f);
    EXPECT_TRUE(screen.LeftMark()->IsShown());
    EXPECT_LT(screen.LeftMark()->GetAbsolutePosition().x, screen.Entry(GIPause::kTips)->GetAbsolutePosition().x);
    EXPECT_GT(screen.RightMark()->GetAbsolutePosition().x, screen.Entry(GIPause::kTips)->GetAbsolutePosition().x);
    host.moviePlaying = true;
    screen.Update(0.02f);
    EXPECT_TRUE(screen.Entry(GIPause::kTips)->IsDisabled());
}

TEST_F(PauseScreenTest, TheTipsPagesAreLeftByBackNotByThePauseInputAndBackOnTheListResumes) {
    Meet({"g1", "g2"});
    GIPause& screen = OpenPause();
    screen.ChooseEntry(GIPause::kTips);
    ASSERT_TRUE(screen.InTipMode());
    EXPECT_FALSE(screen.SingleRoot()->IsShown());
    EXPECT_FALSE(screen.ObjectivesRoot()->IsShown()) << "it would stand out at the tips' right";
    EXPECT_TRUE(screen.TipRoot()->IsShown());
    FrameWith(kPause);
    EXPECT_TRUE(screen.InTipMode());
    EXPECT_TRUE(screen.IsShown());
    FrameWith(kBack);
    EXPECT_FALSE(screen.InTipMode());
    EXPECT_TRUE(screen.IsShown());
    EXPECT_TRUE(screen.SingleRoot()->IsShown());
    EXPECT_TRUE(screen.ObjectivesRoot()->IsShown());
    EXPECT_FALSE(screen.TipRoot()->IsShown());
    EXPECT_EQ(screen.RememberedEntry(), GIPause::kTips);
    FrameWith(kBack);
    EXPECT_FALSE(screen.IsShown());
    EXPECT_EQ(screen.RememberedEntry(), GIPause::kResume);
}

TEST_F(PauseScreenTest, TheMissionCategoryComesFirstUnderItsPlainNameAndTheFirstCategoryToggles) {
    Meet({"g1", "g2", "m1", "w1"});
    GIPause& screen = OpenPause();
    screen.ChooseEntry(GIPause::kTips);
    // The mission category is first and opened at once; its key shows without the six letters.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"hints.missionhint", "t.m1", "hints.gameplay_general_hint",
                                                "hints.weapon_hint"}));
    EXPECT_EQ(screen.RowCategories().at(0).CStr(), std::string("AAAAAAhints.missionhint"));
    EXPECT_EQ(screen.RowCategories().count(1), 0u);
    EXPECT_EQ(screen.RowCategories().at(2).CStr(), std::string("hints.gameplay_general_hint"));
    // Inside the list's frame: the category's arrow, then its name, and the hint's name further in.
    cGuiElement* group = screen.TipRoot()->FindChild("title_Group");
    ASSERT_NE(group, nullptr);
    cGuiElement* frame = group->FindChild("title_BG_FrameBox");
    cGuiElement* category = screen.HintList()->GetItem(0);
    cGuiElement* hint = screen.HintList()->GetItem(1);
    ASSERT_TRUE(frame && category && hint);
    cGuiElement* arrow = category->FindChild("button_Icon");
    cGuiElement* categoryName = category->FindChild("hint_Text");
    cGuiElement* hintName = hint->FindChild("hint_Text");
    ASSERT_TRUE(arrow && categoryName && hintName);
    const float left = frame->GetAbsolutePosition().x;
    EXPECT_GT(arrow->GetAbsolutePosition().x, left);
    EXPECT_LE(arrow->GetAbsolutePosition().x + arrow->GetWidth(), categoryName->GetAbsolutePosition().x);
    EXPECT_GT(hintName->GetAbsolutePosition().x, categoryName->GetAbsolutePosition().x);
    EXPECT_LE(categoryName->GetAbsolutePosition().x + categoryName->GetWidth(), left + frame->GetWidth());
    // Choosing the gameplay category opens it beneath its row, the highlight staying on it.
    screen.HintList()->SelectIndex(2);
    screen.OnItemChosen(screen.HintList()->GetItem(2));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"hints.missionhint", "t.m1", "hints.gameplay_general_hint", "t.g1",
                                                "at.g2", "hints.weapon_hint"}));
    EXPECT_EQ(screen.HintList()->GetSelectedIndex(), 2);
    // A hint row chosen does nothing.
    screen.HintList()->SelectIndex(3);
    screen.OnItemChosen(screen.HintList()->GetItem(3));
    EXPECT_EQ(Rows().size(), 6u);

    // Left and opened again: the first category, left open, closes; the gameplay one stays open.
    FrameWith(kBack);
    screen.ChooseEntry(GIPause::kTips);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"hints.missionhint", "hints.gameplay_general_hint", "t.g1", "at.g2",
                                                "hints.weapon_hint"}));
}

// In the game both lists hear the keys through the GUI's update, the hint list after the main list:
// the Enter that chose "tips" opens the first category and must not close it again in that frame;
// the next Enter, a frame later, does.
TEST_F(PauseScreenTest, TheEnterThatOpensTheTipsLeavesTheirFirstCategoryOpen) {
    Meet({"g1", "m1"});
    GIPause& screen = OpenPause();
    screen.MainList()->SelectIndex(GIPause::kTips);
    auto* devices = new cInputDeviceManager();
    auto* keyboard = new cFakeInputDevice(cInputDevice::kKeyboard);
    keyboard->values[28] = 1.0f;
    ASSERT_TRUE(devices->AddDevice(0, keyboard));
    cGuiListbox::SetNavigationQuery([](bool& up, bool& down, bool& accept) {
        up = down = false;
        accept = true;
    });
    GetGuiManager()->Update(0.02f);
    ASSERT_TRUE(screen.InTipMode());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"hints.missionhint", "t.m1", "hints.gameplay_general_hint"}));
    screen.Update(0.02f);
    GetGuiManager()->Update(0.02f);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"hints.missionhint", "hints.gameplay_general_hint"}));
    cGuiListbox::SetNavigationQuery(nullptr);
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete devices;
}

TEST_F(PauseScreenTest, SixteenRowsFillTheSliderTrackAndSeventeenShrinkItToSixteenSeventeenths) {
    GIPause& screen = MakePause();
    const float track = 0.66f; // the layout's track
    for (const auto& [count, height] : {std::pair{15, track}, std::pair{16, track * 16.0f / 17.0f}}) {
        // One category row and its open hints.
        std::vector<const char*> ids;
        static const std::vector<std::string> names = [] {
            std::vector<std::string> out;
            for (int n = 1; n <= 16; ++n)
                out.push_back("g" + std::to_string(n));
            return out;
        }();
        for (int n = 0; n < count; ++n)
            GetHintSystem()->ShowHintForced(cString(names[static_cast<size_t>(n)].c_str()));
        screen.Open();
        screen.ChooseEntry(GIPause::kTips);
        // The category was left open at the last visit: this opening closed it.
        if (screen.HintList()->GetItemList().size() == 1) screen.OnItemChosen(screen.HintList()->GetItem(0));
        EXPECT_NEAR(screen.TitleSliderBar()->GetHeight(), height, 1e-5f) << count;
        // The list shows 16 rows at a time.
        EXPECT_EQ(screen.HintList()->GetItemList().size(), 16u) << count;
        // Back on the first row of a list that does not scroll, the bar stays at the top of its
        // track (16 rows leave no rows to scroll by).
        const float top = screen.TitleSliderBar()->GetAbsolutePosition().y;
        screen.HintList()->SelectIndex(3);
        screen.HintList()->SelectIndex(0);
        EXPECT_FLOAT_EQ(screen.TitleSliderBar()->GetAbsolutePosition().y, top) << count;
        FrameWith(kBack);
        FrameWith(kBack);
    }
}

TEST_F(PauseScreenTest, ReadingANewHintClearsItsMarkAndTheCategorysWithItsLast) {
    Meet({"g1"});
    GIPause& screen = MakePause();
    // Made: the new-hint marks are cleared; only hints met from now on are new.
    EXPECT_TRUE(GetHintSystem()->NewHintsByType().empty());
    Meet({"g2", "g4"});
    screen.Open();
    screen.ChooseEntry(GIPause::kTips);
    // Rows: category, g1 (known before), g2 and g4 (new).
    ASSERT_EQ(Rows(), (std::vector<std::string>{"hints.gameplay_general_hint", "t.g1", "at.g2", "t.g4"}));
    const auto& list = screen.HintList()->GetItemList();
    EXPECT_TRUE(RowMarked(list[0]));
    EXPECT_FALSE(RowMarked(list[1]));
    EXPECT_TRUE(RowMarked(list[2]));
    EXPECT_TRUE(RowMarked(list[3]));

    Highlight(2);
    EXPECT_FALSE(RowMarked(list[2]));
    EXPECT_TRUE(RowMarked(list[0]));
    const auto& fresh = GetHintSystem()->NewHintsByType().begin()->second;
    EXPECT_EQ(fresh.size(), 1u);
    Highlight(3);
    EXPECT_FALSE(RowMarked(list[3]));
    EXPECT_FALSE(RowMarked(list[0]));
    EXPECT_TRUE(GetHintSystem()->NewHintsByType().begin()->second.empty());
}

TEST_F(PauseScreenTest, AHintShowsTheSidesTextsOrFallsBackAndRunsItsCommand) {
    Meet({"g1", "g2", "g3"});
    GIPause& screen = OpenPause();
    screen.ChooseEntry(GIPause::kTips);
    // Rows: category, g1, g2 (Allied texts), g3 (a Japanese title only).
    struct sCase {
        int32_t side;
        int32_t row;
        const char* title;
        const char* description;
        const char* command;
    };
    const sCase cases[] = {
        {0, 2, "at.g2", "ad.g2", "ac_g2()"},
        {1, 2, "t.g2", "d.g2", "c_g2()"},
        // No Japanese description: the plain texts, even for the title.
        {1, 3, "t.g3", "d.g3", "c_g3()"},
        {0, 1, "t.g1", "d.g1", "c_g1()"},
    };
    for (const sCase& c : cases) {
        host.side = c.side;
        cDebugLogCapture log;
        screen.HintList()->SelectIndex(0);
        screen.HintList()->SelectIndex(c.row);
        EXPECT_STREQ(screen.TitleText()->GetTextKey().CStr(), c.title) << c.row << " side " << c.side;
        EXPECT_STREQ(screen.InfoText()->GetTextKey().CStr(), c.description) << c.row << " side " << c.side;
        EXPECT_TRUE(screen.InfoText()->IsShown());
        // Without a game script state the command cannot run, and the log says which it was.
        EXPECT_TRUE(log.Has(std::string("Nem sikerult vegrehajtani a: ") + c.command +
                            " lua parancsot az ingame pausemenuben."))
            << c.command;
    }
    // A category row shows its name and no description.
    screen.HintList()->SelectIndex(0);
    EXPECT_STREQ(screen.TitleText()->GetTextKey().CStr(), "hints.gameplay_general_hint");
    EXPECT_FALSE(screen.InfoText()->IsShown());
}

TEST_F(PauseScreenTest, AHintWithoutADescriptionSaysSoAndAPcTextIsPreferred) {
    texts.SetEntry("d.g1_pc", u"Click it");
    Meet({"g1", "m2"});
    GIPause& screen = OpenPause();
    screen.ChooseEntry(GIPause::kTips);
    // Rows: the mission category (opened), m2, the gameplay category.
    ASSERT_EQ(Rows(), (std::vector<std::string>{"hints.missionhint", "t.m2", "hints.gameplay_general_hint"}));
    screen.HintList()->SelectIndex(1);
    EXPECT_STREQ(screen.InfoText()->GetTextKey().CStr(), GIPause::kNoDescription);
    screen.HintList()->SelectIndex(2);
    screen.OnItemChosen(screen.HintList()->GetItem(2));
    screen.HintList()->SelectIndex(3);
    EXPECT_STREQ(screen.InfoText()->GetTextKey().CStr(), "d.g1_pc");
}

// The open objectives beside the menu, on the shipped layout: a long one takes two lines and the
// row under it moves down (no text lies over another), a completed one is not listed, and the
// secondary heading stays below the primary rows.
TEST_F(PauseScreenTest, TheObjectivesBesideTheMenuTakeTheLinesTheirTextsNeed) {
    MObjectives objectives{0};
    objectives.Add(cString("long"), cString("obj.long"), MObjective::kPrimary, true);
    objectives.Add(cString("done"), cString("obj.done"), MObjective::kPrimary, true);
    objectives.Add(cString("short"), cString("obj.short"), MObjective::kPrimary, true);
    objectives.Add(cString("side"), cString("obj.side"), MObjective::kSecondary, true);
    objectives.Completed(cString("done"), cString(), true);
    // 30 glyphs of 12 reference pixels: 0.375 across, two lines in the rows' 0.26.
    texts.SetEntry("obj.long", u"Bring the convoy to the shore.");
    texts.SetEntry("obj.done", u"Done");
    texts.SetEntry("obj.short", u"Hold on");
    texts.SetEntry("obj.side", u"Sink it");
    host.objectives = &objectives;
    GIPause& screen = OpenPause();
    ASSERT_EQ(screen.PrimaryList()->GetItemList().size(), 2u);
    ASSERT_EQ(screen.SecondaryList()->GetItemList().size(), 1u);
    const auto* first = ClassCast<cGuiText>(screen.PrimaryList()->GetItem(0));
    const auto* second = ClassCast<cGuiText>(screen.PrimaryList()->GetItem(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetLineCount(), 2);
    EXPECT_GE(second->GetAbsolutePosition().y, first->GetAbsolutePosition().y + first->GetTextHeight());
    int32_t checked = 0;
    const auto overlaps = cTextOverlapCheck::Find(*screen.ObjectivesRoot(), &checked);
    EXPECT_EQ(checked, 5) << "two headings and three rows";
    for (const auto& overlap : overlaps)
        ADD_FAILURE() << cTextOverlapCheck::Describe(overlap).CStr();
    host.objectives = nullptr;
}
