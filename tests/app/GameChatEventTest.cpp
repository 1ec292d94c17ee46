// A chat line the game shows raises the "chat" event with the sender's slot (the first used human
// slot whose name is the sender's, without case; -1 when none is), the text and the line's kind
// (not its routing).
#include "app/Game.h"
#include "net/PlayerRecord.h"
#include "net/messages/SessionMsgs.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(GameChatEvent, TheSenderIsTheFirstHumanSlotOfThatName) {
    cDebugLogCapture log;
    GGame game("");
    game.managers.TakeWarningManager();
    const struct {
        const char* name;
        bool computer;
    } slots[] = {{"Ann", false}, {"bob", true}, {"BOB", false}, {"", false}};
    for (size_t slot = 0; slot < 4; ++slot) {
        PlayerRecord* record = game.world.players[slot];
        ASSERT_NE(record, nullptr) << slot;
        record->used = true;
        record->computer = slots[slot].computer;
        std::strncpy(record->name, slots[slot].name, sizeof record->name - 1);
    }
    const struct {
        const char* sender;
        const char* line;
    } rows[] = {{"ann", "event chat 0 hi 1"}, {"Bob", "event chat 2 hi 1"}, {"nobody", "event chat -1 hi 1"},
                {"", "event chat 3 hi 1"}};
    for (const auto& r : rows) {
        log.Clear();
        MChatMsg chat;
        chat.senderName = cString(r.sender);
        chat.chatMode = 8;
        chat.secondNumber = 1;
        chat.text = cString("hi");
        game.ShowSessionMessage(chat);
        EXPECT_TRUE(log.Has(r.line)) << r.sender;
    }
}
