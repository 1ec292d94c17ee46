// The dialogue text a host forwards: ids are quoted on the way out, and a client takes nothing from
// a received text but the message ids of the named dialogue.
#include "mission/DialogForward.h"
#include "mission/DialogManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Read(const std::string& text, const char* id, bool* ran = nullptr) {
    std::vector<cString> messages;
    const bool ok = ReadDialogForwardText(text.data(), text.size(), cString(id), messages);
    if (ran) *ran = ok;
    std::vector<std::string> out;
    for (const cString& m : messages)
        out.emplace_back(m.CStr());
    return out;
}

TEST(DialogForwardTest, HostileIdsAndMessagesTravelAsPlainText) {
    const std::vector<std::string> hostile = {
        "m1", "say \"hi\"", "]]}, os.exit() --", "a\\\"]={} x = 1 --", "line\nbreak", "{ [\"message\"]= \"x\",},"};
    std::vector<cString> messages;
    for (const std::string& m : hostile)
        messages.emplace_back(m.c_str());
    const char* id = "d\"]={} os.execute('rm') --";
    const cString text = BuildDialogForwardText(cString(id), messages);
    bool ran = false;
    EXPECT_EQ(Read(text.CStr(), id, &ran), hostile);
    EXPECT_TRUE(ran);
    // The plain form the host writes for ordinary ids.
    EXPECT_STREQ(BuildDialogForwardText(cString("d1"), {cString("m1"), cString("m2")}).CStr(),
                 "Dialogues = { [\"d1\"]={[\"sequence\"]={{ [\"message\"]= \"m1\",},{ [\"message\"]= \"m2\",},},},};");
}

TEST(DialogForwardTest, AReceivedTextGivesOnlyTheMessageIdsOfItsDialogue) {
    struct Case {
        const char* what;
        std::string text;
        bool ran;
        std::vector<std::string> messages;
    } cases[] = {
        {"others skipped",
         "Dialogues = { d = { sequence = { {message = 'a'}, {message = 5}, 'b', {x = 'c'}, "
         "{message = 'e'} } }, other = { sequence = { {message = 'z'} } } }",
         true,
         {"a", "e"}},
        {"no such dialogue", "Dialogues = { other = { sequence = { {message = 'z'} } } }", false, {}},
        {"no table", "Dialogues = 'd'", false, {}},
        {"a gap ends the list",
         "Dialogues = { d = { sequence = { {message = 'a'}, nil, {message = 'b'} } } }",
         true,
         {"a"}},
        {"library calls", "os.exit(1) Dialogues = { d = { sequence = { {message = 'a'} } } }", false, {}},
        {"endless loop", "while true do end", false, {}},
        {"memory", "local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1000) .. i end", false, {}},
        {"not text", std::string("\x1bLua", 4), false, {}},
    };
    for (const Case& c : cases) {
        bool ran = false;
        EXPECT_EQ(Read(c.text, "d", &ran), c.messages) << c.what;
        EXPECT_EQ(ran, c.ran) << c.what;
    }
}

TEST(DialogForwardTest, AtMost256MessagesAreTaken) {
    std::vector<cString> messages(300, cString("m"));
    const cString text = BuildDialogForwardText(cString("d"), messages);
    EXPECT_EQ(Read(text.CStr(), "d").size(), kMaxForwardedMessages);
}

TEST(DialogForwardTest, AClientQueuesTheForwardedMessagesOnlyFromATextThatRan) {
    MDialogManager dialogues;
    EXPECT_TRUE(dialogues.ReadDialogs(cString("d"), BuildDialogForwardText(cString("d"), {cString("m1")}), 3.0f));
    const DialogRequest* request = dialogues.Find(cString("D"));
    ASSERT_NE(request, nullptr);
    // The opening step, then one message step.
    ASSERT_EQ(request->StepCount(), 2);
    EXPECT_EQ(request->sequence[0]->GetType(), DialogStep::kSetPanel);
    ASSERT_EQ(request->sequence[1]->GetType(), DialogStep::kMsg);
    EXPECT_STREQ(static_cast<const DialogMsgStep&>(*request->sequence[1]).message.CStr(), "m1");
    EXPECT_FLOAT_EQ(request->requestTime, 3.0f);
    EXPECT_FALSE(dialogues.ReadDialogs(cString("e"), cString("Dialogues = { e = 1 } error('x')"), 0.0f));
    EXPECT_FALSE(dialogues.ReadDialogs(cString(""), BuildDialogForwardText(cString(""), {cString("m1")}), 0.0f));
    EXPECT_EQ(dialogues.QueuedCount(), 1u);
}

} // namespace
