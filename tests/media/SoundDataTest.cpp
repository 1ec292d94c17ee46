// The demo's sound data as the game reads it: the setup file of the data folder and the sounds our
// bank builder makes.
#include "media/MusicManager.h"
#include "media/SoundBank.h"
#include "media/SoundBankCache.h"
#include "media/SoundEvent.h"
#include "support/SoundFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundData, TheBankBuildersSoundsAndTheDemoSetupPlay) {
    cSoundFixture f;
    ASSERT_TRUE(f.UseDemoData());
    cSoundSystem* s = f.system;
    for (const char* name : {"InGameGUI", "InPauseGUI", "3DEffect", "Warnings", "Sonar", "GUITestSpeech", "GUIMusic"})
        EXPECT_GE(s->FindCategory(name), 0) << name;
    EXPECT_STREQ(s->soundTypes[static_cast<size_t>(s->FindSoundType("Normal"))].name.CStr(), "Normal");
    EXPECT_EQ(s->listeners.Count(), 3);

    cRefPtr<cSoundResource> sea = f.Find("sound/environment/sea.fsb");
    ASSERT_TRUE(sea->HasSample());
    EXPECT_TRUE(sea->params.ambient && sea->params.loop);
    cRefPtr<cSoundResource> error = f.Find("sound/gui/error.fsb");
    EXPECT_EQ(error->bank, s->GetContainer()->ErrorBank());
    cRefPtr<cSoundObject> boat = s->Play(f.Find("sound/events/vehicles.fev:vehicles/engines/boat").Get(),
                                         s->FindCategory("3DEffect"), s->FindSoundType("Engine"), false);
    ASSERT_TRUE(boat);
    f.Step(0.1f);
    EXPECT_FALSE(boat->IsFinished());
    EXPECT_EQ(boat->FindParameter("rpm").maximum, 3000.0f);

    cRefPtr<cStreamAudio> patrol;
    patrol.Attach(new cStreamAudio("sound/music/patrol.wav", nullptr));
    EXPECT_EQ(patrol->setup->sets.size(), 2u);
    EXPECT_TRUE(patrol->setup->loop);
    cMusicManager music;
    EXPECT_EQ(music.Channel(1)->GetVolume(), 1.0f);
}

} // namespace
