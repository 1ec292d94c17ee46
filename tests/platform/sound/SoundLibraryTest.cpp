#include "platform/sound/SoundLibrary.h"

#include "media/SoundEvent.h"

#include "support/SoundBankBytes.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

constexpr double kAmplitude = 0.5;

// The looping 3-D tone of a one-second sine bank loaded into the library; null when it is refused.
cLayerSound* LoadLoopingTone(cSoundLibrary& library) {
    const std::string bytes = SineBank(440.0, kAmplitude, 1.0, true);
    cLayerSound* bank = nullptr;
    if (library.CreateSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), FMOD_3D | FMOD_LOOP_NORMAL,
                            &bank) != FMOD_OK)
        return nullptr;
    cLayerSound* tone = nullptr;
    bank->GetSubSound(0, &tone);
    return tone;
}

class SoundLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(library.Init(32, FMOD_INIT_SOFTWARE_HRTF), FMOD_OK);
        ASSERT_TRUE(library.IsLoopback());
        library.Set3DSettings(0.3f, 1.0f, 1.0f);
    }

    cLayerSound* Load(uint32_t mode, bool loops = true, double frequency = 440.0, double seconds = 1.0) {
        const std::string bytes = SineBank(frequency, kAmplitude, seconds, loops);
        cLayerSound* bank = nullptr;
        EXPECT_EQ(library.CreateSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                      mode | (loops ? FMOD_LOOP_NORMAL : 0u), &bank),
                  FMOD_OK);
        cLayerSound* sample = nullptr;
        if (bank) bank->GetSubSound(0, &sample);
        return sample;
    }

    // The RMS of both output channels over a quarter second, after a short settling.
    double RenderRms() {
        library.RenderFrames(2048, nullptr);
        return RenderRmsOver(0.25);
    }

    double RenderRmsOver(double seconds) {
        std::vector<float> out;
        library.RenderFrames(static_cast<int32_t>(library.OutputRate() * seconds), &out);
        double sum = 0.0;
        for (float v : out)
            sum += static_cast<double>(v) * v;
        return std::sqrt(sum / static_cast<double>(out.size()));
    }

    cSoundLibrary library;
};

TEST_F(SoundLibraryTest, ATwoDimensionalToneRendersAtItsLevelAndTheGroupTreeScalesIt) {
    cLayerSound* tone = Load(FMOD_2D);
    ASSERT_NE(tone, nullptr);
    ChannelId channel = kNoChannel;
    ASSERT_EQ(library.PlaySound(tone, false, &channel), FMOD_OK);
    // A sine's RMS is its amplitude over sqrt(2); OpenAL Soft's stereo mixer puts a centred mono
    // source on each speaker with the -4.5 dB pan law.
    const double full = RenderRms();
    EXPECT_NEAR(full, kAmplitude / std::sqrt(2.0) * std::pow(10.0, -4.5 / 20.0), 0.005);

    cLayerChannelGroup* group = nullptr;
    ASSERT_EQ(library.CreateChannelGroup("effects", &group), FMOD_OK);
    cLayerChannelGroup* master = nullptr;
    library.GetMasterChannelGroup(&master);
    library.ChannelSetChannelGroup(channel, group);
    struct {
        float group, master;
        double ratio;
    } cases[] = {{0.5f, 1.0f, 0.5}, {0.5f, 0.5f, 0.25}, {0.0f, 1.0f, 0.0}, {1.0f, 1.0f, 1.0}};
    for (const auto& c : cases) {
        group->SetVolume(c.group);
        master->SetVolume(c.master);
        library.Update(0.0);
        EXPECT_NEAR(RenderRms(), full * c.ratio, 0.01) << c.group << " " << c.master;
    }
}

