// The messages screen plays the scene's radio dialogue: each message lasts while its voice speaks,
// then the default pause runs down by the frame time, and only then is the queue asked for its
// next step; warnings wait meanwhile.
#include "screens/Messages.h"

#include "mission/DialogManager.h"
#include "mission/MessageManager.h"
#include "support/ScriptFolder.h"
#include "support/ScriptText.h"
#include "world/WarningMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class MessagesDialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write(MDialogManager::kGlobalsFile, "DialogCharacters = { Zed = {picture = 9} }\n"
                                                   "DialogDefaultPauseTime = 0.5\n");
        dialogs->LoadGlobals();
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        ASSERT_TRUE(RunScriptText(context, "t = { sequence = { {message = 'hello'}, {type = 'pause', time = 2},"
                                           " {message = 'bye'} } }"));
        dialogs->Start(cString("d"), context.Globals().Field("t"), 0.0f);
        screen.SetDialogManager(dialogs.get());
    }
    // The texts of the dialogue messages shown so far.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& shown : screen.DialogMessages())
            texts.emplace_back(shown.text.CStr());
        return texts;
    }

    cScriptFolder folder;
    MMessageManager messages;
    std::unique_ptr<MDialogManager> dialogs = std::make_unique<MDialogManager>();
    cScriptContext context;
    GIMessages screen;
};

} // namespace

TEST_F(MessagesDialogueTest, EachStepWaitsForTheVoiceAndThePauseBeforeTheNext) {
    const std::vector<WarningPart> warning = {{cString("w"), 3}};
    // Frames of 0.25 s: after each, the messages shown and whether the dialogue holds the screen.
    const struct {
        size_t shown;
        bool holds;
    } frames[] = {
        {1, true},                                              // the first message (it has no voice)
        {1, true},                                              // its voice has ended: 0.25 s of 0.5 left
        {1, true},                                              // the pause step: 2 s less the 0.5 waited
        {1, true},  {1, true}, {1, true}, {1, true}, {1, true}, // 1.5 s run down
        {2, true},                                              // the second message
        {2, true},                                              // its pause
        {2, false},                                             // the end of the dialogue
    };
    int32_t frame = 0;
    for (const auto& f : frames) {
        screen.Update(0.25f);
        ++frame;
        EXPECT_EQ(screen.DialogMessages().size(), f.shown) << "frame " << frame;
        EXPECT_EQ(screen.DialogueOnScreen(), f.holds) << "frame " << frame;
        EXPECT_EQ(screen.CanShowWarning(warning), !f.holds) << "frame " << frame;
    }
    EXPECT_EQ(Texts().size(), 2u);
    EXPECT_EQ(dialogs->QueuedCount(), 0u);
}

TEST_F(MessagesDialogueTest, AScreenThatLetsGoOfTheQueueNoLongerAdvancesIt) {
    screen.Update(0.25f);
    screen.SetDialogManager(nullptr);
    for (int32_t frame = 0; frame < 20; ++frame)
        screen.Update(0.25f);
    EXPECT_EQ(screen.DialogMessages().size(), 1u);
    EXPECT_EQ(dialogs->QueuedCount(), 1u);
    // The queue plays on without a screen.
    EXPECT_TRUE(dialogs->Update());
    EXPECT_EQ(screen.DialogMessages().size(), 1u);
}
