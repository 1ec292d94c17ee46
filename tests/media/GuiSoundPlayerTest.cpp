// The interface sound player over the demo's own sound data (the setup file and the banks the bank
// builder makes): one sound a frame, the highest request winning, the pointer's select without a
// held button, silence over everything, and the category that the game's pause leaves running.
#include "media/GuiSoundPlayer.h"

#include "core/SingletonRegistry.h"
#include "media/SoundObject.h"
#include "media/SoundResource.h"
#include "support/SoundFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class GuiSoundPlayerTest : public ::testing::Test {
protected:
    void TearDown() override {
        DestroyGuiSoundPlayer();
        sound.reset();
        DestroySingletons();
    }

    // Raises the requests, runs the frame's update and answers the file of the sound it started
    // ("" for none).
    std::string Frame(const std::vector<int32_t>& requests) {
        for (int32_t r : requests)
            player->request[static_cast<size_t>(r)] = true;
        const int32_t before = sound->system->liveObjects.Count();
        player->Update();
        for (bool raised : player->request)
            EXPECT_FALSE(raised) << "the requests live one frame";
        const int32_t after = sound->system->liveObjects.Count();
        if (after == before) return "";
        EXPECT_EQ(after, before + 1) << "one sound a frame";
        const cSoundObject* played = sound->system->liveObjects.Get(after - 1);
        EXPECT_EQ(played->category.Get(), sound->system->GetCategorySlot(sound->system->FindCategory("InPauseGUI")));
        return played->resource->name.CStr();
    }

    std::unique_ptr<cSoundFixture> sound = std::make_unique<cSoundFixture>();
    cGuiSoundPlayer* player = GetGuiSoundPlayer();
};

} // namespace

TEST_F(GuiSoundPlayerTest, TheHighestRequestPlaysInThePauseMenusCategory) {
    ASSERT_TRUE(sound->UseDemoData());
    player->Init();
    const struct {
        std::vector<int32_t> requests;
        const char* file;
    } frames[] = {
        {{cGuiSoundPlayer::kSelect, cGuiSoundPlayer::kBack}, "sound/gui/back.fsb"},
        {{cGuiSoundPlayer::kStart, cGuiSoundPlayer::kSelect}, "sound/gui/start.fsb"},
        {{cGuiSoundPlayer::kError, cGuiSoundPlayer::kBack}, "sound/gui/error.fsb"},
        // Nothing held: a select made by pointing plays the pointer's sound.
        {{cGuiSoundPlayer::kSelect}, "sound/gui/onmause_select.fsb"},
        {{cGuiSoundPlayer::kPointerSelect}, "sound/gui/onmause_select.fsb"},
        // Silence outranks every other request.
        {{cGuiSoundPlayer::kSilence, cGuiSoundPlayer::kError, cGuiSoundPlayer::kStart}, ""},
        {{}, ""},
    };
    for (const auto& f : frames)
        EXPECT_EQ(Frame(f.requests), f.file);

    // The elements' callback: a press is a start, a changed highlight a select.
    player->OnElementEvent(true, true);
    EXPECT_EQ(Frame({}), "sound/gui/start.fsb");
    player->OnElementEvent(true, false);
    EXPECT_EQ(Frame({}), "sound/gui/onmause_select.fsb");
    player->OnElementEvent(false, false);
    EXPECT_EQ(Frame({}), "");
}

TEST_F(GuiSoundPlayerTest, ASoundWhoseFileIsMissingPlaysNothingRatherThanTheErrorSound) {
    ASSERT_TRUE(sound->UseDemoData());
    ASSERT_TRUE(std::filesystem::remove(sound->folder.Path() + "sound/gui/start.fsb"));
    player->Init();
    EXPECT_EQ(Frame({cGuiSoundPlayer::kStart}), "");
    // The others still play, the error sound among them.
    EXPECT_EQ(Frame({cGuiSoundPlayer::kBack}), "sound/gui/back.fsb");
    EXPECT_EQ(Frame({cGuiSoundPlayer::kError}), "sound/gui/error.fsb");
}
