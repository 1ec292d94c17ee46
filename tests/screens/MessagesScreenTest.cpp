// The messages screen on the demo's own layouts: radio messages stack under one another and slide
// up as one expires, their display time follows the text shown (the reading time), the dialogue's
// timed lines show in their speakers' colours, a step without lines waits its reading time and
// its hold, and the caption tells the sequence its times. The radio bank follows the reporter, an
// ambient part only plays near the camera, and a voiced entry lasts while its voices speak.
#include "screens/Messages.h"
#include "screens/ScreenHelpers.h"

#include "support/TestPaths.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "mission/DialogManager.h"
#include "mission/MessageManager.h"
#include "mission/RadioMessage.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/Narrow.h"
#include "support/ScriptFolder.h"
#include "support/ScriptText.h"
#include "support/ScriptedRenderer.h"
#include "support/SoundFixture.h"
#include "world/Globals.h"
#include "world/entity/Entity.h"
#include "world/update/WorldClock.h"

#include "mission/CaptionSequence.h"
#include "units/buildings/CommandBuildingScreenHook.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kGlobals = "DialogFadeTime = 0.5\nTempCharWait = 0.05\nTempWaitBase = 2\n"
                                 "DialogDefaultPauseTime = 0.5\n"
                                 "DialogColors = { [3] = {255, 0, 0, 255} }\n";

// The three layouts with the font "Main" of glyphs 12 reference pixels wide.
class MessagesScreenTest : public ::testing::Test {
protected:
    struct cTestWindow : cWin32Window {
        using cWindowBase::ApplySize;
    };
    MessagesScreenTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "GUI_blackout", "GUI_subtitle", "GUI_narrative"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write(MDialogManager::kGlobalsFile, kGlobals);
        GetGuiManager()->Init();
        GetGlobals()->warningScrollActual = 0.01f;
        texts.SetEntry("demo.long", std::u16string(80, u'x'));
        texts.SetEntry("demo.short", u"a");
        texts.SetEntry("demo.forty", u"forty characters of text in one caption.");
        texts.SetEntry("demo.l1", u"first");
        SetWorldTime(0.0f);
    }
    ~MessagesScreenTest() override {
        screen.reset();
        DestroyGuiManager();
        SetWorldTime(0.0f);
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }
    GIMessages& Screen() {
        screen = std::make_unique<GIMessages>();
        screen->Create();
        screen->Show();
        return *screen;
    }
    RadioMessage& Message(const char* id, const char* text) {
        RadioMessage& message = *messages.FindMessage(cString(id));
        message.text = cString(text);
        message.lines.clear();
        return message;
    }
    static std::vector<float> StackY(const GIMessages& s) {
        std::vector<float> y;
        for (const auto& record : s.Records())
            y.push_back(record->widget ? record->widget->GetPosition().y : -1.0f);
        return y;
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cTestWindow window;
    cLocText texts;
    MMessageManager messages;
    std::unique_ptr<GIMessages> screen;
};

} // namespace

TEST_F(MessagesScreenTest, EntriesStackUnderOneAnotherAndSlideUpByTheScrollStepWhenOneExpires) {
    GIMessages& s = Screen();
    Message("m_long", "demo.long");
    Message("m_short", "demo.short");
    for (const char* id : {"m_long", "m_short", "m_long"})
        s.AddMessage({{cString(id), 3}}, nullptr, nullptr);
    ASSERT_EQ(s.Records().size(), 3u);
    // The template is 0.04 high; the display time is the reading time of the text shown.
    EXPECT_EQ(StackY(s), (std::vector<float>{0.0f, 0.04f, 0.08f}));
    EXPECT_FLOAT_EQ(s.Records().front()->displayTime, 80 * 0.05f + 2.0f);
    EXPECT_FLOAT_EQ((*std::next(s.Records().begin()))->displayTime, 1 * 0.05f + 2.0f);
    EXPECT_FLOAT_EQ(s.Records().front()->fadeTime, 0.5f);
    EXPECT_TRUE(s.PaneShown());
    EXPECT_EQ(Narrow(static_cast<const cGuiText*>(s.Pane().textElement)->GetWideText()), std::string(80, 'x'));

    // No entry moves while none expires; the short one goes after its 2.05 s and 0.5 s of fade.
    int32_t frames = 0;
    while (s.Records().size() == 3u && frames < 40) {
        s.Update(0.25f);
        ++frames;
        if (s.Records().size() == 3u) {
            EXPECT_EQ(StackY(s), (std::vector<float>{0.0f, 0.04f, 0.08f})) << frames;
        }
    }
    EXPECT_EQ(frames, 11);
    // The third slides by 0.01 a frame until it touches the first.
    for (float expected : {0.07f, 0.06f, 0.05f, 0.04f, 0.04f}) {
        ASSERT_EQ(s.Records().size(), 2u);
        EXPECT_NEAR(StackY(s).back(), expected, 1e-5f);
        s.Update(0.25f);
    }
    EXPECT_FLOAT_EQ(StackY(s).front(), 0.0f);
    s.ClearMessages();
    EXPECT_TRUE(s.Records().empty());
}

