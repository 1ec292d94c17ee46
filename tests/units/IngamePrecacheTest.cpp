#include "units/IngamePrecache.h"

#include "media/SoundContainer.h"
#include "media/SoundResource.h"
#include "screens/Loading.h"
#include "support/ModelChunks.h"
#include "support/ScriptFolder.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/SceneGeometryResource.h"
#include "scene/resources/SceneResourceTypes.h"

#include <gtest/gtest.h>

namespace {

std::string SmallModel() {
    cModelChunkFile file(12);
    file.Begin("BoundingBox");
    file.Floats({-1, -1, -1, 1, 1, 1});
    file.End();
    file.Begin("Resource");
    file.End();
    return file.Bytes();
}

class IngamePrecacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSceneResourceTypes();
        new cSoundContainer();
        GetLoadingScreen();
    }
    void TearDown() override {
        delete IngamePrecache::Instance();
        delete cSoundContainer::Instance();
        delete GILoading::Instance();
    }

    cScriptFolder folder;
    cScriptErrorCapture errors;
};

} // namespace

TEST_F(IngamePrecacheTest, LoadsTheDataSetsListsOnceWithOneStepPerResource) {
    folder.Write("models/gun.mmod", SmallModel());
    // Slot 3 names a model twice over; a missing file keeps what the loader answers (none); the
    // bad entries are skipped and leave their slots unnamed.
    folder.Write("Scripts/datatables/IngamePrecache.lua",
                 "IngamePrecache = { Textures = { 'foam.dds', [85] = 'past.dds', [0] = 'zero.dds' },\n"
                 "  Models = { 'models/gun.mmod', 'models/missing.mmod', 'models/gun.mmod', 7, x = 'y',\n"
                 "             [60] = 'models/gun.mmod', [61] = 'models/gun.mmod' } }\n");
    IngamePrecache* precache = GetIngamePrecache();
    ASSERT_TRUE(precache->Load());
    EXPECT_TRUE(precache->Loaded());
    EXPECT_STREQ(precache->TextureName(0).CStr(), "foam.dds");
    EXPECT_EQ(precache->TextureName(83).Length(), 0);
    // Without a renderer no texture loads, and the slots are there all the same.
    EXPECT_EQ(precache->Texture(0), nullptr);
    EXPECT_EQ(precache->Texture(84), nullptr);

    for (int32_t i = 0; i < IngamePrecache::kSoundBankCount; ++i) {
        ASSERT_NE(precache->SoundBank(i), nullptr) << i;
        EXPECT_STREQ(precache->SoundBank(i)->name.CStr(), IngamePrecache::kSoundBanks[static_cast<size_t>(i)]);
    }
    EXPECT_STREQ(precache->SoundBank(0)->name.CStr(), "sound/environment/environment_big_fire.fsb");
    EXPECT_STREQ(precache->SoundBank(8)->name.CStr(), "sound/environment/environment_smoke.fsb");

    ASSERT_NE(precache->Model(0), nullptr);
    EXPECT_EQ(precache->Model(1), nullptr);
    EXPECT_EQ(precache->Model(2), precache->Model(0));
    EXPECT_EQ(precache->Model(3), nullptr);
    EXPECT_EQ(precache->Model(59), precache->Model(0));
    EXPECT_EQ(precache->ModelName(3).Length(), 0);
    // Three slots hold the shared model, each with a reference of its own, beside the cache's.
    cRefPtr<cSceneGeometryResource> held;
    held.Attach(ToResource("models/gun.mmod"));
    EXPECT_EQ(held.Get(), precache->Model(0));

    // The last of the 153 steps is 152/153.
    GILoading* loading = GetLoadingScreen();
    EXPECT_EQ(loading->StepCount(), 1);
    EXPECT_FLOAT_EQ(loading->StepFraction(), 152.0f / 153.0f);
    // A second load does nothing and reports nothing.
    loading->ProgressStep(7, 0.5f);
    EXPECT_FALSE(precache->Load());
    EXPECT_EQ(loading->StepCount(), 7);
    EXPECT_EQ(precache->Model(0), held.Get());
}

TEST_F(IngamePrecacheTest, AMissingListFileLeavesEverySlotEmptyButStillSteps) {
    IngamePrecache* precache = GetIngamePrecache();
    RunIngamePrecache();
    EXPECT_TRUE(precache->Loaded());
    EXPECT_EQ(precache->Model(0), nullptr);
    EXPECT_NE(precache->SoundBank(4), nullptr);
    EXPECT_FLOAT_EQ(GetLoadingScreen()->StepFraction(), 152.0f / 153.0f);
}
