#include "units/ClassRegistries.h"

#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/BulletClass.h"
#include "units/classes/VehicleClass.h"

#include <gtest/gtest.h>

namespace {

const char* const kDataScript = "AnimClass = {\n"
                                "  Flag = {Mesh = 'flag.mmod', FakeFireEfx = 3, Radius = 2.5},\n"
                                "  Crane = {Mesh = 'crane.mmod'},\n"
                                "}\n"
                                "BuoyClass = {Red = {Mesh = 'buoy_red.mmod'}}\n"
                                "CloudClass = {\n"
                                "  Puffs = {Mesh = 'puffs', Texture = 'puff.dds', ParticleMultiplier = 0.5},\n"
                                "  Plain = {Mesh = 'plain'},\n"
                                "  Bank = {CloudType = 1, Mesh = 'bank.mmod', Texture = 'unused.dds'},\n"
                                "}\n"
                                "Bullets = {[2] = {Mesh = 'shell.mmod', FakeFireEfx = 7}}\n"
                                "VehicleClass = {[4] = {Mesh = 'truck.mmod'}}\n";

class ClassRegistriesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(script.Run(kDataScript)); }
    void TearDown() override {
        ClearAnimClasses();
        ClearBuoyClasses();
        ClearCloudClasses();
        ClearAmmoModelClasses();
        ClearVehicleModelClasses();
    }

    cScriptErrorCapture errors;
    cGameScript script;
};

} // namespace

TEST_F(ClassRegistriesTest, ANameIsReadOnceWhateverItsCase) {
    MAnimClass* flag = GetAnimClass("Flag");
    EXPECT_EQ(std::string(flag->Name().CStr()), "Flag");
    EXPECT_EQ(std::string(flag->MeshName().CStr()), "flag.mmod");
    EXPECT_EQ(flag->FireEffectId(), 3);
    EXPECT_FLOAT_EQ(flag->Radius(), 2.5f);
    // The table changes, but the class is not read again.
    ASSERT_TRUE(script.Run("AnimClass.Flag.Radius = 9"));
    EXPECT_EQ(GetAnimClass("FLAG"), flag);
    EXPECT_EQ(GetAnimClass("flag"), flag);
    EXPECT_FLOAT_EQ(flag->Radius(), 2.5f);
    EXPECT_EQ(GetAnimClassRegistry()->Count(), 1);

    MAnimClass* crane = GetAnimClass("Crane");
    EXPECT_NE(crane, flag);
    EXPECT_FLOAT_EQ(crane->Radius(), 0.0f);
    EXPECT_EQ(crane->FireEffectId(), 0);

    // After the clear step the next request reads the table afresh, under the name as asked.
    ClearAnimClasses();
    EXPECT_EQ(GetAnimClassRegistry()->Count(), 0);
    EXPECT_FLOAT_EQ(GetAnimClass("Flag")->Radius(), 9.0f);
    EXPECT_FLOAT_EQ(GetAnimClass("FLAG")->Radius(), 9.0f);
    EXPECT_EQ(GetAnimClassRegistry()->Count(), 1);
    EXPECT_EQ(script.Context().GetTop(), 0);
}

TEST_F(ClassRegistriesTest, CloudClassesReadTheirOwnKeys) {
    MCloudClass* puffs = GetCloudClass("Puffs");
    EXPECT_EQ(puffs->CloudType(), 0);
    EXPECT_EQ(std::string(puffs->MeshName().CStr()), "puffs");
    EXPECT_EQ(std::string(puffs->Texture().CStr()), "puff.dds");
    EXPECT_FLOAT_EQ(puffs->ParticleMultiplier(), 0.5f);

    MCloudClass* plain = GetCloudClass("Plain");
    EXPECT_EQ(plain->Texture().Length(), 0);
    EXPECT_FLOAT_EQ(plain->ParticleMultiplier(), 1.0f);

    MCloudClass* bank = GetCloudClass("Bank");
    EXPECT_EQ(bank->CloudType(), 1);
    EXPECT_EQ(std::string(bank->MeshName().CStr()), "bank.mmod");
    EXPECT_EQ(bank->Texture().Length(), 0);
}