// A group lists the channels playing in it (the master those given no group), not those of its
// sub-groups; an event's audibility walks the whole tree below its group for the loudest.
TEST_F(SoundLibraryTest, AGroupListsItsOwnChannelsAndTheAudibilityWalksItsTree) {
    cLayerSound* tone = Load(FMOD_2D);
    ASSERT_NE(tone, nullptr);
    cLayerChannelGroup* event = nullptr;
    cLayerChannelGroup* layer = nullptr;
    cLayerChannelGroup* master = nullptr;
    ASSERT_EQ(library.CreateChannelGroup("event", &event), FMOD_OK);
    ASSERT_EQ(library.CreateChannelGroup("layer", &layer), FMOD_OK);
    library.GetMasterChannelGroup(&master);
    event->AddGroup(layer);
    ChannelId quiet = kNoChannel, loud = kNoChannel, free = kNoChannel, faint = kNoChannel;
    ASSERT_EQ(library.PlaySound(tone, false, &quiet), FMOD_OK);
    ASSERT_EQ(library.PlaySound(tone, false, &loud), FMOD_OK);
    ASSERT_EQ(library.PlaySound(tone, false, &free), FMOD_OK);
    ASSERT_EQ(library.PlaySound(tone, false, &faint), FMOD_OK);
    library.ChannelSetChannelGroup(quiet, event);
    library.ChannelSetChannelGroup(loud, layer);
    library.ChannelSetChannelGroup(faint, event);
    library.ChannelSetVolume(quiet, 0.25f);
    library.ChannelSetVolume(faint, 0.1f);
    library.ChannelSetVolume(loud, 0.5f);
    layer->SetVolume(0.8f);
    library.ChannelSetVolume(free, 0.9f);

    int32_t count = -1;
    ChannelId listed = kNoChannel;
    event->GetNumChannels(&count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(event->GetChannel(0, &listed), FMOD_OK);
    EXPECT_EQ(listed, quiet);
    ASSERT_EQ(event->GetChannel(1, &listed), FMOD_OK);
    EXPECT_EQ(listed, faint);
    EXPECT_NE(event->GetChannel(2, &listed), FMOD_OK);
    layer->GetNumChannels(&count);
    EXPECT_EQ(count, 1);
    master->GetNumChannels(&count);
    EXPECT_EQ(count, 1) << "the channel left in it";
    ASSERT_EQ(master->GetChannel(0, &listed), FMOD_OK);
    EXPECT_EQ(listed, free);

    // 0.5 x 0.8 below beats the event group's own 0.25 and 0.1; the master's 0.9 is not the event's.
    EXPECT_FLOAT_EQ(cSoundEvent::GroupAudibility(library, event), 0.4f);
    EXPECT_FLOAT_EQ(cSoundEvent::GroupAudibility(library, layer), 0.4f);
    library.ChannelStop(loud);
    EXPECT_FLOAT_EQ(cSoundEvent::GroupAudibility(library, event), 0.25f) << "the louder of its own two";
    layer->GetNumChannels(&count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(cSoundEvent::GroupAudibility(library, nullptr), 0.0f);
}

TEST_F(SoundLibraryTest, LogarithmicRolloffHalvesTheLevelAtTwiceTheDistanceAndLinearFadesToTheMaximum) {
    library.Set3DListenerAttributes({}, {}, {0, 0, 1}, {0, 1, 0});
    struct {
        uint32_t rolloff;
        float distance;
        double ratio;
    } cases[] = {{FMOD_3D_LOGROLLOFF, 20.0f, 0.5},
                 {FMOD_3D_LOGROLLOFF, 40.0f, 0.25},
                 {FMOD_3D_LINEARROLLOFF, 60.0f, 0.5},
                 {FMOD_3D_LINEARROLLOFF, 120.0f, 0.0}};
    cLayerSound* tone = Load(FMOD_3D);
    ASSERT_NE(tone, nullptr);
    for (const auto& c : cases) {
        ChannelId channel = kNoChannel;
        ASSERT_EQ(library.PlaySound(tone, false, &channel), FMOD_OK);
        library.ChannelSetMode(channel, FMOD_3D | c.rolloff);
        library.ChannelSet3DMinMaxDistance(channel, 10.0f, c.rolloff == FMOD_3D_LINEARROLLOFF ? 110.0f : 1e9f);
        // Straight ahead, so that both speakers get the same share.
        library.ChannelSet3DAttributes(channel, {0, 0, 10}, {});
        library.Update(0.0);
        const double near = RenderRms();
        library.ChannelSet3DAttributes(channel, {0, 0, c.distance}, {});
        library.Update(0.0);
        EXPECT_NEAR(RenderRms(), near * c.ratio, near * 0.03 + 1e-4) << c.rolloff << " at " << c.distance;
        library.ChannelStop(channel);
    }
}

TEST_F(SoundLibraryTest, AStoppedOrEndedChannelAnswersAsGone) {
    cLayerSound* tone = Load(FMOD_2D, false);
    ChannelId channel = kNoChannel;
    ASSERT_EQ(library.PlaySound(tone, true, &channel), FMOD_OK);
    bool playing = false;
    EXPECT_EQ(library.ChannelIsPlaying(channel, &playing), FMOD_OK);
    EXPECT_TRUE(playing); // paused still counts as playing
    library.ChannelSetPaused(channel, false);
    library.Update(1.2); // the one-second tone ends
    EXPECT_EQ(library.ChannelIsPlaying(channel, &playing), FMOD_OK);
    EXPECT_FALSE(playing);
    EXPECT_EQ(library.ChannelStop(channel), FMOD_OK);
    EXPECT_EQ(library.ChannelIsPlaying(channel, &playing), FMOD_ERR_INVALID_HANDLE);
    // The slot's next channel does not answer to the old id.
    ChannelId next = kNoChannel;
    library.PlaySound(tone, false, &next);
    EXPECT_NE(next, channel);
    EXPECT_EQ(library.ChannelSetVolume(channel, 1.0f), FMOD_ERR_INVALID_HANDLE);
    // A channel made paused on a slot whose source played before starts when it is un-paused.
    library.ChannelStop(next);
    ChannelId again = kNoChannel;
    ASSERT_EQ(library.PlaySound(tone, true, &again), FMOD_OK);
    library.ChannelSetPaused(again, false);
    EXPECT_GT(RenderRms(), 0.1);
}

TEST_F(SoundLibraryTest, ALoopingChannelPlaysOnUntilItsLoopIsReleased) {
    cLayerSound* tone = Load(FMOD_2D, true);
    ChannelId channel = kNoChannel;
    ASSERT_EQ(library.PlaySound(tone, false, &channel), FMOD_OK);
    bool playing = false;
    library.Update(2.5);
    EXPECT_EQ(library.ChannelIsPlaying(channel, &playing), FMOD_OK);
    EXPECT_TRUE(playing);
    library.ChannelSetLoopCount(channel, 0); // the current pass plays to its end
    library.Update(1.2);
    EXPECT_EQ(library.ChannelIsPlaying(channel, &playing), FMOD_OK);
    EXPECT_FALSE(playing);
}

TEST_F(SoundLibraryTest, LowpassAndDistortionUnitsOfAGroupOrItsParentShapeItsSound) {
    struct sCase {
        int32_t type;
        float value; // the cutoff, or the distortion's level
        double frequency;
        bool onParent;
        double low, high; // bounds of the level through the unit over the level without it
    };
    const sCase cases[] = {
        {FMOD_DSP_TYPE_LOWPASS, 800.0f, 8000.0, false, 0.0, 0.1},
        {FMOD_DSP_TYPE_LOWPASS, 800.0f, 8000.0, true, 0.0, 0.1},
        {FMOD_DSP_TYPE_LOWPASS, 800.0f, 440.0, false, 0.8, 1.05},
        {FMOD_DSP_TYPE_LOWPASS_SIMPLE, 2500.0f, 8000.0, false, 0.2, 0.6},
        {FMOD_DSP_TYPE_LOWPASS_SIMPLE, 5000.0f, 8000.0, false, 0.95, 1.05},
        // Distortion adds its clipped copy beside the dry sound.
        {FMOD_DSP_TYPE_DISTORTION, 1.0f, 440.0, true, 1.1, 3.0},
        {FMOD_DSP_TYPE_DISTORTION, 0.0f, 440.0, false, 0.95, 1.05},
    };
    for (const sCase& c : cases) {
        cLayerSound* tone = Load(FMOD_2D, true, c.frequency);
        ASSERT_NE(tone, nullptr);
        cLayerChannelGroup* parent = nullptr;
        cLayerChannelGroup* group = nullptr;
        library.CreateChannelGroup("parent", &parent);
        library.CreateChannelGroup("group", &group);
        parent->AddGroup(group);
        ChannelId channel = kNoChannel;
        ASSERT_EQ(library.PlaySound(tone, false, &channel), FMOD_OK);
        library.ChannelSetChannelGroup(channel, group);
        const double plain = RenderRms();
        cLayerDsp* dsp = nullptr;
        ASSERT_EQ(library.CreateDSPByType(c.type, &dsp), FMOD_OK);
        dsp->SetParameter(0, c.value);
        (c.onParent ? parent : group)->AddDSP(dsp);
        const double filtered = RenderRms();
        EXPECT_GE(filtered, plain * c.low) << c.type << " " << c.value << " at " << c.frequency;
        EXPECT_LE(filtered, plain * c.high) << c.type << " " << c.value << " at " << c.frequency;
        // Taken out, the unit no longer shapes the sound.
        dsp->Release();
        EXPECT_NEAR(RenderRms(), plain, plain * 0.05);
        library.ChannelStop(channel);
        group->Release();
        parent->Release();
    }
}

TEST_F(SoundLibraryTest, AReverbUnitOfAGroupOrOfTheWholeMixLeavesATailAfterTheSoundEnds) {
    cLayerSound* tone = Load(FMOD_2D, false, 440.0, 0.2);
    ASSERT_NE(tone, nullptr);
    cLayerChannelGroup* group = nullptr;
    library.CreateChannelGroup("room", &group);
    enum { kNone, kOnGroup, kOnMix };
    double tails[3] = {};
    for (int where : {kNone, kOnGroup, kOnMix}) {
        cLayerDsp* reverb = nullptr;
        if (where != kNone) {
            ASSERT_EQ(library.CreateDSPByType(FMOD_DSP_TYPE_SFXREVERB, &reverb), FMOD_OK);
            // The defaults of the setup file's presets: full room, one and a half seconds of decay.
            const float parameters[15] = {0, 0, 0, 10, 1.5f, 0.5f, 10000, 0.02f, 0, 0.04f, 100, 100, 5000, 0, 250};
            for (int32_t i = 0; i < 15; ++i)
                reverb->SetParameter(i, parameters[i]);
            if (where == kOnGroup)
                group->AddDSP(reverb);
            else
                library.AddDSP(reverb);
        }
        ChannelId channel = kNoChannel;
        ASSERT_EQ(library.PlaySound(tone, false, &channel), FMOD_OK);
        library.ChannelSetChannelGroup(channel, group);
        const double during = RenderRmsOver(0.15);
        EXPECT_GT(during, 0.1);
        RenderRmsOver(0.15); // the tone ends
        bool playing = true;
        library.ChannelIsPlaying(channel, &playing);
        EXPECT_FALSE(playing);
        tails[where] = RenderRmsOver(0.25);
        library.ChannelStop(channel);
        // Releasing a unit that sources sent to leaves the mix working.
        if (reverb) {
            EXPECT_EQ(reverb->Release(), FMOD_OK);
        }
        RenderRmsOver(0.1);
    }
    EXPECT_LT(tails[kNone], 1e-4);
    EXPECT_GT(tails[kOnGroup], 0.005);
    EXPECT_GT(tails[kOnMix], 0.005);
}

TEST_F(SoundLibraryTest, ACompressorOnTheWholeMixOrAGroupHoldsThePeakAtItsThreshold) {
    // The tone's peak on each speaker: 0.5 at the -4.5 dB pan law, about -10.5 dB.
    const double peak = kAmplitude * std::pow(10.0, -4.5 / 20.0);
    struct {
        float threshold, gain; // dB
        bool onGroup;
        double expected;
    } cases[] = {
        {-16.0f, 0.0f, false, std::pow(10.0, -16.0 / 20.0)},
        {-16.0f, 6.0f, false, std::pow(10.0, -10.0 / 20.0)},
        {0.0f, 0.0f, false, peak}, // never reached
        // On a group it rides the gain of the group's channels.
        {-16.0f, 0.0f, true, std::pow(10.0, -16.0 / 20.0)},
        // (a source's gain stops at 1: the make-up gain brings the channel back as far as that)
        {-20.0f, 6.0f, true, std::pow(10.0, -14.0 / 20.0)},
        {0.0f, 0.0f, true, peak},
    };
    cLayerSound* tone = Load(FMOD_2D);
    ASSERT_NE(tone, nullptr);
    for (const auto& c : cases) {
        ChannelId channel = kNoChannel;
        ASSERT_EQ(library.PlaySound(tone, false, &channel), FMOD_OK);
        cLayerDsp* compressor = nullptr;
        ASSERT_EQ(library.CreateDSPByType(FMOD_DSP_TYPE_COMPRESSOR, &compressor), FMOD_OK);
        const float parameters[4] = {c.threshold, 10.0f, 100.0f, c.gain};
        for (int32_t i = 0; i < 4; ++i)
            compressor->SetParameter(i, parameters[i]);
        cLayerChannelGroup* group = nullptr;
        library.CreateChannelGroup("group", &group);
        library.ChannelSetChannelGroup(channel, group);
        if (c.onGroup)
            group->AddDSP(compressor);
        else
            library.AddDSP(compressor);
        library.RenderFrames(library.OutputRate() / 2, nullptr); // the follower settles
        std::vector<float> out;
        library.RenderFrames(library.OutputRate() / 4, &out);
        float highest = 0.0f;
        for (float v : out)
            highest = std::max(highest, std::fabs(v));
        EXPECT_NEAR(highest, c.expected, c.expected * 0.05) << c.threshold << " " << c.gain << " " << c.onGroup;
        compressor->Release();
        library.ChannelStop(channel);
        group->Release();
    }
}

// The rear lowpass of FMOD_INIT_SOFTWARE_HRTF: a frequency of 1250 Hz leaves a quarter of the
// highs (a one-pole slope at EFX's 5 kHz shelf: 1250 / 5000, the level of a 5 kHz tone) straight
// behind the listener, at the maximum angle 360; nothing at the minimum angle 180 (beside),
// halfway between at 270 (45 degrees off the back: 1 - 0.75 / 2 = 0.625). 5 kHz, EFX's own
// reference, shapes nothing.
TEST_F(SoundLibraryTest, TheRearLowpassTakesTheHighsOfSoundsBehindTheListener) {
    struct sCase {
        const char* what;
        sSoundVector at;
        sSoundVector facing;
        double frequency;
        float cutoff;
        double low, high; // bounds of the level over the level with the lowpass off
        double turned;    // that level once the listener has turned round
    };
    const float r = 10.0f / std::sqrt(2.0f);
    const sCase cases[] = {
        {"behind", {0, 0, -10}, {0, 0, 1}, 5000.0, 1250.0f, 0.22, 0.28, 1.0},
        {"in front", {0, 0, 10}, {0, 0, 1}, 5000.0, 1250.0f, 0.97, 1.03, 0.25},
        {"beside", {10, 0, 0}, {0, 0, 1}, 5000.0, 1250.0f, 0.97, 1.03, 1.0},
        {"behind and to the side", {-r, 0, -r}, {0, 0, 1}, 5000.0, 1250.0f, 0.58, 0.67, 1.0},
        {"behind, a low tone", {0, 0, -10}, {0, 0, 1}, 300.0, 1250.0f, 0.95, 1.03, 1.0},
        {"behind a listener turned round", {0, 0, -10}, {0, 0, -1}, 5000.0, 1250.0f, 0.97, 1.03, 0.25},
        {"in front of a listener turned round", {0, 0, 10}, {0, 0, -1}, 5000.0, 1250.0f, 0.22, 0.28, 1.0},
        {"behind, at 5 kHz", {0, 0, -10}, {0, 0, 1}, 5000.0, 5000.0f, 0.97, 1.03, 1.0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cLayerSound* tone = Load(FMOD_3D, true, c.frequency);
        ASSERT_NE(tone, nullptr);
        ChannelId channel = kNoChannel;
        ASSERT_EQ(library.PlaySound(tone, false, &channel), FMOD_OK);
        library.ChannelSet3DMinMaxDistance(channel, 10.0f, 1e9f);
        library.ChannelSet3DAttributes(channel, c.at, {});
        // The level without the lowpass, facing each way (OpenAL's stereo mix is quieter behind).
        ASSERT_EQ(library.SetAdvancedSettings({180.0f, 360.0f, 5000.0f}), FMOD_OK);
        const sSoundVector back{-c.facing.x, 0, -c.facing.z};
        auto levelFacing = [&](const sSoundVector& facing) {
            library.Set3DListenerAttributes({}, {}, facing, {0, 1, 0});
            library.Update(0.0);
            return RenderRms();
        };
        const double plainBack = levelFacing(back);
        const double plain = levelFacing(c.facing);
        // On: the settings send the cone; a turn sends its new direction.
        ASSERT_EQ(library.SetAdvancedSettings({180.0f, 360.0f, c.cutoff}), FMOD_OK);
        library.Update(0.0);
        const double shaped = RenderRms();
        EXPECT_GE(shaped, plain * c.low);
        EXPECT_LE(shaped, plain * c.high);
        EXPECT_NEAR(levelFacing(back) / plainBack, c.turned, 0.03) << "turned round";
        EXPECT_NEAR(levelFacing(c.facing), shaped, plain * 0.03) << "turned back";
        library.ChannelStop(channel);
    }

    sSoundAdvancedSettings settings;
    library.GetAdvancedSettings(&settings);
    for (const sSoundAdvancedSettings& bad :
         {sSoundAdvancedSettings{270.0f, 180.0f, 1000.0f}, sSoundAdvancedSettings{-1.0f, 360.0f, 1000.0f},
          sSoundAdvancedSettings{0.0f, 361.0f, 1000.0f}, sSoundAdvancedSettings{0.0f, 360.0f, 0.0f},
          sSoundAdvancedSettings{0.0f, 360.0f, NAN}})
        EXPECT_EQ(library.SetAdvancedSettings(bad), kSoundErrBadArgument);
    sSoundAdvancedSettings kept;
    library.GetAdvancedSettings(&kept);
    EXPECT_EQ(kept.hrtfFrequency, settings.hrtfFrequency);
}

// Without FMOD_INIT_SOFTWARE_HRTF the settings are kept but shape nothing.
TEST(SoundLibraryRearLowpassTest, WithoutTheInitFlagTheSettingsShapeNothing) {
    cSoundLibrary library;
    ASSERT_EQ(library.Init(8, 0), FMOD_OK);
    ASSERT_TRUE(library.IsLoopback());
    const std::string bytes = SineBank(5000.0, kAmplitude, 1.0, true);
    cLayerSound* bank = nullptr;
    ASSERT_EQ(library.CreateSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                  FMOD_3D | FMOD_LOOP_NORMAL, &bank),
              FMOD_OK);
    cLayerSound* tone = nullptr;
    bank->GetSubSound(0, &tone);
    ChannelId channel = kNoChannel;
    ASSERT_EQ(library.PlaySound(tone, false, &channel), FMOD_OK);
    library.ChannelSet3DMinMaxDistance(channel, 10.0f, 1e9f);
    library.ChannelSet3DAttributes(channel, {0, 0, -10}, {});
    library.Set3DListenerAttributes({}, {}, {0, 0, 1}, {0, 1, 0});
    auto rms = [&library] {
        std::vector<float> out;
        library.RenderFrames(2048, nullptr);
        library.RenderFrames(library.OutputRate() / 4, &out);
        double sum = 0.0;
        for (float v : out)
            sum += static_cast<double>(v) * v;
        return std::sqrt(sum / static_cast<double>(out.size()));
    };
    library.Update(0.0);
    const double plain = rms();
    ASSERT_EQ(library.SetAdvancedSettings({180.0f, 360.0f, 1250.0f}), FMOD_OK);
    library.Update(0.0);
    EXPECT_NEAR(rms(), plain, plain * 0.03);
    sSoundAdvancedSettings settings;
    library.GetAdvancedSettings(&settings);
    EXPECT_EQ(settings.hrtfFrequency, 1250.0f);
}

TEST_F(SoundLibraryTest, ABadBankIsRefusedWithAReason) {
    const std::string bytes = "VSB1\x01\x00\x00\x00";
    cLayerSound* bank = reinterpret_cast<cLayerSound*>(1);
    std::string error;
    EXPECT_EQ(library.CreateSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), FMOD_2D, &bank, &error),
              kSoundErrBadData);
    EXPECT_EQ(bank, nullptr);
    EXPECT_FALSE(error.empty());
}