TEST_F(MessagesScreenTest, WithSubtitlesOffAnEntryIsTimedByTheBaseAloneAndThePaneStaysHidden) {
    GIMessages& s = Screen();
    s.subtitlesOn = false;
    Message("m_long", "demo.long");
    Message("m_short", "demo.short");
    s.AddMessage({{cString("m_long"), 3}, {cString("m_short"), 3}, {cString("none"), 3}}, nullptr, nullptr);
    ASSERT_EQ(s.Records().size(), 1u);
    const GMessageRecord& record = *s.Records().front();
    EXPECT_STREQ(record.text.CStr(), "demo.long|demo.short|none");
    EXPECT_NE(record.widget, nullptr);
    EXPECT_FALSE(s.PaneShown());
    EXPECT_FLOAT_EQ(record.displayTime, 2.0f);
}

TEST_F(MessagesScreenTest, TimedLinesShowInTheirSpeakersColourAndAStepEndsAfterItsLastLineAndHold) {
    GIMessages& s = Screen();
    MDialogManager dialogs;
    dialogs.LoadGlobals();
    RadioMessage& step = Message("two", "demo.two");
    step.lines = {{cString("3^demo.l1"), cString(), 0.0f, 2.0f, false},
                  {cString("^demo.l2"), cString(), 2.5f, 4.0f, false}};
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_TRUE(RunScriptText(context, "t = { sequence = { {message = 'two'} } }"));
    dialogs.Start(cString("d"), context.Globals().Field("t"), 0.0f);
    s.SetDialogManager(&dialogs);

    // The first frame starts the step at world time 0; then frames of 0.05 s, the world's time
    // 0.02 s past each twentieth, and what the pane shows after each.
    SetWorldTime(0.0f);
    s.Update(0.05f);
    const struct {
        float time;
        const char* text;
    } frames[] = {{0.07f, ""}, {0.12f, "demo.l1"},  {1.97f, "demo.l1"},  {2.02f, ""},
                  {2.57f, ""}, {2.62f, "^demo.l2"}, {3.97f, "^demo.l2"}, {4.02f, ""}};
    float now = -0.03f;
    for (const auto& f : frames) {
        while (now < f.time - 1e-3f) {
            now += 0.05f;
            SetWorldTime(now);
            s.Update(0.05f);
        }
        EXPECT_STREQ(s.PaneText().CStr(), f.text) << f.time;
        if (f.time == 0.12f) {
            // Speaker 3's colour (255, 0, 0) on the line, and its picture.
            const cVector4 colour = s.Pane().textElement->GetColor();
            EXPECT_FLOAT_EQ(colour.x, 1.0f);
            EXPECT_FLOAT_EQ(colour.y, 0.0f);
            EXPECT_EQ(s.PaneIconState(), 3);
            EXPECT_TRUE(s.SubtitleRootShown());
        }
    }
    // After its last line (4 s) the step holds for the default pause (0.5 s, ten frames); then the
    // queue ends the dialogue and the subtitle root goes.
    int32_t holdFrames = 0;
    while (dialogs.DialogState() != 0 && holdFrames < 40) {
        EXPECT_TRUE(s.SubtitleRootShown());
        now += 0.05f;
        SetWorldTime(now);
        s.Update(0.05f);
        ++holdFrames;
    }
    EXPECT_NEAR(holdFrames, 10, 1);
    EXPECT_FALSE(s.SubtitleRootShown());
    s.SetDialogManager(nullptr);
}

