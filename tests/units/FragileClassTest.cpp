#include "units/FragileClass.h"

#include "environment/EffectDef.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/classes/VehicleClass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FragileClassTest : public ::testing::Test {
protected:
    // A class of no kind read from the entry text.
    void Read(MVehicleClass& into, const std::string& body) {
        ASSERT_TRUE(script.Run("Entry = {" + body + "}"));
        into.MFragileClass::LoadClass(script.Context().Globals().Field("Entry"));
    }

    cScriptErrorCapture errors;
    cGameScript script;
};

} // namespace

TEST(FragileClass, MeshCategoriesByName) {
    EXPECT_EQ(GetMeshCategoryByName("lwing"), 0);
    EXPECT_EQ(GetMeshCategoryByName("ENGINEROOM"), 5);
    EXPECT_EQ(GetMeshCategoryByName("bullet"), 14);
    EXPECT_EQ(GetMeshCategoryByName("hull"), -1);
    EXPECT_EQ(GetMeshCategoryByName(nullptr), -1);
}

TEST_F(FragileClassTest, SectionsAndTheirFires) {
    ASSERT_TRUE(script.Run("Effects = {[3] = {Name = 'SmallFire'}, [9] = {Name = 'BigFire'}}"));
    MVehicleClass c;
    Read(c, "Unique = 1, ExplosionType = 2.5, Damage = {Sections = {"
            "  {MshCategory = 'ENGINEROOM', Index = 2, FireEfx = 3, FailureChance = 25, FailureDamageThreshold = 200},"
            "  {MshCategory = 'hull', Index = 1}}}");
    // Only a boolean counts as Unique, only a whole number as ExplosionType.
    EXPECT_FALSE(c.IsUnique());
    EXPECT_EQ(c.ExplosionType(), -1);
    ASSERT_EQ(c.Sections().size(), 2u);
    const MFragileSection* engine = c.FindSection(5, 2);
    ASSERT_NE(engine, nullptr);
    EXPECT_FLOAT_EQ(engine->failureChance, 0.25f);
    EXPECT_FLOAT_EQ(engine->failureDamageThreshold, 200.0f);
    ASSERT_NE(engine->fireEffect, nullptr);
    EXPECT_STREQ(engine->fireEffect->Name().CStr(), "SmallFire");
    // An unknown category and a missing fire: category -1 and the "BigFire" effect.
    const MFragileSection* other = c.FindSection(-1, 1);
    ASSERT_NE(other, nullptr);
    EXPECT_FLOAT_EQ(other->failureChance, -1.0f);
    ASSERT_NE(other->fireEffect, nullptr);
    EXPECT_EQ(other->fireEffect->Id(), 9);
    EXPECT_EQ(c.FindSection(5, 1), nullptr);
}

TEST(FragileClass, AHitStartsASectionsFailureByItsShareOfTheThreshold) {
    // The ships' tuning: 5 % at 100 damage.
    const struct {
        float chance, threshold, damage, expected;
    } cases[] = {
        {0.25f, 200.0f, 100.0f, 0.125f}, // 25 % at 200, hit for 100
        {0.25f, 200.0f, 200.0f, 0.25f},  // exactly the threshold: the section's chance
        {-1.0f, 200.0f, 100.0f, 0.05f},  // no chance of its own: both from the tuning
        {0.25f, -1.0f, 40.0f, 0.02f},    // no threshold of its own: both from the tuning
        {0.25f, 0.0f, 100.0f, 0.0f},     // a threshold of 0 never fails
    };
    for (const auto& c : cases) {
        MFragileSection section;
        section.failureChance = c.chance;
        section.failureDamageThreshold = c.threshold;
        EXPECT_FLOAT_EQ(SectionFailureProbability(section, c.damage, 0.05f, 100.0f), c.expected)
            << c.chance << ' ' << c.threshold;
    }
}

TEST_F(FragileClassTest, TheEnemyModelReplacesTheMeshWhenItExists) {
    cScriptFolder folder;
    folder.Write("units/a_enemy.b.mmod", "not a model");
    MVehicleClass found, missing, own;
    Read(found, "Mesh = 'units/a.b.mmod'");
    Read(missing, "Mesh = 'units/c.mmod'");
    Read(own, "Mesh = 'units/a.b.mmod'");
    found.Prepare(true);
    missing.Prepare(true);
    own.Prepare(false);
    EXPECT_STREQ(found.Mesh().CStr(), "units/a_enemy.b.mmod");
    EXPECT_STREQ(missing.Mesh().CStr(), "units/c.mmod");
    EXPECT_STREQ(own.Mesh().CStr(), "units/a.b.mmod");
    // None of them is a model: each is prepared without one.
    EXPECT_EQ(found.Model(), nullptr);
    EXPECT_TRUE(found.IsPrepared());
}
