#include "app/AutomationCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

cAutomationCommands Make(const std::vector<const char*>& words) {
    cAutomationCommands commands;
    for (const char* word : words)
        commands.Queue(cString(word));
    return commands;
}

std::string Contents(const cAutomationCommands& commands) {
    std::string text;
    for (int32_t i = 0; i < commands.Count(); ++i)
        text += std::string(i ? " " : "") + commands.At(i).CStr();
    return text;
}

// Runs frames in one state until a request comes out; the frame number (from 1) of that request.
int32_t FrameOfRequest(cAutomationCommands& commands, int32_t state, int32_t& request) {
    for (int32_t frame = 1; frame < 100; ++frame) {
        cAutomationCommands::sStep step = commands.RunNext(state, false, nullptr);
        if (step.request != 0) {
            request = step.request;
            return frame;
        }
    }
    return -1;
}

} // namespace

TEST(AutomationCommandsTest, FramesLetsTheCountPassThenRunsTheNextCommand) {
    cAutomationCommands commands = Make({"frames", "3", "quit"});
    int32_t request = 0;
    // The pair is taken with 3, 2, 1 and 0 left: four frames, then "quit" in the fifth.
    EXPECT_EQ(FrameOfRequest(commands, 5, request), 5);
    EXPECT_EQ(request, 19);
    EXPECT_TRUE(commands.Empty());
}

TEST(AutomationCommandsTest, WorldStepsWaitsInTheMatchUntilTheWorldHasRunThemHoweverManyFrames) {
    cAutomationCommands commands = Make({"worldsteps", "40", "quit"});
    // Out of the match the count does not matter; in it, every frame below 40 steps waits.
    commands.SetWorldSteps(100);
    EXPECT_EQ(commands.RunNext(5, false, nullptr).request, 0);
    commands.SetWorldSteps(39);
    for (int32_t frame = 0; frame < 50; ++frame)
        EXPECT_EQ(commands.RunNext(13, false, nullptr).request, 0);
    EXPECT_EQ(Contents(commands), "worldsteps 40 quit");
    // The frame at 40 takes the pair; "quit" runs in the next.
    commands.SetWorldSteps(40);
    EXPECT_EQ(commands.RunNext(13, false, nullptr).request, 0);
    EXPECT_EQ(Contents(commands), "quit");
    EXPECT_EQ(commands.RunNext(13, false, nullptr).request, 19);
    // Without a count it is dropped alone.
    cAutomationCommands alone = Make({"worldsteps", "quit"});
    EXPECT_EQ(alone.RunNext(13, false, nullptr).request, 0);
    EXPECT_EQ(alone.RunNext(13, false, nullptr).request, 19);
}

TEST(AutomationCommandsTest, TermPauseAndQuitBecomeRequests) {
    cAutomationCommands commands = Make({"term", "pause", "quit", "freecamera"});
    EXPECT_EQ(commands.RunNext(13, false, nullptr).request, 16);
    EXPECT_EQ(commands.RunNext(13, false, nullptr).request, 18);
    EXPECT_EQ(commands.RunNext(13, false, nullptr).request, 19);
    cAutomationCommands::sStep dropped = commands.RunNext(13, false, nullptr);
    EXPECT_EQ(dropped.request, 0);
    EXPECT_EQ(dropped.scenePath.Length(), 0);
    EXPECT_TRUE(commands.Empty());
}

TEST(AutomationCommandsTest, HostAndJoinStartASessionAndRequestNoState) {
    cAutomationCommands commands = Make({"host", "join", "hosted"});
    const cAutomationCommands::sStep host = commands.RunNext(5, false, nullptr);
    EXPECT_EQ(host.session, 1);
    EXPECT_EQ(host.request, 0);
    EXPECT_EQ(commands.RunNext(5, false, nullptr).session, 2);
    // Only the whole word counts.
    EXPECT_EQ(commands.RunNext(5, false, nullptr).session, 0);
}

