// The torpedo entity: its defaults, the create message that makes it on a peer (through the wire),
// and its "_torpedo" save table through real Lua.
#include "units/weapons/TorpedoEntity.h"
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/MessageFactory.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableWriter.h"
#include "support/LuaState.h"
#include "units/net/NetEntityFactory.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TorpedoEntity, AFreshTorpedoRunsTwoAndAHalfMetresDownAndShowsItsSurface) {
    MTorpedoEntity torpedo;
    EXPECT_EQ(torpedo.TypeCode(), EntityType::kTorpedo);
    EXPECT_STREQ(torpedo.GetClassName(), "Torpedo");
    EXPECT_FLOAT_EQ(torpedo.swimdepth, -2.5f);
    EXPECT_GE(torpedo.randomFactor, -1.0f);
    EXPECT_LE(torpedo.randomFactor, 0.0f);
    EXPECT_EQ(torpedo.GetTarget(), nullptr);
    // Deep below twice the running depth; else the projectile's own water flag.
    const struct {
        float y;
        bool underWater;
        int32_t surface;
    } cases[] = {{-6.0f, true, 2}, {-4.0f, true, 1}, {1.0f, false, 0}};
    for (const auto& c : cases) {
        cMatrix4 at;
        at.SetTranslation({0.0f, c.y, 0.0f});
        torpedo.SetLocalMatrix(at);
        if (c.underWater)
            torpedo.part.EnterWater();
        else
            torpedo.part.LeaveWater();
        EXPECT_EQ(torpedo.ImpactSurface(), c.surface) << c.y;
    }
    EXPECT_TRUE(MTorpedoEntity::InsideCube({0.5f, -0.5f, 0.9f}, 1.0f));
    EXPECT_FALSE(MTorpedoEntity::InsideCube({0.5f, -1.0f, 0.0f}, 1.0f));
}

TEST(TorpedoEntity, ThePeersTorpedoTakesTheRunFromTheCreateMessage) {
    MTorpedoEntity torpedo;
    torpedo.heading = 1.25f;
    torpedo.swimdepth = -4.0f;
    // A target that is not (or no longer) there travels as none.
    torpedo.SetTargetNetId(77);
    MTorpedoCreateMsg message;
    torpedo.FillCreateMessage(message);
    EXPECT_EQ(message.targetId, 0);
    std::vector<uint8_t> bytes(256, 0);
    cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(message.Write(writer));
    cBitReader reader(bytes.data(), writer.GetBytesUsed());
    std::unique_ptr<MMultiMsg> read = CreateMultiMsg(reader);
    ASSERT_TRUE(read && read->type == MT_TORPEDO_CREATE);
    MTorpedoEntity copy;
    MNetEntityFactory::ApplyToProjectile(static_cast<MTorpedoCreateMsg&>(*read), copy);
    EXPECT_FLOAT_EQ(copy.heading, 1.25f);
    EXPECT_NEAR(copy.swimdepth, -4.0f, 0.05f);
    EXPECT_EQ(copy.TargetNetId(), 0);
}

TEST(TorpedoEntity, TheSevenRunValuesComeBackFromTheSaveTable) {
    cLuaState lua;
    cScriptContext context;
    context.Attach(lua.Get());
    MTorpedoEntity torpedo;
    torpedo.heading = 0.5f;
    torpedo.swimdepth = -3.0f;
    torpedo.accel = 4.0f;
    torpedo.dragfront = 0.1f;
    torpedo.dragside = 0.7f;
    torpedo.depthsmoothrate = 0.3f;
    torpedo.waverate = 0.05f;
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        torpedo.Save(writer);
    }
    EXPECT_EQ(lua.Eval("Saved._torpedo.dragside"), "0.69999998807907");
    MTorpedoEntity loaded;
    loaded.ReadSaveRecord(context.Globals().Field("Saved").Field("_torpedo"));
    EXPECT_FLOAT_EQ(loaded.heading, 0.5f);
    EXPECT_FLOAT_EQ(loaded.swimdepth, -3.0f);
    EXPECT_FLOAT_EQ(loaded.accel, 4.0f);
    EXPECT_FLOAT_EQ(loaded.dragfront, 0.1f);
    EXPECT_FLOAT_EQ(loaded.dragside, 0.7f);
    EXPECT_FLOAT_EQ(loaded.depthsmoothrate, 0.3f);
    EXPECT_FLOAT_EQ(loaded.waverate, 0.05f);
}
