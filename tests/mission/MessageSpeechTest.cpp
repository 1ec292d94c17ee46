// A radio message's voice on the sound system's loopback output: which bank plays, when the voice
// ends, and the other sounds lowered exactly while some voice plays.
#include "mission/MessageSpeech.h"
#include "media/SoundObject.h"
#include "mission/RadioMessage.h"
#include "support/SoundFixture.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

namespace {

class MessageSpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A looping voice never reports its end; the short one does.
        f.Write("sound/loop.fsb", SineBank(440, 0.5, 0.5, true));
        f.Write("sound/short.fsb", SineBank(660, 0.5, 0.1, false));
        message.voiceState = 0;
        message.banks[1] = f.Find("sound/loop.fsb");
        SetWorldTime(10.0f);
    }
    void TearDown() override { SetWorldTime(0.0f); }

    // The duck of a category the speech lowers.
    float EffectsDuck() const { return f.system->categories.Get(f.system->FindCategory(cString("3DEffect")))->duck; }

    cSoundFixture f;
    RadioMessage message;
};

TEST_F(MessageSpeechTest, BankVoiceEndsAfterItsLengthAndTwoSecondsAndGivesTheVolumeBack) {
    cMessageSpeech speech(&message, 1);
    ASSERT_EQ(speech.state, cMessageSpeech::kBankVoice);
    ASSERT_TRUE(speech.voiceSound);
    EXPECT_FLOAT_EQ(EffectsDuck(), 0.5f);
    // Length 0.5 s plus 2 s: at exactly 2.5 s the voice still plays, past it the voice ends.
    SetWorldTime(12.5f);
    EXPECT_EQ(speech.Update(), cMessageSpeech::kBankVoice);
    EXPECT_FLOAT_EQ(EffectsDuck(), 0.5f);
    SetWorldTime(12.6f);
    EXPECT_EQ(speech.Update(), cMessageSpeech::kIdle);
    EXPECT_FALSE(speech.voiceSound);
    EXPECT_FLOAT_EQ(EffectsDuck(), 1.0f);
    EXPECT_EQ(f.system->duckRequests, 0);
}

TEST_F(MessageSpeechTest, AVoiceThatFinishesEndsBeforeTheTimeOut) {
    message.banks[1] = f.Find("sound/short.fsb");
    cMessageSpeech speech(&message, 1);
    ASSERT_EQ(speech.state, cMessageSpeech::kBankVoice);
    for (int32_t frame = 0; frame < 20 && !speech.voiceSound->IsFinished(); ++frame)
        f.Step(0.1f);
    EXPECT_EQ(speech.Update(), cMessageSpeech::kIdle);
    EXPECT_FLOAT_EQ(EffectsDuck(), 1.0f);
}

TEST_F(MessageSpeechTest, StopEndsBothSoundsOnceAndTwoVoicesHoldTheDuckTogether) {
    cMessageSpeech first(&message, 1, f.Find("sound/short.fsb").Get());
    cMessageSpeech second(&message, 1);
    ASSERT_TRUE(first.extraSound);
    cRefPtr<cSoundObject> voice = first.voiceSound, extra = first.extraSound;
    first.Stop();
    EXPECT_TRUE(voice->stopped);
    EXPECT_TRUE(extra->stopped);
    EXPECT_EQ(first.state, cMessageSpeech::kIdle);
    // The second voice still plays: the others stay lowered.
    EXPECT_FLOAT_EQ(EffectsDuck(), 0.5f);
    first.Stop();
    EXPECT_EQ(f.system->duckRequests, 1);
    second.Stop();
    EXPECT_FLOAT_EQ(EffectsDuck(), 1.0f);
    EXPECT_EQ(f.system->duckRequests, 0);
}

TEST_F(MessageSpeechTest, MessagesWithoutAPlayableVoicePlayNothing) {
    RadioMessage silent = message;
    silent.voiceState = -1;
    RadioMessage otherSlot = message;
    otherSlot.banks[1].Reset();
    otherSlot.banks[2] = f.Find("sound/loop.fsb");
    RadioMessage noStream = message;
    noStream.needsStream = true;
    for (const RadioMessage* m : {&silent, &otherSlot, &noStream}) {
        cMessageSpeech speech(m, 1);
        EXPECT_EQ(speech.Update(), cMessageSpeech::kIdle);
        EXPECT_FALSE(speech.voiceSound);
    }
    EXPECT_FLOAT_EQ(EffectsDuck(), 1.0f);
    EXPECT_EQ(f.system->duckRequests, 0);
}

TEST_F(MessageSpeechTest, VolumeIsClampedToZeroToOne) {
    cMessageSpeech speech(&message, 1);
    const float full = speech.voiceSound->resource->params.volume;
    const struct {
        float asked;
        float scale;
    } rows[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& r : rows) {
        speech.SetVolume(r.asked);
        EXPECT_FLOAT_EQ(speech.voiceSound->baseVolume, full * r.scale) << r.asked;
    }
    speech.Stop();
}

} // namespace