TEST(AutomationCommandsTest, KillNamesTheUnitThatFollowsItAndAloneIsDropped) {
    cAutomationCommands selects = Make({"select", "lander", "quit", "select"});
    EXPECT_STREQ(selects.RunNext(13, false, nullptr).selectUnit.CStr(), "lander");
    EXPECT_EQ(Contents(selects), "quit select");
    selects.RunNext(13, false, nullptr);
    EXPECT_EQ(selects.RunNext(13, false, nullptr).selectUnit.Length(), 0);
    EXPECT_TRUE(selects.Empty());
    cAutomationCommands commands = Make({"kill", "shadow", "quit", "kill"});
    const cAutomationCommands::sStep kill = commands.RunNext(13, false, nullptr);
    EXPECT_STREQ(kill.killUnit.CStr(), "shadow");
    EXPECT_EQ(kill.request, 0);
    EXPECT_EQ(Contents(commands), "quit kill");
    EXPECT_EQ(commands.RunNext(13, false, nullptr).request, 19);
    EXPECT_EQ(commands.RunNext(13, false, nullptr).killUnit.Length(), 0);
    EXPECT_TRUE(commands.Empty());
}

TEST(AutomationCommandsTest, AnAiDumpWaitsForTheMissionAndWithoutAKnownKindIsDroppedAlone) {
    cAutomationCommands commands = Make({"aidump", "to", "Destroyer,Cruiser", "aidump", "chart", "3", "quit"});
    // In the front end the word waits.
    EXPECT_EQ(commands.RunNext(5, false, nullptr).aiDump, cAutomationCommands::kAiDumpNone);
    EXPECT_EQ(commands.Count(), 7);
    const cAutomationCommands::sStep dump = commands.RunNext(13, false, nullptr);
    EXPECT_EQ(dump.aiDump, cAutomationCommands::kAiDumpTo);
    EXPECT_STREQ(dump.aiDumpSelector.CStr(), "Destroyer,Cruiser");
    // An unknown kind: the word goes alone, the rest runs as commands.
    EXPECT_EQ(commands.RunNext(13, false, nullptr).aiDump, cAutomationCommands::kAiDumpNone);
    EXPECT_EQ(Contents(commands), "chart 3 quit");
    const struct {
        const char* word;
        int32_t kind;
    } kinds[] = {{"table", cAutomationCommands::kAiDumpTable},   {"from", cAutomationCommands::kAiDumpFrom},
                 {"groups", cAutomationCommands::kAiDumpGroups}, {"compose", cAutomationCommands::kAiDumpCompose},
                 {"tables", cAutomationCommands::kAiDumpNone},   {"Table", cAutomationCommands::kAiDumpNone}};
    for (const auto& k : kinds)
        EXPECT_EQ(cAutomationCommands::AiDumpKindOf(cString(k.word)), k.kind) << k.word;
}

TEST(AutomationCommandsTest, HelmNamesTheShipAndItsTwoOrdersOrIsDroppedAlone) {
    cAutomationCommands commands = Make({"helm", "escort", "1", "-0.5", "quit", "helm", "escort", "ahead", "0", "helm",
                                         "escort", "nan", "0", "helm", "escort", "1"});
    const cAutomationCommands::sStep helm = commands.RunNext(13, false, nullptr);
    EXPECT_STREQ(helm.helmUnit.CStr(), "escort");
    EXPECT_FLOAT_EQ(helm.helmThrottle, 1.0f);
    EXPECT_FLOAT_EQ(helm.helmRudder, -0.5f);
    EXPECT_EQ(helm.request, 0);
    EXPECT_EQ(commands.RunNext(13, false, nullptr).request, 19);
    // An order that is no finite number: the word goes alone, the rest runs as commands.
    EXPECT_EQ(commands.RunNext(13, false, nullptr).helmUnit.Length(), 0);
    EXPECT_EQ(Contents(commands), "escort ahead 0 helm escort nan 0 helm escort 1");
    for (int32_t i = 0; i < 3; ++i)
        commands.RunNext(13, false, nullptr);
    EXPECT_EQ(commands.RunNext(13, false, nullptr).helmUnit.Length(), 0);
    EXPECT_EQ(Contents(commands), "escort nan 0 helm escort 1");
    for (int32_t i = 0; i < 3; ++i)
        commands.RunNext(13, false, nullptr);
    // Too few words.
    EXPECT_EQ(commands.RunNext(13, false, nullptr).helmUnit.Length(), 0);
    EXPECT_EQ(Contents(commands), "escort 1");
}

TEST(AutomationCommandsTest, NothingRunsWhileARequestIsQueued) {
    cAutomationCommands commands = Make({"term"});
    EXPECT_EQ(commands.RunNext(13, true, nullptr).request, 0);
    EXPECT_EQ(Contents(commands), "term");
    EXPECT_EQ(commands.RunNext(13, false, nullptr).request, 16);
}