TEST_F(ClassRegistriesTest, DescriptorsFindTheirEntryByIndexAndKeepTheirOwnClass) {
    MBulletClass shell(2, "Shell");
    MAmmoModelClass* ammo = shell.GetAmmoModelClass();
    EXPECT_EQ(ammo->BulletClass(), &shell);
    EXPECT_EQ(std::string(ammo->Name().CStr()), "Shell");
    EXPECT_EQ(std::string(ammo->MeshName().CStr()), "shell.mmod");
    EXPECT_EQ(ammo->FireEffectId(), 7);
    EXPECT_EQ(shell.GetAmmoModelClass(), ammo);

    // Keyed by the descriptor, not by its index.
    MBulletClass twin(2, "Twin");
    EXPECT_NE(twin.GetAmmoModelClass(), ammo);
    EXPECT_EQ(GetAmmoModelClassRegistry()->Count(), 2);

    MVehicleClass truck(4, "Truck");
    MVehicleModelClass* model = truck.GetVehicleModelClass();
    EXPECT_EQ(model->VehicleClass(), &truck);
    EXPECT_EQ(std::string(model->Name().CStr()), "Truck");
    EXPECT_EQ(std::string(model->MeshName().CStr()), "truck.mmod");
    EXPECT_EQ(truck.GetVehicleModelClass(), model);

    ClearAmmoModelClasses();
    ClearVehicleModelClasses();
    EXPECT_EQ(GetAmmoModelClassRegistry()->Count(), 0);
    EXPECT_EQ(GetVehicleModelClassRegistry()->Count(), 0);
}

TEST_F(ClassRegistriesTest, ReleasedTablesKeepTheirBuiltClassesAndAnswerDefaultsForTheRest) {
    MBuoyClass* red = GetBuoyClass("Red");
    MCloudClass* puffs = GetCloudClass("Puffs");
    MAnimClass* flag = GetAnimClass("Flag");
    ReleaseBuoyClassTable();
    ReleaseCloudClassTable();
    ReleaseAnimClassTable();
    EXPECT_EQ(script.Keys("BuoyClass"), "nil");
    EXPECT_EQ(script.Keys("CloudClass"), "nil");
    EXPECT_EQ(script.Keys("AnimClass"), "Crane,Flag");

    EXPECT_EQ(GetBuoyClass("RED"), red);
    EXPECT_EQ(GetCloudClass("puffs"), puffs);
    EXPECT_EQ(GetAnimClass("Flag"), flag);
    EXPECT_EQ(std::string(GetAnimClass("Crane")->MeshName().CStr()), "crane.mmod");

    // A class asked for after its table went is a default one, kept for later requests.
    MBuoyClass* green = GetBuoyClass("Green");
    EXPECT_EQ(std::string(green->Name().CStr()), "Green");
    EXPECT_EQ(green->MeshName().Length(), 0);
    EXPECT_EQ(GetBuoyClass("green"), green);
    MCloudClass* late = GetCloudClass("Plain");
    EXPECT_FLOAT_EQ(late->ParticleMultiplier(), 1.0f);
    EXPECT_EQ(late->MeshName().Length(), 0);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(script.Context().GetTop(), 0);
}

TEST_F(ClassRegistriesTest, MissingOrOddTablesAndEntriesGiveDefaultClasses) {
    ASSERT_TRUE(script.Run("AnimClass = 5\n"
                           "BuoyClass = {Odd = 'buoy_odd.mmod'}\n"
                           "CloudClass = setmetatable({}, {__index = function() error('no such cloud') end})\n"
                           "Bullets = nil\n"
                           "VehicleClass = {[4] = 'truck.mmod'}\n"));
    EXPECT_EQ(GetAnimClass("Flag")->MeshName().Length(), 0);
    EXPECT_EQ(GetBuoyClass("Odd")->MeshName().Length(), 0);
    EXPECT_EQ(GetBuoyClass("Misspelt")->MeshName().Length(), 0);
    EXPECT_EQ(GetBuoyClass("")->Name().Length(), 0);
    EXPECT_EQ(GetCloudClass("Puffs")->MeshName().Length(), 0);
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_NE(errors.Errors()[0].message.find("no such cloud"), std::string::npos);
    MBulletClass shell(2, "Shell");
    EXPECT_EQ(shell.GetAmmoModelClass()->MeshName().Length(), 0);
    MVehicleClass truck(4, "Truck");
    EXPECT_EQ(truck.GetVehicleModelClass()->MeshName().Length(), 0);
    EXPECT_EQ(script.Context().GetTop(), 0);
}

TEST(ClassRegistriesWithoutGameTest, RequestsWithoutAGameGiveDefaultClasses) {
    MAnimClass* flag = GetAnimClass("Flag");
    EXPECT_EQ(std::string(flag->Name().CStr()), "Flag");
    EXPECT_EQ(GetAnimClass("flag"), flag);
    MBulletClass shell(2, "Shell");
    EXPECT_EQ(std::string(shell.GetAmmoModelClass()->Name().CStr()), "Shell");
    ReleaseBuoyClassTable();
    ClearAnimClasses();
    ClearAmmoModelClasses();
}
