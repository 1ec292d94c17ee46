#include "script/WaitForSaveData.h"
#include "support/SaveFolderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What happened, in order: dialogs opened, frames drawn, completion steps and dialog slots moved.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

void RecordStep(cSaveData* saveData) {
    Events().push_back("step " + std::to_string(saveData->GetStatus()));
}

class cRecordingHost : public cSaveDataWaitHost {
public:
    void ShowDialog(const cString& key, int32_t optionSet, void (*callback)(int32_t), const cString& secondText,
                    int32_t timeout) override {
        Events().push_back(std::string("dialog ") + key.CStr() + " " + std::to_string(optionSet));
        EXPECT_EQ(secondText.Length(), 0);
        EXPECT_EQ(timeout, 0);
        answer = callback;
    }
    void EnqueueDialogSlot(int32_t slot) override { Events().push_back("enqueue " + std::to_string(slot)); }
    void DrawFrame() override { Events().push_back("frame"); }

    // The callback of the last dialog, as the dialog box calls it when the player answers.
    void (*answer)(int32_t) = nullptr;
};

class WaitForSaveDataTest : public tSaveFolderTest<> {
protected:
    void SetUp() override {
        tSaveFolderTest::SetUp();
        Events().clear();
        SetSaveDataWaitHost(&host);
    }
    void TearDown() override {
        SetSaveDataWaitHost(nullptr);
        tSaveFolderTest::TearDown();
    }
    // The events since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> events;
        events.swap(Events());
        return events;
    }

    cRecordingHost host;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(WaitForSaveDataTest, AnIdleContainerCallsTheStepAtOnce) {
    WaitForSaveData(RecordStep);
    EXPECT_EQ(Take(), (Strings{"step 0", "enqueue 0"}));
    WaitForSaveData(nullptr);
    EXPECT_EQ(Take(), Strings{});
}

TEST_F(WaitForSaveDataTest, ASaveShowsItsNoticeForOneFrameAndCarriesOn) {
    ASSERT_TRUE(saves->CreateSlotFolder("slot"));
    saves->RequestSave("slot", cSaveData::kKindPlayer);
    WaitForSaveData(RecordStep);
    EXPECT_EQ(Take(), (Strings{"dialog globals.saving_pc 3", "frame", "step 2", "enqueue 0"}));
    EXPECT_EQ(saves->GetAnswer(), cSaveData::kAnswerSeen);
    saves->AppendText("PlayerProfile = {}");
    WaitForSaveData(RecordStep);
    EXPECT_EQ(Take(), (Strings{"step 0", "enqueue 0"}));
    std::string loaded;
    ASSERT_TRUE(Load("slot", cSaveData::kKindPlayer, loaded));
    EXPECT_EQ(loaded, "PlayerProfile = {}");
}

TEST_F(WaitForSaveDataTest, AFailureWaitsForThePlayersAcknowledgement) {
    saves->RequestLoad("missing", cSaveData::kKindPlayer);
    WaitForSaveData(RecordStep);
    EXPECT_EQ(Take(), Strings{"dialog globals.loadfailed 2"});
    ASSERT_NE(host.answer, nullptr);
    host.answer(1);
    EXPECT_EQ(Take(), (Strings{"step 1", "enqueue 0"}));
}

TEST_F(WaitForSaveDataTest, TheDialogsAnswersBecomeTheContainers) {
    const struct {
        int32_t dialogAnswer;
        int32_t containerAnswer;
    } cases[] = {{0, cSaveData::kAnswerNo}, {5, cSaveData::kAnswerSeen}, {1, cSaveData::kAnswerYes}};
    ASSERT_EQ(SaveNewSlot("slot", "Save = 1", "PlayerProfile = {}"), cSaveData::kStatusIdle);
    for (const auto& c : cases) {
        saves->RequestDelete("slot");
        WaitForSaveData(RecordStep);
        EXPECT_EQ(Take(), Strings{"dialog globals.deleteslot 1"});
        host.answer(c.dialogAnswer);
        EXPECT_EQ(saves->GetAnswer(), c.containerAnswer);
        const bool deleted = c.containerAnswer == cSaveData::kAnswerYes;
        EXPECT_EQ(Take(), (Strings{deleted ? "step 0" : "step 1", "enqueue 0"}));
        EXPECT_EQ(saves->IsValidSlot("slot"), !deleted);
    }
}

TEST_F(WaitForSaveDataTest, ARequestStuckWaitingForAnAnswerEndsAsFailed) {
    ASSERT_EQ(SaveNewSlot("slot", "Save = 1", "PlayerProfile = {}"), cSaveData::kStatusIdle);
    saves->RequestDelete("slot");
    WaitForSaveData(RecordStep);
    EXPECT_EQ(Take(), Strings{"dialog globals.deleteslot 1"});
    // A save asked for while the question is open leaves the container waiting for an answer that
    // no step of a save can take.
    saves->RequestSave("slot", cSaveData::kKindPlayer);
    WaitForSaveData(RecordStep);
    EXPECT_EQ(Take(), (Strings{"step 1", "enqueue 0"}));
    EXPECT_EQ(saves->GetRequest(), cSaveData::kRequestNone);
    EXPECT_TRUE(saves->IsValidSlot("slot"));
    std::string loaded;
    ASSERT_TRUE(Load("slot", cSaveData::kKindPlayer, loaded));
    EXPECT_EQ(loaded, "PlayerProfile = {}");
}

TEST_F(WaitForSaveDataTest, OddFlagCombinationsKeepThePreviousOptionSet) {
    const struct {
        bool askYes, askNo, acknowledge;
        const char* key;
        const char* dialog;
    } cases[] = {
        {false, false, true, "acknowledge", "dialog acknowledge 2"},
        {true, false, false, "yes", "dialog yes 2"},
        {true, true, false, "question", "dialog question 1"},
        {false, true, true, "odd", "dialog odd 1"},
        {true, true, true, "all", "dialog all 1"},
        {false, false, true, "again", "dialog again 2"},
    };
    for (const auto& c : cases) {
        saves->ShowMessage(c.key, c.askYes, c.askNo, c.acknowledge);
        WaitForSaveData(RecordStep);
        EXPECT_EQ(Take(), Strings{c.dialog});
        host.answer(1);
        EXPECT_EQ(Take(), (Strings{"step 0", "enqueue 0"}));
    }
}
