// A player record's scene-load answer and its talking state, which follows the game time.
#include "world/PlayerRecord.h"

#include "app/Game.h"

#include <gtest/gtest.h>

TEST(PlayerRecord, ARecordAskedForItsSceneIsNeitherLoadedNorNotLoaded) {
    PlayerRecord record;
    EXPECT_TRUE(record.IsSceneNotLoaded());
    const struct {
        const char* what;
        void (*step)(PlayerRecord&);
        bool loaded, notLoaded;
    } cases[] = {
        {"asked", [](PlayerRecord& r) { r.SetLoadCheckPending(); }, false, false},
        {"answered loaded", [](PlayerRecord& r) { r.SetSceneLoaded(true); }, true, false},
        {"asked again", [](PlayerRecord& r) { r.SetLoadCheckPending(); }, false, false},
        {"answered not loaded", [](PlayerRecord& r) { r.SetSceneLoaded(false); }, false, true},
    };
    for (const auto& c : cases) {
        c.step(record);
        EXPECT_EQ(record.IsSceneLoaded(), c.loaded) << c.what;
        EXPECT_EQ(record.IsSceneNotLoaded(), c.notLoaded) << c.what;
    }
}

TEST(PlayerRecord, TalkingLastsOneSecondOfGameTime) {
    GGame game("");
    PlayerRecord record;
    EXPECT_TRUE(record.IsTalking()) << "at game time 0 with no voice yet: 0 + 1 > 0";
    game.world.gameTime = 100.0f;
    EXPECT_FALSE(record.IsTalking());
    record.MarkVoiceActivity(true);
    EXPECT_EQ(record.lastVoiceTime, 100.0f);
    const struct {
        float at;
        bool talking;
    } times[] = {{100.5f, true}, {100.99f, true}, {101.0f, false}, {130.0f, false}};
    for (const auto& t : times) {
        game.world.gameTime = t.at;
        EXPECT_EQ(record.IsTalking(), t.talking) << t.at;
    }
    // Silence keeps the earlier time.
    record.MarkVoiceActivity(false);
    EXPECT_EQ(record.lastVoiceTime, 100.0f);

    // A time 12 s ahead of the game time (a restarted clock) is dropped.
    game.world.gameTime = 0.5f;
    record.lastVoiceTime = 12.5f;
    EXPECT_TRUE(record.IsTalking()) << "0 + 1 > 0.5";
    EXPECT_EQ(record.lastVoiceTime, 0.0f);
    game.world.gameTime = 1.0f;
    EXPECT_FALSE(record.IsTalking());
}
