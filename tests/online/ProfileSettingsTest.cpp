// The local service's profile settings: the user's "profile" file (which a player may edit, so it
// is read as untrusted text), the service's defaults for what the user never stored, and the read's
// two calls, the first for the size.
#include "online/OnlineUser.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

TEST(ProfileSettingsFile, SoundLinesAreKeptAndEveryOtherLineIsSkipped) {
    const struct {
        const char* text;
        std::map<uint32_t, int32_t> settings;
    } cases[] = {
        {"10040003 0\n0x10040015 2\n", {{0x10040003, 0}, {0x10040015, 2}}},
        {"10040002\t-7\r\n", {{0x10040002, -7}}},
        {"FFFFFFFF 2147483647\n1 -2147483648\n", {{0xFFFFFFFF, 2147483647}, {1, INT32_MIN}}},
        {"100400030 1\n", {}},                  // nine digits
        {"10040003 2147483648\n", {}},          // past the 32-bit range
        {"10040003 99999999999999999999\n", {}}, // far past it
        {"10040003\n 10040003 1\n10040003 1x\n", {}},
        {"10040003 +1\nzz 1\n0x 1\n10040003 1 2\n", {}},
        {"10040003 1\n10040003 4", {{0x10040003, 4}}}, // the last value counts, no final line end needed
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseStoredProfileSettings(c.text), c.settings) << c.text;

    std::string many;
    for (int32_t id = 1; id <= 300; ++id)
        many += std::to_string(id) + " 1\n"; // decimal digits read as hex ids: all distinct
    EXPECT_EQ(ParseStoredProfileSettings(many).size(), kMaxProfileSettings);
}

TEST(ProfileSettingsRead, TheFirstCallGivesTheSizeAndTheSecondTheStoredValuesOrTheDefaults) {
    cTempFolder home;
    setenv(kOnlineUserEnvironment, "Tess", 1);
    home.Write("Vardeck-Orelan/online/Tess/profile", "10040024 1\n10040003 0\nnot a line\n");
    std::unique_ptr<cOnlineService> service = MakeLocalOnlineService(home.Path());
    unsetenv(kOnlineUserEnvironment);

    const uint32_t ids[] = {cOnlineService::kProfileGameDifficulty, cOnlineService::kProfileMovementControl,
                            cOnlineService::kProfileInvertYAxis, cOnlineService::kProfileVibration, 0x12345678};
    uint32_t size = 0;
    EXPECT_EQ(service->ReadProfileSettings(0, 5, ids, &size, nullptr), kOnlineInsufficientBuffer);
    EXPECT_EQ(size, 5 * sizeof(cOnlineService::sProfileSetting));
    cOnlineService::sProfileSetting results[5];
    uint32_t small = size - 1;
    EXPECT_EQ(service->ReadProfileSettings(0, 5, ids, &small, results), kOnlineInsufficientBuffer);
    EXPECT_EQ(small, size);
    ASSERT_EQ(service->ReadProfileSettings(0, 5, ids, &size, results), kOnlineSuccess);
    const int32_t expected[] = {0, 1, 0, 0, 0}; // difficulty and inversion by default, the rest stored
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(results[i].id, ids[i]);
        EXPECT_EQ(results[i].value, expected[i]) << i;
    }

    // Without the file the vibration reads as on, the one default that is not 0.
    std::filesystem::remove(home.Path() + "Vardeck-Orelan/online/Tess/profile");
    ASSERT_EQ(service->ReadProfileSettings(0, 5, ids, &size, results), kOnlineSuccess);
    EXPECT_EQ(results[3].value, 1);
    EXPECT_EQ(results[1].value, 0);

    // Only the signed-in user 0 has settings.
    EXPECT_EQ(service->ReadProfileSettings(1, 5, ids, &size, results), kOnlineFunctionFailed);
    service->userSigninState = 0;
    EXPECT_EQ(service->ReadProfileSettings(0, 5, ids, &size, results), kOnlineFunctionFailed);
    EXPECT_EQ(service->ReadProfileSettings(0, 0, ids, &size, results), kOnlineInvalidParameter);
    // A count past what a user can store is refused before its size could wrap.
    EXPECT_EQ(service->ReadProfileSettings(0, 0x40000001u, ids, &size, nullptr), kOnlineInvalidParameter);
}

} // namespace
