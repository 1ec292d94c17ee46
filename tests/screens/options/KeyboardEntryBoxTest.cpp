// The online service's keyboard and text verification, with the dialog box's edit field as the
// keyboard: what the call hands back, when it reports its interface open, and what ends it.
#include "screens/options/KeyboardEntryBox.h"

#include "core/SingletonRegistry.h"
#include "online/OnlineService.h"
#include "screens/DialogBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

class GIOptionsKeyboardEntry : public ::testing::Test {
public:
    void SetUp() override {
        cOnlineService::Install(std::make_unique<cOnlineService>());
        cOnlineKeyboard::Install(&entry);
        listener = Service().CreateListener(cOnlineService::kAreaSystem);
    }
    void TearDown() override {
        entry.Close();
        cOnlineKeyboard::Install(nullptr);
        cOnlineService::Install(nullptr);
        DestroySingletons();
    }

    static cOnlineService& Service() { return cOnlineService::Get(); }

    uint32_t Show(const char16_t* defaultText, uint32_t room) {
        return Service().ShowKeyboardUI(0, 0, defaultText, nullptr, nullptr, result, room, &operation);
    }
    void Type(const char* text) {
        for (const char* c = text; *c; ++c)
            entry.HandleInput(static_cast<unsigned char>(*c), false);
    }
    // The interface-open notifications heard since the last call, by their parameter.
    std::vector<uint32_t> InterfaceNotices() {
        std::vector<uint32_t> heard;
        uint32_t id = 0, parameter = 0;
        while (Service().NextNotification(listener, &id, &parameter))
            if (id == cOnlineService::kNotifyInterfaceShown) heard.push_back(parameter);
        return heard;
    }
    static const char* ShownKey() {
        const sDialogRequest* shown = GetDialogBoxScreen()->Current();
        return shown ? shown->key.CStr() : "";
    }

    cKeyboardEntryBox entry;
    sOnlineOperation operation;
    char16_t result[8] = {u'?', u'?', u'?', u'?', u'?', u'?', u'?', u'?'};
    int32_t listener = 0;
};

TEST_F(GIOptionsKeyboardEntry, EnterHandsBackTheTextTypedWithinTheRoom) {
    ASSERT_EQ(Show(u"ab", 4), kOnlineIoPending);
    EXPECT_EQ(InterfaceNotices(), (std::vector<uint32_t>{1}));
    EXPECT_EQ(GetDialogBoxScreen()->ActiveSlot(), cKeyboardEntryBox::kSlot);
    EXPECT_STREQ(ShownKey(), "FE.keyboard_prompt|.: ab_");
    // "|" and "#" would change what the message reads; the fourth character finds no room.
    Type("|#cd");
    EXPECT_STREQ(ShownKey(), "FE.keyboard_prompt|.: abc_");
    entry.HandleInput(cTextEntry::kLeft, true);
    EXPECT_STREQ(ShownKey(), "FE.keyboard_prompt|.: ab_c");
    EXPECT_FALSE(Service().OperationFinished(&operation));
    entry.HandleInput(13, false);
    ASSERT_TRUE(Service().OperationFinished(&operation));
    uint32_t length = 0;
    EXPECT_EQ(Service().GetOperationResult(&operation, &length), kOnlineSuccess);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(std::u16string(result), u"abc");
    EXPECT_EQ(InterfaceNotices(), (std::vector<uint32_t>{0}));
    EXPECT_EQ(GetDialogBoxScreen()->Current(), nullptr);
    EXPECT_FALSE(entry.IsActive());
}

