#include "gui/elements/GuiListbox.h"

#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiHighlight.h"
#include "gui/text/GuiText.h"
#include "media/GuiSoundPlayer.h"
#include "media/InputDeviceManager.h"
#include "screens/GuiSoundHooks.h"
#include "support/FakeInputDevice.h"

#include "GuiKindFixture.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Writes every listener call as a line: "changed A", "activated B", "limit 0 1", "second C".
struct cRecorder : cGuiListboxListener {
    static std::string Name(const cGuiElement* item) { return item ? item->GetName().CStr() : "none"; }
    void OnItemActivated(cGuiElement* item, cGuiListbox*) override { calls.push_back("activated " + Name(item)); }
    void OnHighlightChanged(cGuiElement* item, cGuiListbox*) override { calls.push_back("changed " + Name(item)); }
    void OnScrollLimit(bool top, bool bottom, cGuiListbox*) override {
        calls.push_back(std::string("limit ") + (top ? "1" : "0") + (bottom ? " 1" : " 0"));
    }
    void OnItemSecondAction(cGuiElement* item, cGuiListbox*) override { calls.push_back("second " + Name(item)); }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};

class GuiListboxTest : public cGuiKindTest {
protected:
    GuiListboxTest() {
        texts.SetEntry("globals.live", u"L");
        layer = Load("listbox");
        cGuiListbox::SetFeedbackCallback([this](bool moved, bool accepted) {
            feedback.push_back(std::string(moved ? "moved" : "") + (accepted ? "accepted" : ""));
        });
    }
    ~GuiListboxTest() override {
        cGuiListbox::SetFeedbackCallback(nullptr);
        cGuiListbox::SetNavigationQuery(nullptr);
        cGuiListbox::SetAcceptQuery(nullptr);
    }
    cGuiListbox* List(const char* name) {
        auto* list = Find<cGuiListbox>(layer, name);
        EXPECT_NE(list, nullptr) << name;
        list->SetListener(&recorder);
        return list;
    }
    static std::vector<std::string> Names(const cGuiListbox& list) {
        std::vector<std::string> out;
        for (const cGuiElement* item : list.GetItemList())
            out.push_back(item->GetName().CStr());
        return out;
    }
    static std::string Highlighted(const cGuiListbox& list) { return cRecorder::Name(list.GetSelectedItem()); }

    cGuiLayer* layer = nullptr;
    cRecorder recorder;
    std::vector<std::string> feedback;
};

} // namespace

TEST_F(GuiListboxTest, LayoutPlacesListedItemsAndHighlightsTheFirst) {
    cGuiListbox* menu = List("Menu_Listbox");
    // The name without a child is skipped; the others keep the list's order.
    EXPECT_EQ(Names(*menu), (std::vector<std::string>{"A_Text", "B_Text", "C_Text"}));
    EXPECT_EQ(menu->GetSelectedIndex(), 0);
    const float menuY[] = {0.0f, 0.06f, 0.12f}; // height 0.05 + LineDistance 0.01
    const float centredY[] = {-0.09f, -0.03f, 0.03f}; // starting half of the 0.18 sum above the origin
    cGuiListbox* centred = List("Centred_Listbox");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(menu->GetItem(i)->GetPosition().y, menuY[i]) << i;
        EXPECT_FLOAT_EQ(menu->GetItem(i)->GetPosition().x, 0.0f) << i;
        EXPECT_NEAR(centred->GetItem(i)->GetPosition().y, centredY[i], 1e-6f) << i;
    }
    EXPECT_FLOAT_EQ(menu->GetHeightPlus(), 0.004f);
    EXPECT_EQ(centred->GetNewHighlightIndex(), 7);
    // No frame exists for index 7: updating places nothing and does not fail.
    centred->SetSelected(true);
    centred->Update(0.05f);
    EXPECT_EQ(Highlighted(*centred), "A_Text");
}

