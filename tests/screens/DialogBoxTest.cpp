#include "screens/DialogBox.h"

#include "core/SingletonRegistry.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Answers() {
    static std::vector<std::string> answers;
    return answers;
}

void AnswerOfA(int32_t answer) {
    Answers().push_back("a" + std::to_string(answer));
}

void AnswerOfB(int32_t answer) {
    Answers().push_back("b" + std::to_string(answer));
    // A callback may open the next dialog.
    sDialogRequest next;
    next.key = "next";
    GetDialogBoxScreen()->ShowRequest(next);
}

sDialogRequest Request(const char* key, int32_t optionSet, void (*callback)(int32_t)) {
    sDialogRequest request;
    request.key = key;
    request.optionSet = optionSet;
    request.callback = callback;
    return request;
}

class DialogBoxTest : public ::testing::Test {
protected:
    void TearDown() override { DestroySingletons(); }
};

} // namespace

TEST_F(DialogBoxTest, SlotsJoinTheQueueBeforeANewRequest) {
    GIDialogBox* box = GetDialogBoxScreen();
    box->PutInSlot(3, Request("waiting", sDialogRequest::kAcknowledge, AnswerOfA));
    box->PutInSlot(0, Request("first", sDialogRequest::kYesNo, AnswerOfA));
    EXPECT_EQ(box->Current(), nullptr);
    box->ShowRequest(Request("new", sDialogRequest::kYesNo, AnswerOfB));
    ASSERT_EQ(box->ShownCount(), 3);
    EXPECT_STREQ(box->Current()->key.CStr(), "first");
    EXPECT_FALSE(box->IsSlotUsed(0));
    box->Answer(0);
    box->Answer(1);
    box->Answer(1);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"a0", "a1", "b1"}));
    ASSERT_NE(box->Current(), nullptr);
    EXPECT_STREQ(box->Current()->key.CStr(), "next");
}

TEST_F(DialogBoxTest, EnqueueSlotMovesOneSlotAndANewRequestClosesNotices) {
    GIDialogBox* box = GetDialogBoxScreen();
    box->EnqueueSlot(0);
    box->EnqueueSlot(9);
    EXPECT_EQ(box->ShownCount(), 0);
    box->ShowRequest(Request("saving", sDialogRequest::kNotice, nullptr));
    box->PutInSlot(1, Request("later", sDialogRequest::kAcknowledge, AnswerOfA));
    box->PutInSlot(0, Request("now", sDialogRequest::kAcknowledge, AnswerOfA));
    box->EnqueueSlot(0);
    EXPECT_EQ(box->ShownCount(), 2);
    EXPECT_TRUE(box->IsSlotUsed(1));
    box->ShowRequest(Request("failed", sDialogRequest::kAcknowledge, AnswerOfA));
    ASSERT_EQ(box->ShownCount(), 3);
    EXPECT_STREQ(box->Current()->key.CStr(), "now");
}

TEST_F(DialogBoxTest, SlotsOutsideZeroToSixAreRefused) {
    cDebugLogCapture log;
    GIDialogBox* box = GetDialogBoxScreen();
    for (int32_t slot : {7, -1, 100}) {
        box->PutInSlot(slot, Request("stray", sDialogRequest::kYesNo, AnswerOfA));
        EXPECT_FALSE(box->IsSlotUsed(slot)) << slot;
        box->EnqueueSlot(slot);
    }
    EXPECT_EQ(box->ShownCount(), 0);
    EXPECT_TRUE(log.Has("GIDialogBox: request for slot 7 refused"));
    // The last slot still takes a request.
    box->PutInSlot(6, Request("quit", sDialogRequest::kYesNo, AnswerOfA));
    EXPECT_TRUE(box->IsSlotUsed(6));
}