// What the frame sets reaches OpenAL only when it is pushed: on the loopback when frames render,
// on the device from the library's thread. Queries answer at once from what was set.
TEST(SoundLibraryPushTest, AChannelsAndTheListenersChangesReachOpenAlAfterThePush) {
    for (const char* output : {"null", "device"}) {
        SCOPED_TRACE(output);
        setenv("VARDECK_SOUND", output, 1);
        cSoundLibrary library;
        ASSERT_EQ(library.Init(8, 0), FMOD_OK);
        const bool onDevice = std::string(output) == "device";
        ASSERT_EQ(library.IsLoopback(), !onDevice);
        cLayerSound* tone = LoadLoopingTone(library);
        ASSERT_NE(tone, nullptr);
        ChannelId channel = kNoChannel;
        ASSERT_EQ(library.PlaySound(tone, false, &channel), FMOD_OK);
        const ALuint source = library.ChannelSource(channel);
        ASSERT_NE(source, 0u);

        library.ChannelSetVolume(channel, 0.25f);
        library.ChannelSet3DAttributes(channel, {3, 4, 5}, {1, 0, 2});
        library.Set3DListenerAttributes({7, 8, 9}, {}, {0, 0, 1}, {0, 1, 0});
        float audibility = 0.0f;
        library.ChannelGetAudibility(channel, &audibility);
        EXPECT_FLOAT_EQ(audibility, 0.25f);
        library.Update(0.0);
        auto gain = [source] {
            float value = -1.0f;
            alGetSourcef(source, AL_GAIN, &value);
            return value;
        };
        if (onDevice) {
            // The thread pushes at its own rate.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (gain() != 0.25f && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            EXPECT_FLOAT_EQ(gain(), 1.0f) << "the frame itself sends nothing";
            library.RenderFrames(64, nullptr);
        }
        EXPECT_FLOAT_EQ(gain(), 0.25f);
        float position[3] = {}, velocity[3] = {}, listener[3] = {};
        alGetSourcefv(source, AL_POSITION, position);
        alGetSourcefv(source, AL_VELOCITY, velocity);
        alGetListenerfv(AL_POSITION, listener);
        // OpenAL's frame has z the other way.
        EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{3, 4, -5}));
        EXPECT_EQ(std::vector<float>(velocity, velocity + 3), (std::vector<float>{1, 0, -2}));
        EXPECT_EQ(std::vector<float>(listener, listener + 3), (std::vector<float>{7, 8, -9}));

        // A queued change to a source whose channel is then stopped and whose slot plays again does
        // not reach the new sound.
        library.ChannelSetVolume(channel, 0.5f);
        library.Update(0.0);
        library.ChannelStop(channel);
        ChannelId next = kNoChannel;
        ASSERT_EQ(library.PlaySound(tone, false, &next), FMOD_OK);
        ASSERT_EQ(library.ChannelSource(next), source);
        // Starting pushed what was queued before it set the new sound's own state: nothing stale
        // is left to push.
        library.Flush();
        EXPECT_FLOAT_EQ(gain(), 1.0f);
    }
    unsetenv("VARDECK_SOUND");
}