TEST_F(GuiListboxTest, HighlightFrameFitsTheTextOfTheItem) {
    cGuiListbox* menu = List("Menu_Listbox");
    menu->SetSelected(true);
    menu->Update(0.05f);
    cGuiFrameBox* frame = GetGuiManager()->GetHighlightFrame(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    // "Alpha": 5 glyphs of 12 reference pixels, plus the 0.02 margin; one line of 36 pixels high
    // less 0.006, plus HeightPlus 0.004.
    EXPECT_NEAR(frame->GetWidth(), 60.0f / 960.0f + 0.02f, 1e-6f);
    EXPECT_NEAR(frame->GetHeight(), 36.0f / 720.0f - 0.006f + 0.004f, 1e-6f);
    // Half the margin left of the text, 0.002 up.
    const cVector3 at = frame->GetAbsolutePosition();
    EXPECT_NEAR(at.x, 0.2f - 0.01f, 1e-6f);
    EXPECT_NEAR(at.y, 0.3f - 0.002f, 1e-6f);
    EXPECT_NEAR(menu->lastHighlightPos[1], 0.3f, 1e-6f);
    // Hiding the list box hides its frame; with nothing highlighted the frame is hidden too.
    menu->SetVisible(false);
    EXPECT_FALSE(frame->IsShown());
    menu->SetVisible(true);
    menu->PlaceHighlight(nullptr);
    EXPECT_FALSE(frame->IsShown());
}

TEST_F(GuiListboxTest, InsertingHighlightsOnlyAFirstEnabledItem) {
    auto* list = static_cast<cGuiListbox*>(CreateGuiElementWithNode(kGuiListbox, "Empty_Listbox", nullptr));
    layer->AddChild(list);
    list->SetListener(&recorder);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    list->SetSelected(true);
    list->Update(0.05f);
    EXPECT_FALSE(GetGuiManager()->GetHighlightFrame(1)->IsShown());
    list->InsertItem(nullptr); // nothing to insert
    EXPECT_TRUE(list->GetItemList().empty());

    cGuiElement* off = CreateGuiElementWithNode(kGuiText, "Off_Text", nullptr);
    off->SetDisabled(true);
    list->InsertItem(off);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    list->RemoveItem(off);
    cGuiElement* x = CreateGuiElementWithNode(kGuiText, "X_Text", nullptr);
    cGuiElement* y = CreateGuiElementWithNode(kGuiText, "Y_Text", nullptr);
    cGuiElement* w = CreateGuiElementWithNode(kGuiText, "W_Text", nullptr);
    list->InsertItemWithId(x, 40);
    list->InsertItemWithId(y, 41);
    list->InsertItemWithId(w, 39, x); // before X
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"W_Text", "X_Text", "Y_Text"}));
    EXPECT_EQ(Highlighted(*list), "X_Text");
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"changed X_Text"});
    list->SelectId(41);
    EXPECT_EQ(list->GetSelectedIndex(), 2);
    EXPECT_EQ(list->GetSelectedId(), 41);
    list->SelectId(7);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    list->SelectIndex(1);
    list->SelectIndex(1); // the same item: no second report
    list->SelectIndexSilently(0);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"changed Y_Text", "changed none", "changed X_Text"}));
    list->RemoveAllItems();
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    EXPECT_FALSE(x->IsShown());
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(GuiListboxTest, MovesStopWrapOrSkipDisabledItems) {
    cGuiListbox* menu = List("Menu_Listbox");
    menu->GetItem(1)->SetDisabled(true);
    struct {
        const char* name;
        int32_t from;
        bool scrolled;
        bool down;
        int32_t to;
    } const cases[] = {
        {"simple down into disabled B stays", 0, false, true, 0},
        {"scroll-aware down passes B", 0, true, true, 2},
        // From none the step starts at the first item, so it never lands on it: past B to C.
        {"scroll-aware down from none skips the first", -1, true, true, 2},
        {"simple down at the end stays", 2, false, true, 2},
        {"scroll-aware down at the end wraps", 2, true, true, 0},
        {"scroll-aware up at the start wraps", 0, true, false, 2},
        {"scroll-aware up passes B", 2, true, false, 0},
        {"simple up at the start stays", 0, false, false, 0},
    };
    for (const auto& c : cases) {
        menu->SelectIndex(c.from);
        if (c.scrolled)
            menu->MoveHighlightScrolled(c.down);
        else
            menu->MoveHighlight(c.down);
        EXPECT_EQ(menu->GetSelectedIndex(), c.to) << c.name;
    }
    // Every item disabled: the highlight goes.
    menu->GetItem(0)->SetDisabled(true);
    menu->GetItem(2)->SetDisabled(true);
    menu->MoveHighlightScrolled(true);
    EXPECT_EQ(menu->GetSelectedIndex(), -1);
}