TEST_F(MessagesScreenTest, AStepWithoutLinesWaitsItsReadingTimeThenItsHoldAndThePaneFadesAway) {
    GIMessages& s = Screen();
    RadioMessage& step = Message("plain", "demo.forty");
    step.voiceState = -1;
    s.StartStep(0, &step, 1.0f);
    EXPECT_FLOAT_EQ(s.StepWait(), 40 * 0.05f + 2.0f);
    EXPECT_TRUE(s.PaneShown());
    // A second pane does not exist: nothing changes.
    s.StartStep(1, &step, 9.0f);
    EXPECT_FLOAT_EQ(s.StepHold(), 1.0f);
    for (int32_t frame = 1; frame <= 8; ++frame) {
        EXPECT_TRUE(s.UpdateSubtitles(0.5f)) << frame;
    }
    // 4 s: the step is over, its hold runs; the pane is cleared one fade time later.
    EXPECT_EQ(s.CurrentPane(), -1);
    EXPECT_TRUE(s.PaneShown());
    EXPECT_FALSE(s.UpdateSubtitles(0.5f));
    EXPECT_FALSE(s.PaneShown());
}

TEST_F(MessagesScreenTest, ACaptionIsSizedToItsTextAndTimedByItsLength) {
    GIMessages& s = Screen();
    const cCaptionDisplay::Times times = s.ShowCaption(cString("demo.forty"));
    EXPECT_TRUE(s.CaptionShown());
    EXPECT_FLOAT_EQ(times.fadeIn, 0.25f);
    EXPECT_FLOAT_EQ(times.hold, 4.0f);
    EXPECT_FLOAT_EQ(times.fadeOut, 0.5f);
    s.HideCaption();
    EXPECT_FALSE(s.CaptionShown());
}

// The caption's box is its text's width and 2/15 more, centred where the text is centred (the
// middle of the screen), for a long text and a short one; it fades with its text.
TEST_F(MessagesScreenTest, ACaptionsBoxIsCentredOnItsTextAndFadesWithIt) {
    GIMessages& s = Screen();
    const cGuiElement* group = FindBelow(GetGuiManager()->FindLayer(cString("GUI_narrative")), "MissionInfoTitle_Group");
    cGuiElement* frame = FindBelow(group, "textbox_obj_FrameBox");
    const auto* text = ClassCast<cGuiText>(FindBelow(group, "textbox_obj_Text"));
    ASSERT_TRUE(frame && text);
    const cVector3 at = text->GetAbsolutePosition();
    const float textMiddle = at.x + 0.5f * text->GetWidth();
    EXPECT_FLOAT_EQ(textMiddle, 0.5f);
    // 40 characters and 1 (the caption's font draws the glyphs of 12 reference pixels a little
    // smaller): the box stays centred on the middle, either side of the text by 1/15.
    for (const char* key : {"demo.forty", "demo.short"}) {
        s.ShowCaption(cString(key));
        const float w = text->GetTextWidth() / 960.0f;
        EXPECT_GT(w, 0.0f) << key;
        EXPECT_NEAR(frame->GetWidth(), w + 2.0f / 15.0f, 1e-5f) << key;
        EXPECT_NEAR(frame->GetAbsolutePosition().x, 0.5f - 0.5f * w - 1.0f / 15.0f, 1e-5f) << key;
    }
    const float opaque = frame->GetColor().w;
    EXPECT_GT(opaque, 0.3f);
    s.SetCaptionAlpha(0.5f);
    EXPECT_FLOAT_EQ(text->GetColor().w, 0.5f);
    EXPECT_FLOAT_EQ(frame->GetColor().w, 0.5f * opaque);
    s.SetCaptionAlpha(0.0f);
    EXPECT_FLOAT_EQ(frame->GetColor().w, 0.0f);
    s.SetCaptionAlpha(1.0f);
    EXPECT_FLOAT_EQ(frame->GetColor().w, opaque);
}