TEST_F(GIOptionsKeyboardEntry, EveryOtherEndFinishesCancelled) {
    struct Case {
        const char* name;
        std::function<void(GIOptionsKeyboardEntry&)> end;
        uint32_t result;
    };
    const Case cases[] = {
        {"escape", [](GIOptionsKeyboardEntry& t) { t.entry.HandleInput(27, false); }, cOnlineService::kOnlineCancelled},
        {"a newer request",
         [](GIOptionsKeyboardEntry&) {
             GetDialogBoxScreen()->ShowRequest(3, cString("FE.opt_restart"), sDialogRequest::kAcknowledge, nullptr,
                                               cString());
         },
         cOnlineService::kOnlineCancelled},
        {"the service's cancellation", [](GIOptionsKeyboardEntry& t) { t.Service().CancelOperation(&t.operation); },
         kOnlineFunctionFailed},
        {"the keyboard taken away", [](GIOptionsKeyboardEntry&) { cOnlineKeyboard::Install(nullptr); },
         cOnlineService::kOnlineCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cOnlineKeyboard::Install(&entry);
        ASSERT_EQ(Show(u"xy", 4), kOnlineIoPending);
        c.end(*this);
        Service().Poll();
        EXPECT_TRUE(Service().OperationFinished(&operation));
        EXPECT_EQ(Service().GetOperationResult(&operation, nullptr), c.result);
        EXPECT_EQ(result[0], u'\0');
        EXPECT_EQ(InterfaceNotices(), (std::vector<uint32_t>{1, 0}));
        EXPECT_FALSE(Service().IsKeyboardShown());
        entry.Close();
        EXPECT_FALSE(entry.IsActive());
        GetDialogBoxScreen()->EnqueueAllSlots();
    }
}

TEST_F(GIOptionsKeyboardEntry, WithoutAKeyboardTheCallFinishesCancelledAndOneRunsAtATime) {
    cOnlineKeyboard::Install(nullptr);
    ASSERT_EQ(Show(u"xy", 4), kOnlineIoPending);
    EXPECT_TRUE(Service().OperationFinished(&operation));
    EXPECT_EQ(Service().GetOperationResult(&operation, nullptr), cOnlineService::kOnlineCancelled);
    EXPECT_TRUE(InterfaceNotices().empty());

    cOnlineKeyboard::Install(&entry);
    ASSERT_EQ(Show(nullptr, 4), kOnlineIoPending);
    EXPECT_STREQ(ShownKey(), "FE.keyboard_prompt|.: _");
    sOnlineOperation second;
    char16_t other[4] = {};
    EXPECT_EQ(Service().ShowKeyboardUI(0, 0, nullptr, nullptr, nullptr, other, 4, &second), kOnlineFunctionFailed);
    EXPECT_EQ(Service().ShowKeyboardUI(0, 0, nullptr, nullptr, nullptr, other, 0, &second), kOnlineInvalidParameter);
    // A default text longer than the room keeps its first characters.
    entry.HandleInput(27, false);
    Service().Poll();
    ASSERT_EQ(Show(u"abcdef", 3), kOnlineIoPending);
    EXPECT_STREQ(ShownKey(), "FE.keyboard_prompt|.: ab_");
}

TEST_F(GIOptionsKeyboardEntry, TheVerificationAcceptsRefusesOrGivesNoResultList) {
    struct Case {
        const char* name;
        int32_t refusal;
        bool withoutResults;
        uint16_t count;
        int32_t code;
    } const cases[] = {
        {"accepted", 0, false, 1, 0},
        {"refused", 5, false, 1, 5},
        {"no result list", 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Service().verifyRefusal = c.refusal;
        Service().verifyWithoutResults = c.withoutResults;
        uint8_t results[10];
        std::memset(results, 0xEE, sizeof(results));
        sOnlineOperation verify;
        ASSERT_EQ(Service().StringVerify(0, "en-US", {u"abc"}, sizeof(results), results, &verify), kOnlineIoPending);
        ASSERT_TRUE(Service().OperationFinished(&verify));
        EXPECT_EQ(Service().GetOperationResult(&verify, nullptr), kOnlineSuccess);
        uint16_t count = 0;
        std::memcpy(&count, results, sizeof(count));
        EXPECT_EQ(count, c.count);
        if (c.count == 1) {
            int32_t code = -1;
            std::memcpy(&code, results + 2, sizeof(code));
            EXPECT_EQ(code, c.code);
        }
    }
    EXPECT_EQ(Service().verifiedStrings.size(), 3u);
    EXPECT_EQ(Service().verifiedStrings[0], (std::pair<std::u16string, std::string>{u"abc", "en-US"}));

    uint8_t small[5] = {};
    sOnlineOperation verify;
    EXPECT_EQ(Service().StringVerify(0, "en-US", {u"abc"}, sizeof(small), small, &verify), kOnlineInsufficientBuffer);
    EXPECT_EQ(Service().StringVerify(0, "", {u"abc"}, sizeof(small), small, &verify), kOnlineInvalidParameter);
    EXPECT_EQ(Service().verifiedStrings.size(), 3u);
}

} // namespace