TEST_F(GuiListboxTest, ScrolledWindowFollowsTheHighlight) {
    cGuiListbox* list = List("Long_Listbox");
    list->EnableScrolling(4);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"I0_Text", "I1_Text", "I2_Text", "I3_Text"}));
    EXPECT_FALSE(list->GetItem(0)->IsDisabled());
    list->SelectIndex(3);
    recorder.Take();
    list->MoveHighlightScrolled(true);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"I1_Text", "I2_Text", "I3_Text", "I4_Text"}));
    EXPECT_EQ(Highlighted(*list), "I4_Text");
    EXPECT_EQ(list->GetScrollCounter(), 1);
    EXPECT_FALSE(Find<cGuiElement>(list, "I0_Text")->IsShown());

    list->SelectIndexScrolled(9, false);
    EXPECT_EQ(list->GetFirstVisible(), 6);
    EXPECT_EQ(Highlighted(*list), "I9_Text");
    recorder.Take();
    list->MoveHighlightScrolled(true);
    EXPECT_EQ(Highlighted(*list), "I9_Text");
    // The limit, then the report that scroll mode always makes.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"limit 0 1", "changed I9_Text"}));

    list->SelectIndexScrolled(0, false);
    recorder.Take();
    list->MoveHighlightScrolled(false);
    EXPECT_EQ(Highlighted(*list), "I0_Text");
    EXPECT_EQ(recorder.Take().front(), "limit 1 0");
    EXPECT_TRUE(list->GetPrevArrow()->IsShown());
    EXPECT_TRUE(list->GetNextArrow()->IsShown());
}

TEST_F(GuiListboxTest, CentredScrollShowsTheIndexInTheMiddleRow) {
    cGuiListbox* list = List("Long_Listbox");
    list->EnableScrolling(5);
    list->SelectIndexScrolled(6, true);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"I4_Text", "I5_Text", "I6_Text", "I7_Text", "I8_Text"}));
    EXPECT_EQ(Highlighted(*list), "I6_Text");
    list->SelectIndexScrolled(1, true); // above the middle row: the window starts at the top
    EXPECT_EQ(list->GetFirstVisible(), 0);
    EXPECT_EQ(Highlighted(*list), "I1_Text");
}

TEST_F(GuiListboxTest, ArrowClicksRepeatNoFasterThanATenthOfASecond) {
    cGuiListbox* list = List("Long_Listbox");
    list->EnableScrolling(4);
    list->SetSelected(true);
    cGuiManager* gui = GetGuiManager();
    sGuiMouseInput mouse;
    mouse.present = true;
    mouse.leftDown = true;
    mouse.activity = true;
    gui->SetMouseInput(mouse);
    gui->MouseState().hit = list->GetNextArrow();
    list->Activate();
    list->Activate();
    EXPECT_EQ(list->GetSelectedIndex(), 1) << "the second click within 0.1 s does nothing";
    list->Update(0.05f);
    list->Activate();
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    list->Update(0.06f);
    list->Activate();
    EXPECT_EQ(list->GetSelectedIndex(), 2);
    gui->MouseState().hit = list->GetPrevArrow();
    list->Update(0.11f);
    list->Activate();
    EXPECT_EQ(list->GetSelectedIndex(), 1);
}