// The subtitle pane's box on the shipped layout: the line's width and 1/16 more, centred on the
// line (the middle of the screen), with the speaker's mark just left of it, not over the line.
TEST_F(MessagesScreenTest, TheSubtitlesBoxIsCentredOnItsLineWithTheSpeakersMarkLeftOfIt) {
    GIMessages& s = Screen();
    const cGuiElement* pane = FindBelow(GetGuiManager()->FindLayer(cString("GUI_subtitle")), "textbox_main_Group");
    const cGuiElement* frame = FindBelow(pane, "textbox_main_FrameBox");
    const cGuiElement* icon = FindBelow(pane, "textbox_main_Icon");
    const auto* text = ClassCast<cGuiText>(FindBelow(pane, "textbox_main_Text"));
    ASSERT_TRUE(frame && icon && text);
    for (const char* key : {"demo.forty", "demo.short"}) {
        s.SetPaneText(cString(key), true);
        const float w = text->GetTextWidth() / 960.0f;
        EXPECT_NEAR(frame->GetWidth(), w + 0.0625f, 1e-5f) << key;
        EXPECT_NEAR(frame->GetCorner().x + 0.5f * frame->GetWidth(), 0.5f, 1e-5f) << key;
        // The line's first glyph stands at 0.5 - w / 2; the mark ends left of it.
        EXPECT_LE(icon->GetCorner().x + icon->GetWidth(), 0.5f - 0.5f * w) << key;
        EXPECT_GE(icon->GetCorner().x + icon->GetWidth(), frame->GetCorner().x - 0.01f) << key;
    }
}

TEST_F(MessagesScreenTest, ACommandBuildingsTitleForThePlayerJoinsTheMissionsCaptions) {
    GIMessages& s = Screen();
    MCaptionSequence captions;
    captions.Enqueue(cString("demo.short"), cString());
    s.SetCaptionSequence(&captions);
    QueueCommandBuildingTitle(cString("globals.cblost_you"));
    QueueCommandBuildingTitle(cString("globals.cbcaptured_you"));
    s.Update(0.02f);
    // After the mission's own, in the order they came, and taken once.
    ASSERT_EQ(captions.Entries().size(), 3u);
    EXPECT_STREQ(captions.Entries()[1].key.CStr(), "globals.cblost_you");
    EXPECT_STREQ(captions.Entries()[2].key.CStr(), "globals.cbcaptured_you");
    s.Update(0.02f);
    EXPECT_EQ(captions.Entries().size(), 3u);
    EXPECT_TRUE(TakeCommandBuildingTitles().empty());
    s.SetCaptionSequence(nullptr);
}

namespace {

struct cReporter : SEntity {
    explicit cReporter(int32_t code) { type = code; }
};

} // namespace

TEST(MessagesSpeaker, TheNumberBeforeTheCaretNamesTheSpeakerWithoutOverflow) {
    const struct {
        const char* line;
        int32_t speaker;
        const char* shown;
    } cases[] = {
        {"3^demo.key", 3, "demo.key"},
        {"^demo.key", -1, "^demo.key"},
        {"demo.key", -1, "demo.key"},
        {"", -1, ""},
        {"x^demo.key", 0, "demo.key"},
        {"99999999999999999999^demo.key", 0, "demo.key"},
        {"12^", 12, ""},
    };
    for (const auto& c : cases) {
        cString shown;
        EXPECT_EQ(GIMessages::SplitSpeaker(cString(c.line), shown), c.speaker) << c.line;
        EXPECT_STREQ(shown.CStr(), c.shown) << c.line;
    }
}

