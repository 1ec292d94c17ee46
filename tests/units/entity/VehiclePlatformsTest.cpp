#include "scene/3dNode.h"
#include "tests/units/entity/VehicleFixture.h"
#include "units/classes/PlatformDef.h"
#include "units/devices/Device.h"
#include "world/scene/Flag.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class VehiclePlatformsTest : public VehicleFixture {
protected:
    // Platforms 0..count-1 accepting DeviceClass 3 (light artillery) and 4 (medium), whose
    // default is 4; number 2 is left out when gap is set.
    void MakePlatforms(int32_t count, bool gap) {
        for (int32_t i = 0; i < count; ++i) {
            if (gap && i == 2) {
                vehicleClass->platforms.push_back(nullptr);
                continue;
            }
            auto* platform = new MPlatformDef();
            platform->platformNumber = i;
            platform->gunList = {3, 4};
            platform->defaultGun = 4;
            vehicleClass->platforms.push_back(platform);
        }
    }
    std::vector<std::pair<int32_t, int32_t>> Devices() const {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (SEntity* child = unit.firstChild; child; child = child->nextSibling)
            if (auto* device = dynamic_cast<MDevice*>(child))
                out.push_back({device->platformIndex, device->DeviceClass()->RegistryIndex()});
        return out;
    }
};

TEST_F(VehiclePlatformsTest, AnItemThePlatformRefusesEndsTheEquipment) {
    MakePlatforms(3, false);
    const std::vector<MEquipmentItem> equipment = {{0, 3, 10, 5.0f}, {1, 9, 10, 5.0f}, {2, 3, 10, 5.0f}};
    EXPECT_TRUE(unit.CreatePlatforms(equipment, false, nullptr));
    EXPECT_EQ(Devices(), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
    // Default devices still come for the platforms left empty.
    EXPECT_TRUE(unit.CreatePlatforms(equipment, true, nullptr));
    EXPECT_EQ(Devices().size(), 4u); // the first item again, and one default each on 1 and 2
}

TEST_F(VehiclePlatformsTest, AnItemBeyondThePlatformsIsAMissingPlatform) {
    MakePlatforms(2, false);
    const std::vector<MEquipmentItem> equipment = {{0, 0, 0, 1.0f}, {5000, 3, 1, 1.0f}, {1, 3, 1, 1.0f}};
    EXPECT_TRUE(unit.CreatePlatforms(equipment, false, nullptr));
    EXPECT_TRUE(Devices().empty());
    EXPECT_EQ(vehicleClass->platforms.size(), 2u); // looked up, not grown
}

// Mask bit k stands for the k-th platform that exists, not for platform number k.
TEST_F(VehiclePlatformsTest, MaskBitsCountTheExistingPlatforms) {
    MakePlatforms(4, true);
    const std::vector<bool> mask = {false, false, true};
    unit.CreatePlatforms({}, true, &mask);
    EXPECT_EQ(Devices(), (std::vector<std::pair<int32_t, int32_t>>{{3, 4}}));
}

TEST_F(VehiclePlatformsTest, BindingStampsOnlyEntriesInsideTheTable) {
    MGun* gun = AddGun(2);
    ASSERT_NE(gun, nullptr);
    DeviceTimingTable timing;
    timing.entries.assign(120, -5.0f);
    struct cCase {
        int32_t platform;
        int32_t stamped;
    };
    const cCase cases[] = {{3, 119}, {4, -1}, {-200, -1}, {2147483000, -1}};
    for (const cCase& c : cases) {
        timing.entries.assign(120, -5.0f);
        PlatformBinding binding;
        binding.platformIndex = c.platform;
        unit.BindDeviceToPlatform(gun, binding, &timing);
        EXPECT_EQ(binding.device, gun);
        EXPECT_EQ(binding.kindCode, gun->TypeCode());
        for (int32_t i = 0; i < 120; ++i)
            EXPECT_EQ(timing.entries[static_cast<size_t>(i)] != -5.0f, i == c.stamped) << c.platform << " " << i;
    }
}

TEST_F(VehiclePlatformsTest, FlagTexturesFollowTheRace) {
    const std::pair<int32_t, const char*> cases[] = {
        {1, "japanflag.tga"},      {2, "usaflag.tga"},        {3, "englishflag.tga"},
        {4, "newzealandflag.tga"}, {5, "dutchflag.tga"},      {6, "australianflag.tga"},
        {0, "newzealandflag.tga"}, {7, "newzealandflag.tga"}, {-1, "newzealandflag.tga"}};
    for (const auto& [race, texture] : cases) {
        unit.race = race;
        FlagDesc desc;
        unit.FlagTextureForRace(desc);
        EXPECT_STREQ(desc.texture.CStr(), texture) << race;
    }
}

// Three points make a flag, fewer end the list; a rebuilt set replaces the earlier nodes.
TEST_F(VehiclePlatformsTest, FlagsComeFromPointListsOfThree) {
    c3dNode* root = new c3dNode(cString("root"));
    unit.modelRoot = root;
    unit.flagPointsSet = true;
    unit.flagPoints = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
                       {{0, 5, 0}, {1, 5, 0}, {0, 6, 0}},
                       {{0, 0, 0}, {0, 1, 0}},
                       {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}};
    MFlagSlot slot;
    slot.sizeHorizontal = 4.0f;
    slot.sizeVertical = 2.0f;
    slot.forcedTexture = "pirate.tga";
    vehicleClass->flagSlots.push_back(slot);
    unit.race = 2;
    unit.BuildFlags();
    ASSERT_EQ(unit.flags.size(), 2u);
    EXPECT_EQ(root->GetChildCount(), 2);
    EXPECT_STREQ(unit.flags[0].node->Texture().CStr(), "pirate.tga");
    EXPECT_EQ(unit.flags[0].node->Desc().width, 4.0f);
    EXPECT_STREQ(unit.flags[1].node->Texture().CStr(), "usaflag.tga");
    // The flag hangs at its first point, scaled to its size against the cloth's 11 x 11.
    EXPECT_EQ(unit.flags[1].frame.m[3][1], 5.0f);
    const cVector3 forward{unit.flags[1].frame.m[2][0], unit.flags[1].frame.m[2][1], unit.flags[1].frame.m[2][2]};
    EXPECT_NEAR(forward.Length(), 1.5f / 11.0f, 1e-5f);

    unit.ClearFlags();
    unit.BuildFlags();
    EXPECT_EQ(unit.flags.size(), 2u);
    EXPECT_EQ(root->GetChildCount(), 2);
    unit.ClearFlags();
    EXPECT_EQ(root->GetChildCount(), 0);
    unit.modelRoot = nullptr;
    root->Release();
}

} // namespace
