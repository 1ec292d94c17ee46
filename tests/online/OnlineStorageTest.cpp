// The drop-rate counters in the user's online folder across two runs of the service: the first
// run finds no stored item (the service refuses the read), so the session manager starts the
// counters again from 0 and stores them; the second run reads them back, merges the game's larger
// counters in and stores those, which a third run reads.
#include "online/OnlineUser.h"

#include "support/OnlineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

class OnlineStorage : public ::testing::Test {
protected:
    void SetUp() override {
        setenv(kOnlineUserEnvironment, "Tess", 1);
        platform::InstallSocketBackend(nullptr);
    }
    void TearDown() override {
        Stop();
        unsetenv(kOnlineUserEnvironment);
    }
    // One run: the folder's service, its user signed in, a LIVE session manager over the game's
    // counters.
    void Start(uint32_t readRefusal = 0) {
        auto owned = MakeLocalOnlineService(home.Path());
        service = owned.get();
        service->storageReadRefusal = readRefusal;
        cOnlineService::Install(std::move(owned));
        online = new XenonSystemManager();
        online->SetSignedInUser(cString("Tess"));
        sessions = new CSessionManager(nullptr);
        sessions->SetOnlineMode(CSessionManagerBase::kModeLive);
        sessions->getDropRates = [this] { return game; };
        sessions->setDropRates = [this](std::array<uint32_t, 2> values) { game = values; };
    }
    void Stop() {
        delete sessions;
        delete online;
        sessions = nullptr;
        online = nullptr;
        cOnlineService::Install(nullptr);
    }
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            online->Update();
            sessions->Update(0.02f);
        }
    }
    std::string Stored() const {
        std::ifstream file(home.Path() + "Vardeck-Orelan/online/Tess/DropRates", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    cTempFolder home;
    cOnlineService* service = nullptr;
    XenonSystemManager* online = nullptr;
    CSessionManager* sessions = nullptr;
    std::array<uint32_t, 2> game{};
};

TEST_F(OnlineStorage, TheSecondRunReadsWhatTheFirstStoredAndStoresTheMergedCounters) {
    Start(kStorageReadRefused);
    game = {6, 2};
    ASSERT_EQ(online->storageState, 1);
    online->DropRateRead();
    Frames(1);
    // Refused: the game's counters start again from 0 and 0 and 0 is stored.
    EXPECT_EQ(game, (std::array<uint32_t, 2>{0, 0}));
    Frames(2);
    EXPECT_EQ(online->storageState, 9);
    EXPECT_EQ(Stored(), std::string(9, '\0'));
    Stop();

    Start();
    game = {3, 8};
    online->dropRateTc = 5;
    online->DropRateRead();
    online->Update();
    ASSERT_EQ(online->storageState, 4);
    EXPECT_EQ(online->dropRateTc, 0u);
    EXPECT_EQ(online->dropRateDc, 0u);
    Frames(3);
    EXPECT_EQ(game, (std::array<uint32_t, 2>{3, 8}));
    EXPECT_EQ(Stored(), std::string("\x03\0\0\0\x08\0\0\0\0", 9));
    Stop();

    Start();
    online->DropRateRead();
    online->Update();
    EXPECT_EQ(online->storageState, 4);
    EXPECT_EQ(online->dropRateTc, 3u);
    EXPECT_EQ(online->dropRateDc, 8u);
}

} // namespace