TEST_F(GuiListboxTest, ClicksAndKeysActivateTheHighlightedItem) {
    cGuiListbox* menu = List("Menu_Listbox");
    menu->SetSelected(true);
    recorder.Take();
    feedback.clear();
    cGuiManager* gui = GetGuiManager();
    bool accept = true;
    cGuiListbox::SetAcceptQuery([&accept] { return accept; });
    gui->MouseState().hit = Find<cGuiElement>(menu, "C_Text");
    menu->Activate();
    EXPECT_EQ(Highlighted(*menu), "C_Text");
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"changed C_Text", "activated C_Text"}));
    EXPECT_EQ(feedback, (std::vector<std::string>{"moved", "accepted"}));
    accept = false;
    menu->secondAction = true;
    sGuiMouseInput mouse;
    mouse.present = true;
    mouse.rightDown = true;
    gui->SetMouseInput(mouse);
    menu->Activate();
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"second C_Text"});

    // Keys: up moves through the navigation query; accept needs a key of the keyboard down.
    bool up = true;
    bool keyAccept = false;
    cGuiListbox::SetNavigationQuery([&](bool& u, bool& d, bool& a) {
        u = up;
        d = false;
        a = keyAccept;
    });
    menu->Update(0.05f);
    EXPECT_EQ(Highlighted(*menu), "B_Text");
    up = false;
    keyAccept = true;
    menu->Update(0.05f);
    EXPECT_TRUE(recorder.Take() == std::vector<std::string>{"changed B_Text"}) << "no key down, no activation";
    auto* devices = new cInputDeviceManager();
    auto* keyboard = new cFakeInputDevice(cInputDevice::kKeyboard);
    keyboard->values[28] = 1.0f;
    ASSERT_TRUE(devices->AddDevice(0, keyboard));
    menu->Update(0.05f);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"activated B_Text"});
    // A disabled list box hears nothing.
    menu->SetDisabled(true);
    menu->Update(0.05f);
    EXPECT_TRUE(recorder.Take().empty());
}

// The game's hook: a highlight move raises the select sound, an accept the start sound.
TEST_F(GuiListboxTest, MovesAndAcceptsRaiseTheInterfaceSounds) {
    InstallGuiSoundCallbacks();
    cGuiSoundPlayer* player = GetGuiSoundPlayer();
    cGuiListbox* menu = List("Menu_Listbox");
    menu->SetSelected(true);
    player->request.fill(false);
    menu->SelectIndex(2);
    EXPECT_EQ(player->request, (std::array<bool, 6>{false, true, false, false, false, false})) << "a move";
    player->request.fill(false);
    cGuiListbox::SetAcceptQuery([] { return true; });
    GetGuiManager()->MouseState().hit = menu->GetSelectedItem();
    menu->Activate();
    EXPECT_EQ(player->request, (std::array<bool, 6>{false, false, true, false, false, false})) << "an accept";
    DestroyGuiSoundPlayer();
    menu->SelectIndex(0);
    EXPECT_EQ(cGuiSoundPlayer::Instance(), nullptr) << "a report after the player is gone makes none";
}

TEST_F(GuiListboxTest, ItemStatesColourTextsButLeaveTheLiveMarkerWhite) {
    cGuiListbox* rows = List("Rows_Listbox");
    rows->SetSelected(true);
    rows->GetItem(1)->SetDisabled(false);
    rows->Update(0.05f);
    auto colour = [&](int item, const char* text) {
        return Find<cGuiText>(rows->GetItem(item), text)->GetColor();
    };
    const cVector4 normal = colour(1, "Name_Text");
    EXPECT_FLOAT_EQ(normal.x, 0.7f);
    rows->GetItem(1)->SetDisabled(true);
    rows->Update(0.05f);
    EXPECT_FLOAT_EQ(colour(1, "Name_Text").w, 0.5f);
    for (int item = 0; item < 2; ++item) {
        const cVector4 live = colour(item, "Live_Text");
        EXPECT_FLOAT_EQ(live.x, 1.0f) << item;
        EXPECT_FLOAT_EQ(live.y, 1.0f) << item;
        EXPECT_FLOAT_EQ(live.w, 1.0f) << item;
    }
    // Deselected with AutoControl: the highlighted item shows focus, the rest disabled.
    rows->GetItem(1)->SetDisabled(false);
    rows->SetSelected(false);
    ASSERT_EQ(rows->GetSelectedIndex(), 0);
    // Focus is white raised by 72/255, unclamped; alpha stays.
    const cVector4 focus = colour(0, "Name_Text");
    EXPECT_FLOAT_EQ(focus.x, 1.0f + 72.0f / 255.0f);
    EXPECT_FLOAT_EQ(focus.z, 1.0f + 72.0f / 255.0f);
    EXPECT_FLOAT_EQ(focus.w, 1.0f);
    EXPECT_FLOAT_EQ(colour(1, "Name_Text").w, 0.5f);
    rows->Clear();
    EXPECT_TRUE(rows->GetItemList().empty());
    EXPECT_EQ(rows->FindChild("One_Group"), nullptr);
}