TEST(MessagesRadioBank, TheReportersSideAndKindChooseTheBank) {
    const struct {
        int32_t type;
        int32_t party;
        int32_t localParty;
        int32_t bank;
    } cases[] = {
        {EntityType::kSubmarine, 0, 0, GIMessages::kBankSubmarine},
        {25, 0, 0, GIMessages::kBankLand},
        {26, 0, 0, GIMessages::kBankLand},
        {27, 0, 0, GIMessages::kBankLand},
        {EntityType::kShip, 0, 0, GIMessages::kBankShip},
        {EntityType::kPlane, 0, 0, GIMessages::kBankPlane},
        {EntityType::kShip, 1, 0, GIMessages::kBankEnemy},
        // The local player in the neutral party hears every reporter as his own side.
        {EntityType::kShip, 1, 2, GIMessages::kBankShip},
    };
    for (const auto& c : cases) {
        cReporter reporter(c.type);
        reporter.party = c.party;
        EXPECT_EQ(GIMessages::RadioBankFor(&reporter, c.localParty), c.bank) << c.type << " " << c.party;
    }
    EXPECT_EQ(GIMessages::RadioBankFor(nullptr, 0), -1);
}

namespace {

class MessagesSpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.Write("sound/loop.fsb", SineBank(440, 0.5, 2.0, true));
        f.Write(MDialogManager::kGlobalsFile, kGlobals);
        SetWorldTime(0.0f);
        screen.Create();
    }
    void TearDown() override { SetWorldTime(0.0f); }
    // A message with a voice in slot 1 that lasts 4 s of world time (a loop: its length and the
    // two seconds' grace).
    RadioMessage& Voiced(const char* id) {
        RadioMessage& message = *messages.FindMessage(cString(id));
        message.voiceState = 0;
        message.banks[1] = f.Find("sound/loop.fsb");
        return message;
    }
    // Frames of 0.1 s until the stack is empty; the world time it took.
    float RunUntilEmpty() {
        float now = 0.0f;
        while (!screen.Records().empty() && now < 20.0f) {
            now += 0.1f;
            SetWorldTime(now);
            screen.Update(0.1f);
        }
        return now;
    }

    cSoundFixture f;
    MMessageManager messages;
    GIMessages screen;
};

} // namespace

TEST_F(MessagesSpeechTest, AnEntryLastsWhileItsVoicesSpeak) {
    const struct {
        std::vector<const char*> voiced;
        float lasts;
    } cases[] = {
        // Three parts, only the second voiced: its voice (4 s) outlasts the 2.3 s of reading.
        // Without the layouts an entry has no widget: it goes as soon as reading and speech end (a
        // voice's end is seen in the frame after it).
        {{"", "v1", ""}, 4.1f},
        // Every part voiced: the two voices follow one another on the one channel.
        {{"v1", "v2"}, 8.2f},
    };
    for (const auto& c : cases) {
        std::vector<WarningPart> parts;
        for (const char* id : c.voiced) {
            if (*id) Voiced(id);
            parts.push_back({cString(*id ? id : "x"), 1});
        }
        SetWorldTime(0.0f);
        screen.AddMessage(parts, nullptr, nullptr);
        ASSERT_EQ(screen.Records().size(), 1u);
        EXPECT_EQ(screen.Records().front()->speechChannel, 0);
        EXPECT_FALSE(screen.CanShowMessage(parts)) << "the channel speaks";
        EXPECT_NEAR(RunUntilEmpty(), c.lasts, 0.05f) << c.voiced.size();
        EXPECT_TRUE(screen.CanShowMessage(parts));
    }
}

TEST_F(MessagesSpeechTest, AnAmbientPartPlaysOnlyWithinItsVolumeOfAQuarter) {
    Voiced("amb");
    for (const auto& [distance, shown] : {std::pair{1600.0f, false}, std::pair{1400.0f, true}}) {
        SEntity source;
        cMatrix4 at = cMatrix4::Identity();
        at.SetTranslation({distance, 0.0f, 0.0f});
        source.SetWorldMatrix(at);
        screen.ClearMessages();
        screen.AddAmbientMessage({cString("amb"), 1}, &source);
        EXPECT_EQ(screen.Records().size(), shown ? 1u : 0u) << distance;
    }
    screen.ClearMessages();
}