// On a device OpenAL mixes out of our reach: a compressor on the whole mix, or on a group whose
// channel is heard from twice its minimum distance, rides the gain the channel's source is given.
TEST(SoundLibraryPushTest, ACompressorOnADevicesMixOrAGroupRidesTheSourcesGain) {
    setenv("VARDECK_SOUND", "device", 1);
    for (const bool onGroup : {false, true}) {
        SCOPED_TRACE(onGroup);
        cSoundLibrary library;
        ASSERT_EQ(library.Init(8, 0), FMOD_OK);
        ASSERT_FALSE(library.IsLoopback());
        library.Set3DSettings(0.3f, 1.0f, 1.0f);
        cLayerSound* tone = LoadLoopingTone(library);
        ASSERT_NE(tone, nullptr);
        ChannelId channel = kNoChannel;
        ASSERT_EQ(library.PlaySound(tone, false, &channel), FMOD_OK);
        library.ChannelSet3DMinMaxDistance(channel, 10.0f, 1000.0f);
        library.ChannelSet3DAttributes(channel, {0, 0, 20}, {});
        library.Set3DListenerAttributes({}, {}, {0, 0, 1}, {0, 1, 0});
        cLayerChannelGroup* group = nullptr;
        library.CreateChannelGroup("group", &group);
        library.ChannelSetChannelGroup(channel, group);
        cLayerDsp* compressor = nullptr;
        library.CreateDSPByType(FMOD_DSP_TYPE_COMPRESSOR, &compressor);
        const float parameters[4] = {-20.0f, 10.0f, 100.0f, 0.0f};
        for (int32_t i = 0; i < 4; ++i)
            compressor->SetParameter(i, parameters[i]);
        if (onGroup)
            group->AddDSP(compressor);
        else
            library.AddDSP(compressor);
        for (int i = 0; i < 10; ++i)
            library.Update(0.1);
        library.Flush();
        // The peak heard: 0.5, 4.5 dB down in the middle, halved at twice the minimum distance.
        const double heard = kAmplitude * std::pow(10.0, -4.5 / 20.0) * 0.5;
        const double wanted = std::pow(10.0, -20.0 / 20.0) / heard;
        float gain = 0.0f;
        alGetSourcef(library.ChannelSource(channel), AL_GAIN, &gain);
        EXPECT_NEAR(gain, wanted, wanted * 0.02);
    }
    unsetenv("VARDECK_SOUND");
}

} // namespace
