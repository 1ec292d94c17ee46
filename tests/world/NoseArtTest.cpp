// The players' emblems: the texture path of a nose-art index from the script table "NoseArt", and
// the slot a player's side selects.
#include "world/NoseArt.h"

#include "net/PlayerRecord.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"

#include <gtest/gtest.h>

namespace {

class NoseArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        SetGameScriptContext(&context);
        context.DoString("NoseArt = { [1] = { Texture = 'eagle.dds' }, [2] = { Texture = 'tiger.dds' },"
                         " [3] = { Texture = 7 }, [4] = {} }");
    }
    void TearDown() override { SetGameScriptContext(nullptr); }

    cScriptContext context;
};

} // namespace

TEST_F(NoseArtTest, AnIndexNamesTheTextureOfItsEntryAndAnythingElseNone) {
    EXPECT_STREQ(NoseArtTexturePath(1).CStr(), "models/Textures/noseart/eagle.dds");
    EXPECT_STREQ(NoseArtTexturePath(2).CStr(), "models/Textures/noseart/tiger.dds");
    // A number, a missing field, a missing entry and a negative index name no texture.
    for (int32_t index : {3, 4, 5, -1, 0})
        EXPECT_STREQ(NoseArtTexturePath(index).CStr(), "") << index;
    // Without the table, or without a script state, neither.
    context.DoString("NoseArt = nil");
    EXPECT_STREQ(NoseArtTexturePath(1).CStr(), "");
    SetGameScriptContext(nullptr);
    EXPECT_STREQ(NoseArtTexturePath(1).CStr(), "");
}

TEST_F(NoseArtTest, APlayersPlanesWearTheEmblemOfHisSide) {
    PlayerRecord record;
    record.customisation = {1, 2, 0};
    record.party = 0;
    EXPECT_STREQ(PlayerNoseArtPath(record).CStr(), "models/Textures/noseart/eagle.dds");
    record.party = 1;
    EXPECT_STREQ(PlayerNoseArtPath(record).CStr(), "models/Textures/noseart/tiger.dds");
    EXPECT_STREQ(NoseArtSlotPath(record, 2).CStr(), "");
    EXPECT_STREQ(NoseArtSlotPath(record, 3).CStr(), "");
    EXPECT_STREQ(NoseArtSlotPath(record, -1).CStr(), "");
}