TEST_F(GuiListboxTest, FittedHighlightFollowsTextAlignment) {
    cGuiText* text = Find<cGuiText>(List("Menu_Listbox"), "A_Text");
    cGuiFrameBox* frame = GetGuiManager()->GetHighlightFrame(1);
    const float margin[2] = {0.02f, 0.0f};
    const float textWidth = 60.0f / 960.0f;
    text->SetSize(0.3f, 0.08f); // taller than its line of 0.05
    struct {
        const char* name;
        int32_t align;
        int32_t vertical;
        float width;
        float sizeX, offsetX, offsetY;
    } const cases[] = {
        {"left", cGuiText::kLeft, cGuiText::kTop, 0.0f, textWidth + 0.02f, -0.01f, 0.0f},
        {"right", cGuiText::kRight, cGuiText::kTop, 0.0f, textWidth + 0.02f, -0.01f + 0.3f - textWidth, 0.0f},
        {"centre bottom", cGuiText::kCenter, cGuiText::kBottom, 0.0f, textWidth + 0.02f,
         -0.01f + (0.3f - textWidth) / 2.0f, 0.03f},
        {"right middle", cGuiText::kRight, cGuiText::kMiddle, 0.0f, textWidth + 0.02f, -0.01f + 0.3f - textWidth,
         0.015f},
        {"fixed width", cGuiText::kLeft, cGuiText::kTop, 0.5f, 0.5f, -0.01f, 0.0f},
    };
    for (const auto& c : cases) {
        text->align = c.align;
        text->verticalAlign = c.vertical;
        float size[2];
        float offset[2];
        GuiComputeHighlightRect(*text, margin, c.width, size, offset);
        EXPECT_NEAR(size[0], c.sizeX, 1e-6f) << c.name;
        EXPECT_NEAR(size[1], 0.05f, 1e-6f) << c.name;
        EXPECT_NEAR(offset[0], c.offsetX, 1e-6f) << c.name;
        EXPECT_NEAR(offset[1], c.offsetY, 1e-6f) << c.name;
    }
    // A box 0.2 x 0.05 that is not a text: the margin on its width, half of it to the left; the
    // frame's centre pivot is allowed for, and the frame lies one unit deeper.
    cGuiElement* box = Find<cGuiElement>(layer, "Menu_Listbox");
    box->SetSize(0.2f, 0.05f);
    cGuiFrameBox* circle = GetGuiManager()->GetHighlightFrame(2);
    GuiFitHighlight(*box, *circle, 0.0f);
    EXPECT_NEAR(circle->GetWidth(), 0.22f, 1e-6f);
    EXPECT_NEAR(circle->GetHeight(), 0.05f, 1e-6f);
    const cVector3 at = circle->GetAbsolutePosition();
    EXPECT_NEAR(at.x, 0.2f - 0.01f + 0.11f, 1e-6f);
    EXPECT_NEAR(at.y, 0.3f + 0.025f, 1e-6f);
    EXPECT_NEAR(at.z, box->GetAbsolutePosition().z + 1.0f, 1e-6f);
    GuiFitHighlight(*text, *frame, 0.5f);
    EXPECT_NEAR(frame->GetWidth(), 0.5f, 1e-6f);

    // A menu's bar of its own height (0.09, placed by its centre) with the text's line (0.05) in its
    // middle: 0.02 above and below the line, wherever the alignment puts the line in the box.
    circle->SetSize(0.2f, 0.09f);
    const struct {
        int32_t vertical;
        float lineTop;
    } bars[] = {{cGuiText::kTop, 0.0f}, {cGuiText::kMiddle, 0.015f}, {cGuiText::kBottom, 0.03f}};
    for (const auto& b : bars) {
        text->verticalAlign = b.vertical;
        GuiCentreBarOnText(*text, *circle);
        const float textTop = text->GetPosition().y - 0.08f * text->GetPivotY();
        EXPECT_NEAR(circle->GetPosition().y - 0.045f, textTop + b.lineTop - 0.02f, 1e-6f) << b.vertical;
    }
}