TEST(AutomationCommandsTest, FramesWithoutANumberIsDroppedAloneSoQuitStillRuns) {
    cAutomationCommands commands = Make({"frames", "quit"});
    EXPECT_EQ(commands.RunNext(5, false, nullptr).request, 0);
    EXPECT_EQ(Contents(commands), "quit");
    EXPECT_EQ(commands.RunNext(5, false, nullptr).request, 19);

    cAutomationCommands last = Make({"frames"});
    last.RunNext(5, false, nullptr);
    EXPECT_TRUE(last.Empty());
}

TEST(AutomationCommandsTest, ACountOutsideTheCountingStatesWaitsForOne) {
    cAutomationCommands commands = Make({"frames", "2", "term"});
    for (int32_t state : {1, 2, 3, 4, 10, 12}) {
        EXPECT_EQ(commands.RunNext(state, false, nullptr).request, 0);
        EXPECT_EQ(Contents(commands), "frames 2 term") << state;
    }
    for (int32_t state : {5, 8, 13, 21})
        EXPECT_TRUE(cAutomationCommands::IsCountingState(state));
    int32_t request = 0;
    EXPECT_EQ(FrameOfRequest(commands, 21, request), 4);
    EXPECT_EQ(request, 16);

    // Where the game waits for a player's press (the title, a scene waiting for its start key) the
    // count runs as well: 2, 1 and 0 left, then "quit" in the fourth frame.
    for (int32_t state : {2, 12}) {
        cAutomationCommands waiting = Make({"frames", "2", "quit"});
        int32_t frame = 1;
        while (waiting.RunNext(state, false, nullptr, true).request == 0 && frame < 10)
            ++frame;
        EXPECT_EQ(frame, 4) << state;
        EXPECT_TRUE(waiting.Empty()) << state;
    }
}

TEST(AutomationCommandsTest, CountsAreNumbersClampedToTheRangeOfInt32) {
    struct sCase {
        const char* text;
        bool isCount;
        int32_t count;
    };
    const sCase cases[] = {
        {"0", true, 0},
        {"17", true, 17},
        {"+4", true, 4},
        {"-5", true, 0},
        {"99999999999999999999", true, 2147483647},
        {"2147483648", true, 2147483647},
        {"quit", false, 0},
        {"3x", false, 0},
        {"", false, 0},
        {"-", false, 0},
    };
    for (const sCase& c : cases) {
        int32_t count = -1;
        EXPECT_EQ(cAutomationCommands::ReadCount(cString(c.text), count), c.isCount) << c.text;
        if (c.isCount) {
            EXPECT_EQ(count, c.count) << c.text;
        }
    }
}

TEST(AutomationCommandsTest, SceneCommandsGiveTheMissionPath) {
    cAutomationCommands commands = Make({"Universe/Scenes/Test.scn", ".scn"});
    EXPECT_STREQ(commands.RunNext(5, false, nullptr).scenePath.CStr(), "universe/scenes/test.scn");
    // ".scn" alone is too short to name a scene.
    EXPECT_EQ(commands.RunNext(5, false, nullptr).scenePath.Length(), 0);
}

TEST(AutomationCommandsTest, MissionPathsAreLoweredPrefixedAndMadeRelative) {
    struct sCase {
        const char* path;
        const char* folder;
        const char* expected;
    };
    const sCase cases[] = {
        {"Mission.scn", nullptr, "universe/scenes/mission.scn"},
        {"my/Scenes/a.scn", nullptr, "my/scenes/a.scn"},
        {"/Home/Game/universe/scenes/a.scn", "/home/game", "universe/scenes/a.scn"},
        {"C:\\Game\\Scenes\\a.scn", "c:\\game", "scenes\\a.scn"},
        {"/home/gamex/scenes/a.scn", "/home/game", "x/scenes/a.scn"},
        {"/other/scenes/a.scn", "/home/game", "/other/scenes/a.scn"},
        {"scenes/a.scn", "/a/much/longer/folder/than/the/path", "scenes/a.scn"},
    };
    for (const sCase& c : cases)
        EXPECT_STREQ(cAutomationCommands::MissionPath(cString(c.path), c.folder).CStr(), c.expected) << c.path;
}
