#include "mission/CaptionSequence.h"

#include "mission/CaptionDisplay.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "script/ScriptValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A screen with fixed times that records what the sequence hands it.
class RecordingDisplay : public cCaptionDisplay {
public:
    Times ShowCaption(const cString& text) override {
        shown.emplace_back(text.CStr());
        return times;
    }
    void SetCaptionAlpha(float alpha) override { alphas.push_back(alpha); }
    void HideCaption() override { ++hidden; }
    void ShowCountdownLine(const cString&) override {}
    void HideCountdownLine() override {}
    void ShowCountdownTime(float share, float left) override {
        lastShare = share;
        lastLeft = left;
    }
    void HideCountdownTime() override { ++countdownHidden; }

    Times times{1.0f, 2.0f, 1.0f};
    std::vector<std::string> shown;
    std::vector<float> alphas;
    int hidden = 0;
    float lastShare = -1.0f;
    float lastLeft = -1.0f;
    int countdownHidden = 0;
};

struct Call {
    std::string function;
    int32_t arguments = 0;
    float first = 0.0f;
};

class CaptionSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        captions.SetDisplay(&display);
        captions.SetCaller([this](const cString& function, const cScriptValueArray* arguments) {
            Call call{function.CStr(), arguments ? arguments->Count() : 0, 0.0f};
            if (arguments && arguments->Count() > 0) call.first = (*arguments)[0].Number();
            calls.push_back(call);
        });
        captions.SetSkipTest([this] { return skip; });
    }

    static cScriptValueArray Numbers(std::initializer_list<float> values) {
        cScriptValueArray array;
        for (float v : values)
            array.Add(cScriptArg::FromNumber(v));
        return array;
    }

    MCaptionSequence captions;
    RecordingDisplay display;
    std::vector<Call> calls;
    bool skip = false;
};

} // namespace

// A notice raised again while it is the latest entry is shown once; the same notice after another
// one is shown again.
TEST(CaptionSequenceAdd, DropsOnlyARepeatOfTheMostRecentEntry) {
    MCaptionSequence captions;
    const struct {
        const char* key;
        const char* second;
        size_t countAfter;
    } cases[] = {
        {"ingame.multi_highlatency", "", 1},  {"ingame.multi_highlatency", "", 1},
        {"ingame.multi_highlatency", "x", 2}, {"other", "x", 3},
        {"ingame.multi_highlatency", "", 4},
    };
    for (const auto& c : cases) {
        captions.Add(cString(c.key), cString(c.second), nullptr);
        EXPECT_EQ(captions.Entries().size(), c.countAfter) << c.key << "/" << c.second;
    }
    // With nothing waiting, the entry on screen is the most recent one.
    captions.SetSkipTest([] { return false; });
    captions.Clear();
    captions.Add(cString("notice"), cString(), nullptr);
    captions.Update(0.1f, 0.0f);
    captions.Add(cString("notice"), cString(), nullptr);
    EXPECT_EQ(captions.Entries().size(), 0u);
    captions.Add(cString("other"), cString(), nullptr);
    EXPECT_EQ(captions.Entries().size(), 1u);
}

// The queue operations: urgent goes first unless the front is the same (no case), override keeps
// the entry on screen, clear drops it without its callback; the size counts the one on screen.
TEST_F(CaptionSequenceTest, QueueOperationsAndSize) {
    EXPECT_EQ(captions.Count(), 0);
    captions.Enqueue(cString("a"), cString("cbA"));
    captions.Update(0.1f, 0.0f);
    ASSERT_EQ(display.shown, std::vector<std::string>{"a"});
    EXPECT_EQ(captions.Count(), 1);

    // The entry on screen has the same text: urgent still queues it.
    captions.EnqueueUrgent(cString("a"), cString("cbA"));
    EXPECT_EQ(captions.Count(), 2);
    captions.Enqueue(cString("b"), cString());
    captions.EnqueueUrgent(cString("c"), cString("cb"));
    captions.EnqueueUrgent(cString("C"), cString("CB"));
    ASSERT_EQ(captions.Entries().size(), 3u);
    EXPECT_STREQ(captions.Entries()[0].key.CStr(), "c");
    EXPECT_STREQ(captions.Entries()[1].key.CStr(), "a");
    EXPECT_STREQ(captions.Entries()[2].key.CStr(), "b");
    // Another callback is another entry.
    captions.EnqueueUrgent(cString("c"), cString("other"));
    EXPECT_EQ(captions.Entries().size(), 4u);

    captions.Override(cString("d"), cString("cbD"));
    ASSERT_EQ(captions.Entries().size(), 1u);
    EXPECT_STREQ(captions.Entries()[0].key.CStr(), "d");
    EXPECT_TRUE(captions.Shown().showing);
    EXPECT_STREQ(captions.Shown().text.CStr(), "a");
    EXPECT_EQ(captions.Count(), 2);

    captions.Clear();
    EXPECT_EQ(captions.Count(), 0);
    EXPECT_EQ(display.hidden, 1);
    for (int i = 0; i < 100; ++i)
        captions.Update(0.1f, 0.0f);
    EXPECT_TRUE(calls.empty());
}

