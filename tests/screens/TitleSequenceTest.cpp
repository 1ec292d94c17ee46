// The title sequence over a display that answers fade-in 0.5 s, hold 1 s and fade-out 1 s: each
// title fades in, holds and fades out in turn, runs its completion once it is hidden, and a skip
// in its fade-in fades it out from the value it has reached.
#include "screens/TitleSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct cFakeCaptions : cCaptionDisplay {
    Times ShowCaption(const cString& text) override {
        shown.push_back(text.CStr());
        return {0.5f, 1.0f, 1.0f};
    }
    void SetCaptionAlpha(float alpha) override { alphas.push_back(alpha); }
    void HideCaption() override { ++hidden; }
    void ShowCountdownLine(const cString&) override {}
    void HideCountdownLine() override {}
    void ShowCountdownTime(float, float) override {}
    void HideCountdownTime() override {}
    std::vector<std::string> shown;
    std::vector<float> alphas;
    int hidden = 0;
};

} // namespace

TEST(TitleSequenceTest, TitlesFadeInHoldAndFadeOutInTurnAndASkipFadesOutFromWhereItStands) {
    GTitleSequence sequence;
    cFakeCaptions captions;
    std::vector<std::string> done;
    sequence.AddTitle(cString("t.first"), cString(), [&] { done.push_back("first"); });
    sequence.AddTitle(cString("t.second"), cString(), [&] { done.push_back("second"); });

    // Quarter-second frames: the start, 0.5 in, 1 held until 1.5 s, then down by a quarter a frame.
    for (int frame = 0; frame < 11; ++frame)
        sequence.Update(0.25f, captions, false);
    const std::vector<float> first = {0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    ASSERT_EQ(captions.alphas.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_FLOAT_EQ(captions.alphas[i], first[i]) << i;
    EXPECT_EQ(captions.hidden, 1);
    EXPECT_EQ(done, std::vector<std::string>{"first"});
    EXPECT_FALSE(sequence.IsShowing());

    // The next title starts on the next frame; skipped at half its fade-in it fades out from 0.5.
    captions.alphas.clear();
    sequence.Update(0.25f, captions, false);
    sequence.Update(0.25f, captions, true);
    sequence.Update(0.25f, captions, false);
    sequence.Update(0.25f, captions, false);
    EXPECT_EQ(captions.shown, (std::vector<std::string>{"t.first", "t.second"}));
    const std::vector<float> second = {0.0f, 0.5f, 0.25f, 0.0f};
    ASSERT_EQ(captions.alphas.size(), second.size());
    for (size_t i = 0; i < second.size(); ++i)
        EXPECT_FLOAT_EQ(captions.alphas[i], second[i]) << i;
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(sequence.Pending(), 0u);
    // Nothing queued: nothing shown.
    sequence.Update(0.25f, captions, false);
    EXPECT_EQ(captions.shown.size(), 2u);
}
