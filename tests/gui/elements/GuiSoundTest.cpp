// The sound element read from a real Lua layout and played through the sound system on its
// loopback output.
#include "gui/elements/GuiSound.h"

#include "core/SingletonRegistry.h"
#include "gui/core/GuiManager.h"
#include "scene/3dObject.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include "support/SoundFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

class GuiSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        sound = std::make_unique<cSoundFixture>();
        sound->Write("sound/gui/click.fsb", SineBank(660.0, 0.5, 0.2, false));
        std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/tests/data/gui/sound.lua");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_EQ(context.DoString(text.str().c_str()), 0);
        parent = CreateGuiElementWithNode(kGuiGroup, "Menu_Group", nullptr);
    }
    void TearDown() override {
        // The elements hold sound objects: they go before the sound system.
        delete parent;
        sound.reset();
        context.Close();
        DestroySingletons();
    }
    cGuiSound* Make(const char* name) {
        auto* element = static_cast<cGuiSound*>(CreateGuiElementWithNode(kGuiSound, name, nullptr));
        parent->AddChild(element);
        element->ReadProperties(context.Globals().Field("GuiScreen").Field(name), 0);
        return element;
    }
    // Plays a twentieth of a second of the loopback output.
    void Frame() const {
        sound->system->Library()->RenderFrames(sound->system->Library()->OutputRate() / 20, nullptr);
        sound->Step(0.05f);
    }

    cScriptContext context;
    std::unique_ptr<cSoundFixture> sound;
    cGuiElement* parent = nullptr;
};

} // namespace

TEST_F(GuiSoundTest, ShowingPlaysHidingStopsAndTheEndHidesTheElement) {
    cGuiSound* click = Make("Click_Sound");
    EXPECT_STREQ(click->GetClassName(), "cGuiSound");
    ASSERT_NE(click->GetResource(), nullptr);
    EXPECT_EQ(click->GetChannelGroup(), sound->system->FindCategory("InPauseGUI"));
    EXPECT_GE(click->GetChannelGroup(), 0);
    EXPECT_EQ(click->GetPlaying(), nullptr) << "loading plays nothing";

    click->SetVisible(true);
    cSoundObject* first = click->GetPlaying();
    ASSERT_NE(first, nullptr);
    click->SetVisible(true);
    EXPECT_EQ(click->GetPlaying(), first) << "showing it again starts nothing new";
    // Only the element's own visibility starts and stops it.
    parent->SetVisible(false);
    EXPECT_EQ(click->GetPlaying(), first);
    parent->SetVisible(true);
    click->SetVisible(false);
    EXPECT_EQ(click->GetPlaying(), nullptr);
    EXPECT_FALSE(click->IsShown());

    // The 0.2 s click plays out; the update after its end hides the element.
    click->SetVisible(true);
    cRefPtr<cSoundObject> playing(click->GetPlaying());
    int32_t frames = 0;
    for (; frames < 40 && click->IsShown(); ++frames) {
        Frame();
        click->Update(0.05f);
    }
    EXPECT_FALSE(click->IsShown());
    EXPECT_GE(frames, 2);
    EXPECT_LT(frames, 40);
    EXPECT_TRUE(playing->IsFinished());
    EXPECT_EQ(click->GetPlaying(), nullptr);
    click->SetVisible(true);
    EXPECT_NE(click->GetPlaying(), nullptr) << "shown again, it plays again";
}

TEST_F(GuiSoundTest, WithoutASoundNothingPlays) {
    cGuiSound* quiet = Make("Quiet_Sound");
    EXPECT_EQ(quiet->GetChannelGroup(), -1);
    quiet->SetVisible(true);
    EXPECT_EQ(quiet->GetPlaying(), nullptr);
    quiet->Update(0.05f);
    EXPECT_TRUE(quiet->IsShown());
    // A copy shares the source's sound, not its names.
    cGuiSound* click = Make("Click_Sound");
    click->SetVisible(true);
    auto* copy = static_cast<cGuiSound*>(click->Clone(parent));
    EXPECT_EQ(copy->GetResource(), click->GetResource());
    EXPECT_EQ(copy->GetPlaying(), click->GetPlaying());
    EXPECT_EQ(copy->GetSoundEfx().Length(), 0);
}