// Fade in over 1 s, hold 2 s, fade out over 1 s in steps of 0.5 s: the callback runs with the
// arguments in the frame the fade-out reaches 0, and the size is 1 while it fades out.
TEST_F(CaptionSequenceTest, FadesHoldsAndCallsBackWithItsArguments) {
    const cScriptValueArray arguments = Numbers({7.0f, 8.0f});
    captions.Enqueue(cString("title"), cString("onEnd"), &arguments);
    const std::vector<float> alphas = {0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f};
    for (size_t frame = 0; frame < alphas.size(); ++frame) {
        EXPECT_TRUE(calls.empty()) << frame;
        captions.Update(0.5f, 0.0f);
        ASSERT_EQ(display.alphas.size(), frame + 1);
        EXPECT_FLOAT_EQ(display.alphas.back(), alphas[frame]) << frame;
        if (frame == 6) {
            EXPECT_EQ(captions.Shown().state, MCaptionSequence::kFadeOut);
            EXPECT_EQ(captions.Count(), 1);
        }
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "onEnd");
    EXPECT_EQ(calls[0].arguments, 2);
    EXPECT_EQ(calls[0].first, 7.0f);
    EXPECT_EQ(captions.Count(), 0);
    EXPECT_EQ(display.hidden, 1);
}

// The fade out takes its own length: 2 s out falls by a quarter a half second, not by a half.
TEST_F(CaptionSequenceTest, TheFadeOutTakesItsOwnLength) {
    display.times = {0.5f, 0.5f, 2.0f};
    captions.Enqueue(cString("slow"), cString());
    const std::vector<float> alphas = {1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (size_t frame = 0; frame < alphas.size(); ++frame) {
        captions.Update(0.5f, 0.0f);
        EXPECT_FLOAT_EQ(display.alphas.back(), alphas[frame]) << frame;
    }
    EXPECT_EQ(display.hidden, 1);
}

// Without a screen the entry takes the dialogue globals' times: 0.15 s in, 1.5 s + 0.06 s a
// character, 0.3 s out.
TEST(CaptionSequenceTiming, WithoutAScreenTheDefaultTimesApply) {
    MCaptionSequence captions;
    captions.SetCaller([](const cString&, const cScriptValueArray*) {});
    captions.SetSkipTest([] { return false; });
    captions.Enqueue(cString("0123456789"), cString());
    captions.Update(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(captions.Shown().fadeIn, 0.15f);
    EXPECT_FLOAT_EQ(captions.Shown().hold, 2.1f);
    EXPECT_FLOAT_EQ(captions.Shown().fadeOut, 0.3f);
}

// A "*" entry stays until skipped; the skip ends any entry at once and calls its callback.
TEST_F(CaptionSequenceTest, HeldEntryStaysUntilSkipped) {
    captions.Enqueue(cString("held"), cString(MCaptionSequence::kHoldCallback));
    for (int i = 0; i < 200; ++i)
        captions.Update(0.5f, 0.0f);
    EXPECT_TRUE(captions.Shown().showing);
    skip = true;
    captions.Update(0.5f, 0.0f);
    EXPECT_FALSE(captions.Shown().showing);
    EXPECT_TRUE(calls.empty());

    skip = false;
    captions.Enqueue(cString("next"), cString("onNext"));
    captions.Update(0.5f, 0.0f);
    skip = true;
    captions.Update(0.5f, 0.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "onNext");
}

// A countdown started at 10 s for 30 s calls back at 40 s, once; a second one replaces the first,
// and a stop answers the time left without a call.
TEST_F(CaptionSequenceTest, CountdownRunsOutReplacesAndStops) {
    const cScriptValueArray arguments = Numbers({3.0f});
    captions.StartCountdown(cString("label"), 1.0f, 30.0f, cString("first"), &arguments, 10.0f);
    captions.Update(0.05f, 25.0f);
    EXPECT_FLOAT_EQ(display.lastLeft, 15.0f);
    EXPECT_FLOAT_EQ(display.lastShare, 0.5f);
    EXPECT_FLOAT_EQ(captions.CountdownLeft(25.0f), 15.0f);
    captions.Update(0.05f, 39.9f);
    EXPECT_TRUE(calls.empty());
    captions.Update(0.05f, 40.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "first");
    EXPECT_EQ(calls[0].first, 3.0f);
    EXPECT_EQ(display.countdownHidden, 1);
    captions.Update(0.05f, 41.0f);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(captions.CountdownLeft(50.0f), 0.0f);

    calls.clear();
    captions.StartCountdown(cString("a"), 1.0f, 10.0f, cString("replaced"), nullptr, 0.0f);
    captions.StartCountdown(cString("b"), 1.0f, 20.0f, cString("second"), nullptr, 5.0f);
    captions.Update(0.05f, 15.0f);
    captions.Update(0.05f, 25.0f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "second");

    captions.StartCountdown(cString("c"), 1.0f, 20.0f, cString("never"), nullptr, 0.0f);
    EXPECT_FLOAT_EQ(captions.StopCountdown(12.5f), 7.5f);
    EXPECT_FALSE(captions.GetCountdown().active);
    captions.Update(0.05f, 100.0f);
    EXPECT_EQ(calls.size(), 1u);
    // Stopped long after it would have run out: nothing is left.
    captions.StartCountdown(cString("d"), 1.0f, 5.0f, cString(), nullptr, 0.0f);
    EXPECT_EQ(captions.StopCountdown(9.0f), 0.0f);
}

// The saved state comes back; parts that do not fit are left out.
TEST_F(CaptionSequenceTest, SavedStateComesBackAndHostilePartsAreLeftOut) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    captions.Enqueue(cString("shown"), cString("onShown"));
    captions.Update(0.5f, 0.0f);
    captions.Enqueue(cString("w1"), cString("cb1"));
    captions.Enqueue(cString("w2"), cString());
    captions.StartCountdown(cString("l"), 2.0f, 30.0f, cString("onZero"), nullptr, 4.0f);
    ASSERT_EQ(context.DoString("saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("saved"));
        captions.Save(writer);
    }
    MCaptionSequence restored;
    {
        cScriptTableReader reader(context.Globals().Field("saved"));
        restored.Load(reader);
    }
    EXPECT_TRUE(restored.Shown().showing);
    EXPECT_EQ(restored.Shown().state, MCaptionSequence::kFadeIn);
    EXPECT_FLOAT_EQ(restored.Shown().alpha, 0.5f);
    EXPECT_FLOAT_EQ(restored.Shown().fadeIn, 1.0f);
    EXPECT_FLOAT_EQ(restored.Shown().hold, 2.0f);
    EXPECT_FLOAT_EQ(restored.Shown().fadeOut, 1.0f);
    EXPECT_STREQ(restored.Shown().callback.CStr(), "onShown");
    ASSERT_EQ(restored.Entries().size(), 2u);
    EXPECT_STREQ(restored.Entries()[0].key.CStr(), "w1");
    EXPECT_STREQ(restored.Entries()[0].callback.CStr(), "cb1");
    EXPECT_STREQ(restored.Entries()[1].key.CStr(), "w2");
    EXPECT_TRUE(restored.GetCountdown().active);
    EXPECT_FLOAT_EQ(restored.GetCountdown().level, 2.0f);
    EXPECT_FLOAT_EQ(restored.GetCountdown().duration, 30.0f);
    EXPECT_FLOAT_EQ(restored.GetCountdown().startTime, 4.0f);
    EXPECT_STREQ(restored.GetCountdown().callback.CStr(), "onZero");

    // A countdown started with the scene (at 0 s) and a fade of no length are restored.
    ASSERT_EQ(context.DoString("zero = {title = {state = 1, fadeIn = 0, delay = 1, fadeOut = 0, level = 1}, "
                               "status = {level = 1, time = 5, initTime = 0}}"),
              0);
    {
        cScriptTableReader reader(context.Globals().Field("zero"));
        restored.Load(reader);
    }
    EXPECT_TRUE(restored.Shown().showing);
    EXPECT_TRUE(restored.GetCountdown().active);
    EXPECT_FLOAT_EQ(restored.GetCountdown().startTime, 0.0f);

    const char* hostile[] = {
        "bad = {title = {state = 3, fadeIn = 1, delay = 1, fadeOut = 1, level = 0}}",
        "bad = {title = {state = 0, fadeIn = 0/0, delay = 1, fadeOut = 1, level = 0}}",
        "bad = {title = {state = 1, fadeIn = 1, delay = 1, fadeOut = -1, level = 0}}",
        "bad = {title = {state = 1, fadeIn = 1, delay = 1, fadeOut = 1, level = 2}}",
        "bad = {title = {state = 1, fadeIn = 1, delay = 1/0, fadeOut = 1, level = 1}}",
        "bad = {status = {level = 1, time = 1/0, initTime = 0}}",
        "bad = {status = {level = 1, time = 5, initTime = -1}}",
        "bad = {status = {level = 0/0, time = 5, initTime = 0}}",
    };
    for (const char* text : hostile) {
        ASSERT_EQ(context.DoString(text), 0) << text;
        cScriptTableReader reader(context.Globals().Field("bad"));
        restored.Load(reader);
        EXPECT_FALSE(restored.Shown().showing) << text;
        EXPECT_FALSE(restored.GetCountdown().active) << text;
        EXPECT_EQ(restored.Count(), 0) << text;
    }
    // Waiting titles are read up to the first gap.
    ASSERT_EQ(context.DoString("bad = {titleList = {{text = 'x'}, {text = 'y'}, [4] = {text = 'z'}}}"), 0);
    cScriptTableReader reader(context.Globals().Field("bad"));
    restored.Load(reader);
    EXPECT_EQ(restored.Count(), 2);
}
